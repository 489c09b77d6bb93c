#include "files/PCItemConversions.h"

#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/COttava.h"
#include "items/CTieType.h"
#include "model/items/CBinStream.h"
#include "model/items/CItemArray.h"
#include "model/items/ItemFactory.h"
#include "model/items/OldRecordReading.h"
#include "notation/CRawHead.h"
#include "notation/CRest.h"
#include "notation/OldMarkConversion.h"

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
    // The early program's text records are not read: their layout is not
    // known here, and a raw copy would hand the text drawing lengths and
    // style positions it cannot trust.
    if (code == static_cast<int> (TEXT_OBJ) || code == static_cast<int> (PAGETEXT_OBJ))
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
