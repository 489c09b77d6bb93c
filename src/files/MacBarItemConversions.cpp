#include "files/MacBarItemConversions.h"

#include "items/CChord.h"
#include "items/CDynamic.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/ChordRecognition.h"
#include "items/CText.h"
#include "model/items/CBinStream.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFactory.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A stored body: big-endian reads that find 0 outside it.
    struct TMacBody
    {
        const std::uint8_t* bytes;
        int length;

        bool Holds (int at, int count) const { return at >= 0 && count >= 0 && at + count <= length; }
        std::uint8_t Byte (int at) const { return Holds (at, 1) ? bytes[at] : 0; }
        int Short (int at) const
        {
            if (! Holds (at, 2))
                return 0;
            return static_cast<std::int16_t> (static_cast<std::uint16_t> (bytes[at] << 8 | bytes[at + 1]));
        }
        int Long (int at) const
        {
            if (! Holds (at, 4))
                return 0;
            return static_cast<std::int32_t> (static_cast<std::uint32_t> (bytes[at]) << 24 | static_cast<std::uint32_t> (bytes[at + 1]) << 16
                                              | static_cast<std::uint32_t> (bytes[at + 2]) << 8 | bytes[at + 3]);
        }
        int Coord (int at) const { return CBinStream::ScaleOldCoord (Short (at)); }
    };

    // A 16-bit record field of a bar item at a record position. GCC sees the
    // item's fixed header type and warns of writes beyond it once this is
    // inlined into the body conversions; the record runs on in the buffer.
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    void PutShort (CBarItem& item, int at, int value)
    {
        const auto v = static_cast<std::int16_t> (value);
        std::memcpy (item.GetBytes() + at, &v, sizeof (v));
    }
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic pop
#endif

    // The 16-bit big-endian value at a record position, in host order.
    int TakeShort (const CBarItem& item, int at)
    {
        const std::uint8_t* p = item.GetBytes() + at;
        return static_cast<std::int16_t> (static_cast<std::uint16_t> (p[0] << 8 | p[1]));
    }

    // count 16-bit fields swapped into host order, rescaled when asked.
    void SwapShorts (CBarItem& item, int at, int count, bool rescale)
    {
        for (int i = 0; i < count; ++i)
        {
            const int value = TakeShort (item, at + 2 * i);
            PutShort (item, at + 2 * i, rescale ? CBinStream::ScaleOldCoord (value) : value);
        }
    }

    // A 32-byte 8-bit text field of a record made UTF-8 in its place.
    void TextFieldToUtf8 (CBarItem& item, int at)
    {
        constexpr int TEXT_BYTES = 32;
        char* text = reinterpret_cast<char*> (item.GetBytes() + at);
        text[TEXT_BYTES - 1] = 0;
        AnsiToUtf8 (text, TEXT_BYTES);
    }

    // The semitones of the letters C to B.
    constexpr int LETTER_SEMITONES[7] = { 0, 2, 4, 5, 7, 9, 11 };

    // A stored letter byte and its accidental field (1 sharp, 2 flat) as a pitch class.
    int MacPitchClass (int letter, int accidental)
    {
        int pitch = LETTER_SEMITONES[letter % 7];
        if (accidental == 1)
            ++pitch;
        else if (accidental == 2)
            --pitch;
        return (pitch + 12) % 12;
    }

    // The "location" codes of page texts: stored 0-2 are 1-3, others 0.
    int MacTextLocation (int code)
    {
        return code >= 0 && code <= 2 ? code + 1 : 0;
    }

    constexpr int TEXT_AT = 30;              // the text behind the fixed body fields
    constexpr int STYLE_RUN_BYTES = 20;
    constexpr int LINE_RECORD_BYTES = 8;

    // The style table and break table stored behind a styled text, within
    // its record's room; false when they do not fit.
    bool StoreTextStyles (CText& text, const TMacBody& body, int runsAt, int runs, int linesAt, int lines)
    {
        const int tailAt = CText::RECORD_LENGTH + text.m_dataLength;
        // The break table ends before the first line that does not move on
        // or lies past the text.
        int kept = 0;
        int previous = -1;
        for (; kept < lines; ++kept)
        {
            const int position = body.Short (linesAt + kept * LINE_RECORD_BYTES);
            if (position <= previous || position >= text.m_dataLength)
                break;
            previous = position;
        }
        const int tailLength = 4 + 8 * (runs + kept);
        if (tailAt + tailLength > MAC_SCRATCH_SIZE)
            return false;
        std::uint8_t* out = text.GetBytes() + tailAt;
        const auto put = [&out] (int value) {
            const auto v = static_cast<std::int16_t> (value);
            std::memcpy (out, &v, sizeof (v));
            out += sizeof (v);
        };
        put (runs);
        for (int i = 0; i < runs; ++i)
        {
            const int at = runsAt + i * STYLE_RUN_BYTES;
            put (body.Long (at));          // start position
            put (body.Short (at + 8));     // font id
            put (body.Short (at + 12));    // point size
            *out++ = body.Byte (at + 10);  // face
            *out++ = 0;
        }
        put (kept);
        for (int i = 0; i < kept; ++i)
        {
            const int at = linesAt + i * LINE_RECORD_BYTES;
            put (body.Short (at));
            put (body.Short (at + 2) * 16);
            put (body.Short (at + 4) * 16);
            put (body.Short (at + 6) * 16);
        }
        text.SetLength (tailAt + tailLength);
        return true;
    }
}

// The Mac bit order of the two flag bytes: the placement byte's bit 6 the
// mute flag and bits 5-0 the track; the flag byte's bit 6 deleted, bit 3
// hidden and bits 2-0 the voice.
int ReviveMacItem (CBarItem& item, const std::uint8_t* record)
{
    const auto type = static_cast<TItemType> (record[4]);
    const std::uint8_t placement = CBinStream::ReorderBitFields (record[6], { 1, 1, 6 });
    const std::uint8_t flags = CBinStream::ReorderBitFields (record[7], { 1, 1, 1, 1, 1, 3 });
    if ((flags & BAR_ITEM_DELETED) != 0)
        return -1;
    item.Init (type, BAR_ITEM_HEADER_SIZE);
    if (ReviveItem (type, &item) == nullptr || item.IsMarkedDeleted())
        return -1;
    item.m_scalePct = record[5];
    item.SetMute ((placement & 0x02) != 0);
    item.SetHidden ((flags & BAR_ITEM_HIDDEN) != 0);
    item.SetVoice (flags >> BAR_ITEM_VOICE_SHIFT);
    item.m_clock = static_cast<std::int16_t> (BigEndianUInt16 (record + 8));
    // An item stored past the end of its bar keeps its slot until it is
    // moved into the next bar.
    item.m_slot = static_cast<std::int16_t> (BigEndianUInt16 (record + 10));
    return placement >> 2;
}

// The chord's root and bass from its letters, the library's frame of its code.
bool ConvertMacChord (CBarItem& item, const CBar& bar, const std::uint8_t* bytes, int length)
{
    const TMacBody body { bytes, length };
    const std::uint8_t flags = CBinStream::ReorderBitFields (body.Byte (0), { 1, 1, 3, 3 });
    const int hOffset = body.Coord (2);
    const int code = CChord::RemapChordCode (body.Short (4));
    const int rootAccidental = (flags >> 2) & 7;
    const int root = MacPitchClass (body.Byte (6), rootAccidental);
    const int bassByte = body.Byte (7);
    const int bass = bassByte == 255 ? root : MacPitchClass (bassByte, flags >> 5);

    // The slot as a clock of the bar, then that clock's place on the beat chart.
    CBar& measure = const_cast<CBar&> (bar);
    const int clock = std::max (0, (item.m_slot * measure.GetLength() + 511) / 1024);
    const int slot = std::min (MAX_SLOT, measure.ClockToPos (clock, false));

    CGuitarFrame frame;
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    if (! ComposeChordSuffix (frame, root, bass, code))
        return false;
    std::memcpy (item.GetBytes() + BAR_ITEM_HEADER_SIZE, frame.GetBytes() + BAR_ITEM_HEADER_SIZE,
                 CGuitarFrame::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    ReviveItem (GUITARFRAME_OBJ, &item);
    item.SetLength (CGuitarFrame::RECORD_LENGTH);
    auto& converted = static_cast<CGuitarFrame&> (item);
    converted.m_clock = static_cast<std::int16_t> (clock);
    converted.SetSlot (slot);
    converted.m_alwaysShow = 0;
    converted.m_frameOnly = 0;
    converted.m_bassBelow = (flags >> 1) & 1;
    converted.m_hOffset = static_cast<std::int16_t> (hOffset);
    converted.m_frameFlags = static_cast<std::uint8_t> ((converted.m_frameFlags & ~CGuitarFrame::FLAG_SHOW_PAREN)
                                                        | ((body.Byte (1) & 1) != 0 ? CGuitarFrame::FLAG_SHOW_PAREN : 0));
    converted.m_enharmonic = rootAccidental == 2 ? 1 : 0;
    return true;
}

// The body's fields; the text comes when the lines are expanded.
void ConvertMacLyric (CLyric& lyric, const std::uint8_t* bytes, int length)
{
    const TMacBody body { bytes, length };
    const std::uint8_t flags = CBinStream::ReorderBitFields (body.Byte (0), { 1, 1, 1, 5 });
    std::memset (lyric.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, CLyric::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    lyric.m_lyricFlags = static_cast<std::uint8_t> (flags & 0x07);
    lyric.m_numNotes = lyric.HasFlag (CLyric::HAS_UNDERLINE) ? 1 : 0;
    lyric.m_hOffset = static_cast<std::int16_t> (body.Coord (2));
    lyric.m_vOffset = static_cast<std::int16_t> (body.Coord (4));
    lyric.m_dashOffset = static_cast<std::int16_t> (body.Coord (6));
    lyric.m_endBar = static_cast<std::int16_t> (body.Short (8));       // the line, until expanded
    lyric.m_dataLength = static_cast<std::int16_t> (body.Short (10));  // the syllable, until expanded
    lyric.m_verse = static_cast<std::int16_t> (body.Short (12));
    lyric.m_font = gTextFont;
    lyric.SetLength (CLyric::RECORD_LENGTH);
}

// Flags, offsets and enclosure, then the text and its one font or tables.
bool ConvertMacText (CText& text, const std::uint8_t* bytes, int length)
{
    const TMacBody body { bytes, length };
    const std::uint8_t a = CBinStream::ReorderBitFields (body.Byte (0), { 1, 1, 1, 2, 3 });
    const std::uint8_t b = CBinStream::ReorderBitFields (body.Byte (1), { 2, 1, 1, 1, 3 });
    const int count = body.Short (28);
    if (count < 0 || ! body.Holds (TEXT_AT, count))
        return false;

    std::memset (text.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, CText::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    text.SetLength (CText::RECORD_LENGTH);
    text.m_showEnclosure = a & 1;
    text.m_opaque = (a >> 1) & 1;
    text.m_align = static_cast<std::int16_t> ((a >> 3) & 3);
    text.m_textKind = static_cast<std::int16_t> (a >> 5);
    text.m_location = static_cast<std::int16_t> (MacTextLocation (b >> 5));
    text.m_pageAlign = static_cast<std::int16_t> (b & 3);
    if (text.m_textKind == CText::PAGE_TEXT)
        text.m_align = text.m_pageAlign;
    text.m_hOffset = static_cast<std::int16_t> (body.Coord (18));
    text.m_vOffset = static_cast<std::int16_t> (body.Coord (20));
    text.m_lineSpacing = 100;
    text.m_enclosure.enclType = static_cast<std::int8_t> (body.Short (6));
    text.m_enclosure.enclThickness = static_cast<std::int16_t> (body.Short (16) / 9);
    text.m_pageNumber = static_cast<std::int16_t> (body.Short (22));
    text.m_sequenceStart = -1;

    const int runsAt = TEXT_AT + count + 2;
    const int runs = body.Short (TEXT_AT + count);
    const int linesAt = runsAt + std::max (0, runs) * STYLE_RUN_BYTES + 2;
    const int lines = body.Short (linesAt - 2);
    if (runs < 0 || runs > CText::MAX_ENTRIES || lines < 0 || lines > CText::MAX_ENTRIES)
        return false;
    const juce::String words = Latin1ToString (reinterpret_cast<const char*> (bytes + TEXT_AT), count);
    const int textBytes = static_cast<int> (words.getNumBytesAsUTF8()) + 1;
    if (CText::RECORD_LENGTH + textBytes + 1 + 6 > MAC_SCRATCH_SIZE)
        return false;
    text.SetText (words);

    if (runs == 1 && lines == 1)
    {
        text.m_noStyles = 1;
        text.SetLength (CText::RECORD_LENGTH + text.m_dataLength + static_cast<int> (sizeof (TFontInfo)));
        if (TFontInfo* font = text.GetSingleFont())
        {
            font->m_id = static_cast<std::int16_t> (body.Short (runsAt + 8));
            font->m_size = static_cast<std::int16_t> (body.Short (runsAt + 12));
            font->m_style = body.Byte (runsAt + 10);
            font->m_spare = 0;
        }
        text.SetLength (text.GetSize());
        return true;
    }
    text.m_noStyles = 0;
    return StoreTextStyles (text, body, runsAt, runs, linesAt, lines);
}

// Offset, flags, value; controller 7 for a mark that does not play velocity.
void ConvertMacDynamic (CDynamic& dynamic, const std::uint8_t* bytes, int length)
{
    const TMacBody body { bytes, length };
    const std::uint8_t flags = CBinStream::ReorderBitFields (body.Byte (2), { 1, 1, 1, 1, 4 });
    std::memset (dynamic.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, CDynamic::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    dynamic.m_vOffset = static_cast<std::int16_t> (body.Coord (0) - 400);
    dynamic.m_playType = (flags & 0x04) == 0 ? 1 : 0;
    int index = flags >> 4;
    // Files before 4.2 release 7 lack a mark the later ones count below 13.
    if (index > 12 && (gFileVersion < 1026 || (gFileVersion == 1026 && gBinaryRelease < 7)))
        ++index;
    dynamic.m_index = static_cast<std::int16_t> (index);
    dynamic.m_value = body.Byte (3);
    dynamic.m_ctrl = 7;
    dynamic.SetLength (CDynamic::RECORD_LENGTH);
}

// Flags, coordinates, end, play code, text and font.
void ConvertMacHairpin (CHairpin& hairpin, const std::uint8_t* bytes, int length, const CScore& reading)
{
    if (length < 1)
        return;
    const TMacBody body { bytes, length };
    const std::uint8_t flags = CBinStream::ReorderBitFields (body.Byte (0), { 2, 1, 1, 1, 2, 1 });
    std::memset (hairpin.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, CHairpin::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    hairpin.SetLength (CHairpin::RECORD_LENGTH);
    hairpin.m_hairpinType = static_cast<std::int16_t> (flags & 3);
    hairpin.m_useText = (flags >> 2) & 1;
    hairpin.m_hasDash = (flags >> 3) & 1;
    hairpin.m_isBoth = (flags >> 4) & 1;
    hairpin.m_allVoices = (flags >> 7) & 1;
    switch ((flags >> 5) & 3)
    {
        case 1: hairpin.m_playType = CHairpin::PLAY_VELOCITY; hairpin.m_controller = 7; break;
        case 2: hairpin.m_playType = CHairpin::PLAY_CONTROLLER; hairpin.m_controller = 1; break;
        case 3: hairpin.m_playType = CHairpin::PLAY_CONTROLLER; hairpin.m_controller = 11; break;
        default: hairpin.m_playType = CHairpin::PLAY_CONTROLLER; hairpin.m_controller = 7; break;
    }
    hairpin.m_vOffset = static_cast<std::int16_t> (body.Coord (2) - 400);
    hairpin.m_topVOffset = static_cast<std::int16_t> (body.Coord (4));
    hairpin.m_botVOffset = static_cast<std::int16_t> (body.Coord (6));
    hairpin.m_endBar = static_cast<std::int16_t> (body.Short (8));
    hairpin.m_endSlot = static_cast<std::int16_t> (std::abs (body.Short (10)));
    hairpin.m_startHOffset = 0;
    hairpin.m_endHOffset = 100;
    if (hairpin.m_useText != 0)
        hairpin.SetText (hairpin.m_hairpinType != CHairpin::CRESCENDO ? "decresc." : "cresc.");
    hairpin.SetDefaultValues();
    const CScore& fontScore = gChainScore != nullptr ? *gChainScore : reading;
    hairpin.m_font = fontScore.m_fontSets[0].m_fonts[TFontSet::TEMPO];
    hairpin.m_font.m_size = 14;
    hairpin.m_font.m_style = 3;
}

// The kind byte decides the class; each class's coordinates and text.
void ConvertMacJumper (CBarItem& item, const std::uint8_t* bytes, int length)
{
    constexpr int KIND_AT = BAR_ITEM_HEADER_SIZE;
    const int copied = std::clamp (length, 0, MAC_SCRATCH_SIZE - BAR_ITEM_HEADER_SIZE);
    std::memset (item.GetBytes() + BAR_ITEM_HEADER_SIZE, 0, MAC_SCRATCH_SIZE - BAR_ITEM_HEADER_SIZE);
    std::memcpy (item.GetBytes() + BAR_ITEM_HEADER_SIZE, bytes, static_cast<std::size_t> (copied));
    SwapShorts (item, 24, 3, false);
    const int kind = item.GetBytes()[KIND_AT];
    if (kind == 8)
    {
        ReviveItem (JUMPER_OBJ, &item);
        item.SetLength (30);
    }
    else if (kind == 9 || kind == 10)
    {
        SwapShorts (item, 30, 7, true);
        SwapShorts (item, 44, 2, false);
        TextFieldToUtf8 (item, 50);
        std::memset (item.GetBytes() + 82, 0, 32);
        std::int16_t textVOffset = 0;
        std::memcpy (&textVOffset, item.GetBytes() + 42, sizeof (textVOffset));
        PutShort (item, 42, textVOffset - 500);
        ReviveItem (ENDING_OBJ, &item);
        item.SetLength (114);
    }
    else
    {
        SwapShorts (item, 30, 6, true);
        SwapShorts (item, 42, 2, false);
        SwapShorts (item, 48, 2, false);
        TextFieldToUtf8 (item, 54);
        ReviveItem (TEXTJUMPER_OBJ, &item);
        item.SetLength (86);
    }
}
