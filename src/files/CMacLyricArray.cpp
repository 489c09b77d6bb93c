/*
 * Rebuilds the big-endian lyric lines as records in host byte order. ReadList empties the target
 * array and lets the base class open the chunk, which leads back to ReadElements here. That cuts
 * the chunk into lines by their stored lengths, and AppendLine checks a line's tables, lays out
 * the new record in a local buffer and appends it. The target array is borrowed, so it must
 * outlive the reader.
 */
#include "files/CMacLyricArray.h"

#include "items/CLyricLine.h"
#include "model/items/CBinStream.h"
#include "model/items/CLyricArray.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CScore.h"
#include "render/SaturatedShort.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int FIXED_BYTES = 48;          // the stored line's fields before its data
    constexpr int FONT_ENTRY_BYTES = 20;
    // Size of a run in the new record, against 20 bytes for a stored font entry. AppendLine copies
    // by sizeof but steps by these constants, so they must match the structs.
    constexpr int RUN_BYTES = 8;
    constexpr int SYLLABLE_BYTES = 6;
    constexpr double MAC_LYRIC_SIZE_SCALE = 1.25;

    // A big-endian value of a buffer.
    int MacShortAt (const std::vector<std::uint8_t>& data, int at)
    {
        // Values are signed, so 0xFFFE reads as -2. There is no bounds check: the caller must know
        // that two bytes lie at this offset.
        return static_cast<std::int16_t> (BigEndianUInt16 (data.data() + at));
    }

    // Stores a host 16-bit value.
    void PutShortAt (std::uint8_t* out, int value)
    {
        const auto v = static_cast<std::int16_t> (value);
        // Copied as bytes because the target is a position in a byte buffer, which need not be
        // aligned for a 16-bit store.
        std::memcpy (out, &v, sizeof (v));
    }
}

CMacLyricArray::CMacLyricArray (CLyricArray& lines)
    : CMacStdArray (CBinStream::MakeTag ('L', 'Y', 'R', 'C')), m_lines (lines)
{
}

// The array emptied, then the tagged list.
bool CMacLyricArray::ReadList (CScore& score, CBinStream& stream)
{
    // Runs before the tag is checked, so the array is emptied even when the list cannot be opened.
    // What stays is the header of one default item, which the count of 0 leaves out.
    const CBarItem endOfBar;
    if (! m_lines.SetSize (BAR_ITEM_HEADER_SIZE))
        ThrowMemoryError();
    std::memcpy (m_lines.GetData(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    m_lines.SetCount (0);
    return CMacStdArray::ReadList (score, stream);
}

// Line by line, each its fixed fields and the rest of its stored length.
bool CMacLyricArray::ReadElements (CScore& score, CBinStream& stream)
{
    for (int i = 0; i < m_count && ! stream.IsAtEnd(); ++i)
    {
        std::uint8_t fixed[FIXED_BYTES] = {};
        stream.ReadBytes (fixed, FIXED_BYTES);
        // The stored length includes the fixed fields: 148 means that 100 bytes of data follow.
        const int stored = static_cast<std::int16_t> (BigEndianUInt16 (fixed + 2));
        // Lengths are counted in 32 bits: a stored length below the fixed
        // fields, or past the chunk, ends the lines.
        const std::int64_t rest = static_cast<std::int64_t> (stored) - FIXED_BYTES;
        if (rest < 0 || rest > stream.GetBytesLeft())
            break;
        std::vector<std::uint8_t> data (static_cast<std::size_t> (rest));
        stream.ReadBytes (data.data(), static_cast<int> (rest));
        for (std::uint8_t& b : data)
            if (b == 13)
                b = ' ';
        AppendLine (score, fixed, data, i == 0);
    }
    return true;
}

// The text, then the font runs and syllables behind it as the record holds them.
bool CMacLyricArray::AppendLine (CScore& score, const std::uint8_t* fixed, const std::vector<std::uint8_t>& data, bool first)
{
    const int syllables = static_cast<std::int16_t> (BigEndianUInt16 (fixed + 44));
    const int tableAt = static_cast<std::int16_t> (BigEndianUInt16 (fixed + 46));
    const int size = static_cast<int> (data.size());
    // The data holds the text up to tableAt, a 16-bit font count, the font entries and then the
    // syllables. With tableAt 10, 2 fonts and 5 syllables, the syllables start at 10 + 2 + 40 = 52
    // and end at 82, so the data needs at least 82 bytes. A count of -1 marks a table start
    // outside the data and makes tableFits false.
    const int fonts = tableAt >= 0 && tableAt + 2 <= size ? MacShortAt (data, tableAt) : -1;
    const int syllablesAt = tableAt + 2 + std::max (0, fonts) * FONT_ENTRY_BYTES;
    const bool tableFits = fonts >= 0 && syllables >= 0 && syllablesAt + static_cast<std::int64_t> (syllables) * SYLLABLE_BYTES <= size;
    // The text keeps an even length (a zero byte added), so that the
    // tables behind it stay aligned.
    const int storedText = std::clamp (tableAt, 0, size);
    const int textLength = storedText + storedText % 2;

    // For that example the tables take 2 + 16 + 30 = 48 bytes after the text, less than in the
    // file because the runs are shorter.
    const int length = CLyricLine::RECORD_LENGTH + textLength + (tableFits ? 2 + fonts * RUN_BYTES + syllables * SYLLABLE_BYTES : 0);
    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (std::max (length, BAR_ITEM_HEADER_SIZE)), 0);
    // A view into the buffer, which must not be resized while line is in use.
    auto& line = *reinterpret_cast<CLyricLine*> (bytes.data());
    line.Init (LYRICLINE_OBJ, length);
    line.m_scalePct = fixed[5];
    line.m_lineFlags0 = fixed[6];
    // The deleted bit would hide the line and renumber the lines after it.
    line.m_lineFlags1 = static_cast<std::uint8_t> (fixed[7] & ~BAR_ITEM_DELETED);
    line.m_lineClock = static_cast<std::int16_t> (BigEndianUInt16 (fixed + 8));
    line.m_lineSlot = fixed[10];
    line.m_lineFlag = fixed[11] != 0 ? 1 : 0;
    std::memcpy (line.m_lineName, fixed + 12, CLyricLine::NAME_BYTES);
    line.m_textLength = static_cast<std::int16_t> (textLength);
    std::copy (data.begin(), data.begin() + storedText, bytes.begin() + CLyricLine::RECORD_LENGTH);
    // Tables that fit are not enough: with no text or no syllables the other branch cuts the
    // length back to the text, giving up the room counted for them.
    if (tableFits && textLength > 0 && syllables > 0)
    {
        line.m_numSyllables = static_cast<std::int16_t> (syllables);
        std::uint8_t* out = bytes.data() + CLyricLine::RECORD_LENGTH + textLength;
        PutShortAt (out, fonts);
        out += 2;
        for (int f = 0; f < fonts; ++f)
        {
            const int at = tableAt + 2 + f * FONT_ENTRY_BYTES;
            TLyricRun run {};
            run.start = static_cast<std::int16_t> (static_cast<std::uint16_t> (BigEndianUInt16 (data.data() + at + 2)));
            run.font.m_id = static_cast<std::int16_t> (MacShortAt (data, at + 8));
            // A stored 12 becomes 15. The product can leave the 16-bit range (30000 gives 37500),
            // hence no plain cast.
            run.font.m_size = SaturatedShort (MacShortAt (data, at + 12) * MAC_LYRIC_SIZE_SCALE);
            run.font.m_style = data[static_cast<std::size_t> (at + 10)];
            std::memcpy (out, &run, sizeof (run));
            out += RUN_BYTES;
            // Takes the font with its size already scaled. A first line without usable tables does
            // not get here and leaves the score's font alone.
            if (first && f == 0)
                score.m_fontSets[0].m_fonts[TFontSet::LYRIC] = run.font;
        }
        for (int s = 0; s < syllables; ++s)
        {
            const int at = syllablesAt + s * SYLLABLE_BYTES;
            TLyricSyllable syllable {};
            syllable.textPos = static_cast<std::int16_t> (MacShortAt (data, at));
            syllable.value2 = static_cast<std::int16_t> (MacShortAt (data, at + 2));
            syllable.value3 = data[static_cast<std::size_t> (at + 4)];
            const std::uint8_t font = data[static_cast<std::size_t> (at + 5)];
            // Rotates the byte left by two: the top two bits become the lowest and the other six
            // move up. 0x43 becomes 0x0D.
            syllable.runBits = static_cast<std::uint8_t> (font << 2 | font >> 6);
            std::memcpy (out, &syllable, sizeof (syllable));
            out += SYLLABLE_BYTES;
        }
    }
    else
    {
        line.m_numSyllables = 0;
        line.SetLength (CLyricLine::RECORD_LENGTH + textLength);
    }
    if (m_lines.AppendItem (reinterpret_cast<const CBarItem&> (line)) == nullptr)
        ThrowMemoryError();
    // The count is kept by hand and must rise with each appended record.
    m_lines.SetCount (m_lines.GetCount() + 1);
    return tableFits;
}
