#include "files/PCItemConversions.h"

#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "items/COttava.h"
#include "items/CTieType.h"
#include "model/items/CBinStream.h"
#include "model/items/CItemArray.h"
#include "model/items/ItemFactory.h"
#include "model/items/OldRecordReading.h"
#include "notation/CRawHead.h"
#include "notation/CRest.h"
#include "notation/OldMarkConversion.h"
#include "render/FontTable.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // Old header positions.
    constexpr int OLD_TYPE = 2;
    constexpr int OLD_SCALE = 3;
    // Where the old record lands in the current one, and where the gap for
    // the colour and offset clock opens (at 18, by the shared conversion).
    constexpr int COPY_AT = 8;
    // The version whose record conversions the old records share.
    constexpr int SHARED_VERSION = 0x0200;

    // A little-endian 16-bit value of an old record.
    int OldShort (const std::uint8_t* bytes, int at)
    {
        return static_cast<std::int16_t> (bytes[at] | (bytes[at + 1] << 8));
    }

    constexpr int TIE_END_SLOT_UNFITTED = 4096;
    constexpr int DYNAMIC_CODE_BASE = 400;
    constexpr int DYNAMIC_LAST_CODE = 15;
    constexpr int EXPRESSION_V_SHIFT = 100;
    constexpr std::int16_t GLISSANDO_OFFSETS[] = { 200, 50, -50, 50 };

    // The old text body, from the end of the old header: two flag bytes
    // (first field at bit 0), the laid-out box, the enclosure, the offsets,
    // the page number, the text's byte count and its 8-bit text, then the
    // style runs.
    constexpr int OLD_TEXT_FLAGS_A = 0;       // enclosure 0, opaque 1, align 3-4, kind 5-7
    constexpr int OLD_TEXT_FLAGS_B = 1;       // page alignment 0-1, location 5-7
    constexpr int OLD_TEXT_ENCLOSURE = 6;     // type, four bounds, thickness
    constexpr int OLD_TEXT_THICKNESS = 16;
    constexpr int OLD_TEXT_H_OFFSET = 18;
    constexpr int OLD_TEXT_V_OFFSET = 20;
    constexpr int OLD_TEXT_PAGE = 22;
    constexpr int OLD_TEXT_COUNT = 28;
    constexpr int OLD_TEXT_AT = 30;
    // The first style run behind the text: its count, then start (32 bits),
    // line height, ascent, font id, face byte, a spare byte, point size.
    constexpr int OLD_RUN_FONT_ID = 2 + 8;
    constexpr int OLD_RUN_FACE = 2 + 10;
    constexpr int OLD_RUN_SIZE = 2 + 12;
    constexpr int OLD_RUN_END = 2 + 20;
    // The old texts hung from a baseline 150 units above where the current
    // ones place their top.
    constexpr int TEXT_V_SHIFT = 150;
}

// Even, at least a header, at most 4096 and within the bytes there.
int PCItemLength (const std::uint8_t* bytes, int available)
{
    if (available < 2)
        return 0;
    const int length = OldShort (bytes, 0);
    if (length < PC_ITEM_HEADER_SIZE || length > PC_ITEM_MAX_LENGTH || (length & 1) != 0 || length > available)
        return 0;
    return length;
}

// Record by record by their lengths, each in a fresh scratch record.
void ForEachV2Record (const std::uint8_t* bytes, int size,
                      const std::function<bool (CBarItem& scratch, const std::uint8_t* old, int length)>& visit)
{
    std::vector<std::uint8_t> scratchBytes (CItemArray::LEGACY_SCRATCH_SIZE);
    auto& scratch = *reinterpret_cast<CBarItem*> (scratchBytes.data());
    for (int at = 0; at < size;)
    {
        const int length = PCItemLength (bytes + at, size - at);
        if (length == 0)
            return;
        std::fill (scratchBytes.begin(), scratchBytes.end(), std::uint8_t { 0 });
        if (! visit (scratch, bytes + at, length))
            return;
        at += length;
    }
}

// The mask's codes and the three named ones.
bool IsCarriedV2Code (int code)
{
    constexpr std::uint64_t CARRIED_MASK = 0x286A311000ull;
    if (code == static_cast<int> (LYRIC_OBJ) || code == static_cast<int> (REST_OBJ) || code == static_cast<int> (NOTE_OBJ))
        return true;
    return code >= 0 && code < 64 && ((CARRIED_MASK >> code) & 1) != 0;
}

// Header, raw body, the shared conversion, then the kind's own.
bool ConvertV2Item (const std::uint8_t* oldRecord, int oldLength, CBarItem& scratch, int capacity)
{
    if (oldRecord == nullptr || oldLength < PC_ITEM_HEADER_SIZE || oldLength + COPY_AT + 2 > capacity)
        return false;
    const int code = oldRecord[OLD_TYPE];
    if (! IsCarriedV2Code (code))
        return false;
    std::uint8_t* bytes = scratch.GetBytes();
    std::memcpy (bytes + COPY_AT, oldRecord, static_cast<std::size_t> (oldLength));
    const auto type = static_cast<TItemType> (code);
    scratch.m_type = type;
    scratch.m_length = static_cast<std::int16_t> (oldLength + COPY_AT);
    scratch.m_scalePct = oldRecord[OLD_SCALE];
    scratch.m_staffByte = 0;
    scratch.m_flags = 0;
    ReviveItem (type, &scratch);
    scratch.ConvertPcHeader (oldRecord, oldLength);
    // The old header lacks the colour and offset clock: the shared
    // conversion opens their gap and moves the body on.
    scratch.ConvertOldRecord (SHARED_VERSION, capacity);

    switch (type)
    {
        case REST_OBJ:
        case NOTE_OBJ:
            ConvertV2 (static_cast<CRawHead&> (scratch), oldRecord, oldLength, capacity);
            break;
        case TIE_OBJ:
        case SLUR_OBJ:
        case GLISSANDO_OBJ:
        case PEDAL_OBJ:
            ConvertV2 (static_cast<CTieType&> (scratch));
            break;
        case DYNAMIC_OBJ:
            ConvertV2 (static_cast<CDynamic&> (scratch));
            break;
        case EXPRESSION_OBJ:
            ConvertV2 (static_cast<CExpression&> (scratch));
            break;
        case TEXT_OBJ:
        case PAGETEXT_OBJ:
            ConvertV2 (static_cast<CText&> (scratch), oldRecord, oldLength, capacity);
            break;
        case LYRIC_OBJ:
        {
            // The line and syllable the lyric names stay for the expansion
            // from the file's lyric lines, which gives it its text.
            CLyric& lyric = static_cast<CLyric&> (scratch);
            const std::int16_t line = lyric.m_endBar;
            const std::int16_t syllable = lyric.m_dataLength;
            lyric.ConvertV2();
            lyric.m_endBar = line;
            lyric.m_dataLength = syllable;
            break;
        }
        case OTTAVA_OBJ:
        {
            COttava& ottava = static_cast<COttava&> (scratch);
            ottava.ConvertV2 (static_cast<std::uint16_t> (ottava.m_endSlot));
            break;
        }
        default:
            break;
    }
    if (scratch.IsMarkedDeleted() || scratch.m_length <= 0 || scratch.m_length > capacity)
        return false;
    // The kinds of one fixed size take it; the others keep what they hold,
    // and at least their class's size.
    const bool fixedSize = type == TIE_OBJ || type == SLUR_OBJ || type == DYNAMIC_OBJ;
    const int length = fixedSize ? GetItemLength (scratch) : std::max<int> (scratch.m_length, GetItemLength (scratch));
    if (length <= 0 || length > capacity)
        return false;
    scratch.SetLength (length);
    return scratch.IsValid();
}

// A rest's own fields: the old 16-bit position, then a byte of link bits
// (0-4) and the staff (5-7) and a byte of padding, before its marks. The
// position and the byte go to their fields, and the marks move up to
// where the current rest keeps them.
void ConvertV2RestFields (CRest& rest, const std::uint8_t* oldRecord, int oldLength)
{
    constexpr int OLD_POSITION = 14;
    constexpr int OLD_LINKS_AND_STAFF = 16;
    constexpr int OLD_FIELDS_END = 18;
    if (oldLength < OLD_FIELDS_END)
        return;
    rest.m_sPos = static_cast<std::int8_t> (OldShort (oldRecord, OLD_POSITION));
    rest.m_links = static_cast<std::uint8_t> (oldRecord[OLD_LINKS_AND_STAFF] & 0x1F);
    rest.SetStaff (oldRecord[OLD_LINKS_AND_STAFF] >> 5);
    const int extra = OLD_FIELDS_END + COPY_AT + 2 - CRest::FIXED_SIZE;
    const int length = rest.m_length;
    std::uint8_t* bytes = rest.GetBytes();
    std::memmove (bytes + CRest::FIXED_SIZE, bytes + CRest::FIXED_SIZE + extra,
                  static_cast<std::size_t> (length - CRest::FIXED_SIZE - extra));
    rest.SetLength (length - extra);
}

// The rhythm bytes in the current bit order, a rest's own fields, the
// marks, and the length the marks end at.
void ConvertV2 (CRawHead& head, const std::uint8_t* oldRecord, int oldLength, int capacity)
{
    head.m_rhythmFlags = CBinStream::ReorderBitFields (head.m_rhythmFlags, { 1, 1, 1, 1, 1, 1, 2 });
    head.m_valueFlags = CBinStream::ReorderBitFields (head.m_valueFlags, { 1, 3, 4 });
    if (head.IsRest())
        ConvertV2RestFields (static_cast<CRest&> (head), oldRecord, oldLength);
    ConvertV2Marks (head, capacity);
    if (! head.IsMarkedDeleted())
        head.SetLength (std::min (capacity, head.GetMarksEnd()));
}

// Ties wait for their end slot to be fitted to the notes; glissandi take
// the standard curve offsets.
void ConvertV2 (CTieType& spanner)
{
    if (spanner.IsTie())
        spanner.m_endSlot = TIE_END_SLOT_UNFITTED;
    else if (spanner.IsGlissando())
    {
        spanner.m_startHOffset = GLISSANDO_OFFSETS[0];
        spanner.m_startVOffset = GLISSANDO_OFFSETS[1];
        spanner.m_endHOffset = GLISSANDO_OFFSETS[2];
        spanner.m_endVOffset = GLISSANDO_OFFSETS[3];
    }
}

// The old code counted from 400; a code outside the marks drops the item.
void ConvertV2 (CDynamic& dynamic)
{
    const int code = dynamic.m_index - DYNAMIC_CODE_BASE;
    if (code < 0 || code > DYNAMIC_LAST_CODE)
        MarkRecordUnreadable (dynamic);
    else
        dynamic.m_index = static_cast<std::int16_t> (code);
}

// The vertical offset moves 100 toward zero.
void ConvertV2 (CExpression& expression)
{
    const int v = expression.m_vOffset;
    expression.m_vOffset = static_cast<std::int16_t> (v > 0 ? std::max (0, v - EXPRESSION_V_SHIFT) : std::min (0, v + EXPRESSION_V_SHIFT));
}

// The body is built again from the old record: the flags unpacked from
// their two bytes into the current flag bytes, the offsets (the vertical
// one + 150), the enclosure's type and thickness, and the 8-bit text copied
// behind the record as UTF-8 with one font, that of the first style run
// (the text font when there is none). The laid-out box is left for the
// layout; a text whose stated byte count reaches past its record, or that
// cannot fit the capacity, drops the item.
void ConvertV2 (CText& text, const std::uint8_t* oldRecord, int oldLength, int capacity)
{
    const std::uint8_t* body = oldRecord + PC_ITEM_HEADER_SIZE;
    const int bodyLength = oldLength - PC_ITEM_HEADER_SIZE;
    const auto word = [body, bodyLength] (int at) { return at + 2 <= bodyLength ? OldShort (body, at) : 0; };
    const int count = word (OLD_TEXT_COUNT);
    if (bodyLength < OLD_TEXT_AT || count < 0 || OLD_TEXT_AT + count > bodyLength)
    {
        MarkRecordUnreadable (text);
        return;
    }
    const juce::String words = Latin1ToString (reinterpret_cast<const char*> (body + OLD_TEXT_AT), count);
    const int textBytes = static_cast<int> (words.getNumBytesAsUTF8()) + 1;
    if (CText::RECORD_LENGTH + textBytes + 1 + static_cast<int> (sizeof (TFontInfo)) > capacity)
    {
        MarkRecordUnreadable (text);
        return;
    }

    const std::uint8_t a = body[OLD_TEXT_FLAGS_A];
    const std::uint8_t b = body[OLD_TEXT_FLAGS_B];
    const int thickness = word (OLD_TEXT_THICKNESS);
    std::memset (text.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, static_cast<std::size_t> (capacity - BAR_ITEM_HEADER_SIZE));
    text.m_showEnclosure = a & 1;
    text.m_opaque = (a >> 1) & 1;
    text.m_noStyles = 1;
    text.m_align = static_cast<std::int16_t> ((a >> 3) & 3);
    text.m_textKind = static_cast<std::int16_t> (text.m_type == PAGETEXT_OBJ ? CText::PAGE_TEXT : a >> 5);
    text.m_location = static_cast<std::int16_t> (b >> 5);
    text.m_pageAlign = static_cast<std::int16_t> (b & 3);
    text.m_hOffset = static_cast<std::int16_t> (word (OLD_TEXT_H_OFFSET));
    text.m_vOffset = static_cast<std::int16_t> (word (OLD_TEXT_V_OFFSET) + TEXT_V_SHIFT);
    text.m_pageNumber = static_cast<std::int16_t> (word (OLD_TEXT_PAGE));
    text.m_sequenceStart = -1;
    text.m_enclosure.enclType = static_cast<std::int8_t> (word (OLD_TEXT_ENCLOSURE));
    text.m_enclosure.enclThickness = static_cast<std::int16_t> (thickness);
    text.m_lineSpacing = 100;
    text.SetText (words);
    text.SetLength (CText::RECORD_LENGTH + text.m_dataLength + static_cast<int> (sizeof (TFontInfo)));

    TFontInfo font = gTextFont;
    const int runs = OLD_TEXT_AT + count;
    if (word (runs) > 0 && runs + OLD_RUN_END <= bodyLength)
    {
        font.m_id = static_cast<std::int16_t> (word (runs + OLD_RUN_FONT_ID));
        font.m_size = static_cast<std::int16_t> (word (runs + OLD_RUN_SIZE));
        font.m_style = body[runs + OLD_RUN_FACE];
        font.m_spare = 0;
    }
    if (TFontInfo* single = text.GetSingleFont())
        *single = font;
    text.SetLength (text.GetSize());
}
