/*
 * Converts between editable text content (characters, font runs and a default font) and the
 * variable-length CText record. A text in one font without line breaks is stored with a single
 * font record; any other gets a run table and a table of measured lines behind its characters.
 * Clip can shorten content to the limits beforehand, since Compose refuses what does not fit.
 * Compose sizes the buffer, stores the text, then writes the tail, and ContentOf reads both forms
 * back. The length calculation and the writers must agree byte for byte.
 */
#include "items/TextComposition.h"

#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr int FIXED_BYTES = CText::RECORD_LENGTH;
    constexpr int FONT_BYTES = static_cast<int> (sizeof (TFontInfo));
    // Run and line entries are both counted at this size; a run entry is a 2-byte start followed
    // by its font record.
    constexpr int ENTRY_BYTES = 8;
    // The framework draws a font record at 1.3 times its size.
    constexpr float HEIGHT_PER_POINT = 1.3f;

    bool IsLineBreak (juce::juce_wchar c)
    {
        // Each character counts by itself, so a "\r\n" pair makes two breaks with an empty line
        // between them.
        return c == '\n' || c == '\r';
    }

    // The stored text's bytes with its zero, rounded up to even.
    int DataLength (int textBytes)
    {
        // Five bytes and the zero make 6; six bytes and the zero make 7, rounded up to 8.
        return (textBytes + 1 + 1) & ~1;
    }

    // The record length of a text of so many bytes, runs and lines.
    int LengthOf (int textBytes, bool single, int runs, int lines)
    {
        if (single)
            return FIXED_BYTES + DataLength (textBytes) + FONT_BYTES;
        // The 4 bytes are the two 16-bit counts, one before the runs and one before the lines.
        return FIXED_BYTES + DataLength (textBytes) + 4 + ENTRY_BYTES * (runs + lines);
    }

    bool WithinLimits (int length, int runs, int lines)
    {
        return length <= TextComposition::MAX_RECORD_BYTES && runs <= TextComposition::MAX_RUNS && lines <= TextComposition::MAX_LINES;
    }

    // The number of lines: the line of the last character, plus one.
    int CountLines (const juce::String& text)
    {
        int line = 0;
        int count = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            // A break belongs to the line it ends, so "a\nb" has two lines, "a\n" has one and an
            // empty text has none.
            count = line + 1;
            if (IsLineBreak (*p))
                ++line;
        }
        return count;
    }

    int NumRuns (const TextComposition::TContent& content)
    {
        // Content without runs is still written as one run, in the content's own font.
        return std::max (1, static_cast<int> (content.runs.size()));
    }

    std::int16_t SixteenthsOfPixels (float value)
    {
        // 12.5 pixels become 200. Values from about 2048 pixels up are held at 32767 instead of
        // wrapping to negative numbers.
        return static_cast<std::int16_t> (std::clamp (std::lround (value * 16.0f), 0L, 32767L));
    }

    void PutInt16 (std::uint8_t* at, int value)
    {
        const auto v = static_cast<std::int16_t> (value);
        std::memcpy (at, &v, 2);
    }

    // The run table, then the lines measured character by character: a
    // line's width is the widest measure of its text so far in the fonts
    // of its characters, its height the line spacing of the tallest font,
    // its ascent the largest. Answers the size of the text.
    void WriteTables (CText& record, const TextComposition::TContent& content, int lines)
    {
        // The tables begin right behind the text data, so m_dataLength must already be that of the
        // new text.
        std::uint8_t* at = record.GetBytes() + FIXED_BYTES + record.m_dataLength;
        const int runs = NumRuns (content);
        PutInt16 (at, runs);
        at += 2;
        for (int r = 0; r < runs; ++r)
        {
            const TextComposition::TRun run = content.runs.empty() ? TextComposition::TRun { 0, content.font } : content.runs[static_cast<std::size_t> (r)];
            PutInt16 (at, run.start);
            std::memcpy (at + 2, &run.font, FONT_BYTES);
            at += ENTRY_BYTES;
        }
        PutInt16 (at, lines);
        auto* breaks = reinterpret_cast<TTextBreak*> (at + 2);

        // The spacing is a percentage, so 120 gives a factor of 1.2; zero or a negative value
        // counts as 100.
        const float spacing = static_cast<float> (record.m_lineSpacing > 0 ? record.m_lineSpacing : 100) / 100.0f;
        int line = 0;
        int index = 0;
        float widest = 0.0f;
        juce::String lineText;
        TTextBreak current {};
        for (auto p = content.text.getCharPointer(); ! p.isEmpty() && line < lines; ++p, ++index)
        {
            const juce::juce_wchar c = *p;
            const juce::Font font = MakeFont (TextComposition::FontAt (content, index));
            if (! IsLineBreak (c))
            {
                lineText += juce::String::charToString (c);
                // The whole line so far is measured in the current character's font. For "ab" with
                // a larger b, the width is that of both letters in b's font if that is the widest,
                // not a sum over the runs.
                widest = std::max (widest, font.getStringWidthFloat (lineText));
            }
            // The break character takes part too, so an empty line gets its height and ascent from
            // its break's font. The entry is stored after every character, which also covers a
            // last line that has no break.
            current.width = std::max (current.width, SixteenthsOfPixels (widest));
            current.height = std::max (current.height, SixteenthsOfPixels (spacing * font.getHeight()));
            current.ascent = std::max (current.ascent, SixteenthsOfPixels (font.getAscent()));
            std::memcpy (&breaks[line], &current, sizeof (TTextBreak));
            if (IsLineBreak (c))
            {
                ++line;
                current = TTextBreak {};
                // In "ab\ncd" the break has index 2, so the second line starts at 3.
                current.position = static_cast<std::int16_t> (index + 1);
                lineText.clear();
                widest = 0.0f;
            }
        }

        int width = 0;
        int height = 0;
        for (int i = 0; i < lines; ++i)
        {
            TTextBreak entry {};
            std::memcpy (&entry, &breaks[i], sizeof (TTextBreak));
            width = std::max<int> (width, entry.width);
            height += entry.height;
            // The last line counts only its ascent: two lines of height 320 with a last ascent of
            // 250 give 320 + 250 = 570.
            if (i == lines - 1)
                height += entry.ascent - entry.height;
        }
        record.m_boxWidth = static_cast<std::int16_t> (std::min (width, 32767));
        record.m_boxHeight = static_cast<std::int16_t> (std::clamp (height, 0, 32767));
    }
}

// At most one run and no line break.
bool TextComposition::IsSingleFont (const TContent& content)
{
    if (content.runs.size() > 1)
        return false;
    for (auto p = content.text.getCharPointer(); ! p.isEmpty(); ++p)
        if (IsLineBreak (*p))
            return false;
    return true;
}

// See the header.
int TextComposition::ComposedLength (const TContent& content)
{
    const int bytes = static_cast<int> (content.text.getNumBytesAsUTF8());
    return LengthOf (bytes, IsSingleFont (content), NumRuns (content), CountLines (content.text));
}

// See the header.
bool TextComposition::Fits (const TContent& content)
{
    return WithinLimits (ComposedLength (content), NumRuns (content), CountLines (content.text));
}

// Grows the beginning one character at a time until the next one would
// not fit.
bool TextComposition::Clip (TContent& content)
{
    if (Fits (content))
        return false;
    int bytes = 0;
    int line = 0;
    int runs = 0;
    bool broken = false;
    int kept = 0;
    int index = 0;
    // The sizes are built up again for each longer beginning, so kept ends as the length of the
    // longest one that fits.
    for (auto p = content.text.getCharPointer(); ! p.isEmpty(); ++p, ++index)
    {
        const juce::juce_wchar c = *p;
        bytes += static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (c));
        // Taken before the step to the next line, so a break is counted with the line it ends, as
        // in CountLines.
        const int lines = line + 1;
        if (IsLineBreak (c))
        {
            ++line;
            broken = true;
        }
        // Only runs that have begun by this character count: with starts 0 and 5, index 4 has one
        // run and index 5 two. This relies on runs sorted by start.
        while (runs < static_cast<int> (content.runs.size()) && content.runs[static_cast<std::size_t> (runs)].start <= index)
            ++runs;
        const int numRuns = std::max (1, runs);
        // The form can change on the way: the first break in a one-font text replaces the single
        // font record with tables of 4 + 8 * (1 + 1) = 20 bytes.
        if (! WithinLimits (LengthOf (bytes, numRuns <= 1 && ! broken, numRuns, lines), numRuns, lines))
            break;
        kept = index + 1;
    }
    content.text = content.text.substring (0, kept);
    // With 5 characters kept, a run starting at 5 goes and one at 3 stays. A run at 0 stays even
    // when no text is left, so its font survives.
    content.runs.erase (std::remove_if (content.runs.begin(), content.runs.end(), [kept] (const TRun& run) { return run.start >= kept && run.start > 0; }),
                        content.runs.end());
    return true;
}

// The last run that starts at or before the index, inside the text.
TFontInfo TextComposition::FontAt (const TContent& content, int index)
{
    if (index < 0 || index >= content.text.length())
        return content.font;
    const TRun* found = nullptr;
    // The loop keeps the last match in list order, so it too needs the runs in ascending order.
    for (const TRun& run : content.runs)
        if (run.start <= index)
            found = &run;
    return found != nullptr ? found->font : content.font;
}

// The tail behind the fixed part is written afresh.
bool TextComposition::Compose (std::vector<std::uint8_t>& buffer, const TContent& content, int displayBar)
{
    // The caller supplies the fixed part already filled in. On false the buffer has not been
    // changed.
    if (buffer.size() < static_cast<std::size_t> (FIXED_BYTES) || ! Fits (content))
        return false;
    const bool single = IsSingleFont (content);
    const int length = ComposedLength (content);
    buffer.resize (static_cast<std::size_t> (length));
    std::fill (buffer.begin() + FIXED_BYTES, buffer.end(), std::uint8_t { 0 });
    // The reference is taken after the resize, which may move the bytes; pointers a caller holds
    // into the old buffer can be invalid as well.
    auto& record = *reinterpret_cast<CText*> (buffer.data());
    record.m_length = static_cast<std::int16_t> (length);
    record.SetText (content.text);

    if (single)
    {
        record.m_noStyles = 1;
        const TFontInfo font = content.runs.size() == 1 ? content.runs.front().font : content.font;
        std::memcpy (record.GetBytes() + FIXED_BYTES + record.m_dataLength, &font, FONT_BYTES);
        const juce::Font measured = MakeFont (font);
        // The width is that of the displayed text for displayBar, which may differ from the stored
        // characters.
        record.m_boxWidth = SixteenthsOfPixels (measured.getStringWidthFloat (record.GetDisplayText (displayBar)));
        // A 12-point font gives 12 * 16 - 1 = 191.
        record.m_boxHeight = static_cast<std::int16_t> (std::clamp (font.m_size * 16 - 1, 0, 32767));
        record.m_baseLine = static_cast<std::int32_t> (std::lround (measured.getAscent() * 16.0f));
        return true;
    }

    record.m_noStyles = 0;
    WriteTables (record, content, CountLines (content.text));
    return true;
}

// See the header.
TextComposition::TContent TextComposition::ContentOf (const CText& record)
{
    TContent content;
    content.text = record.GetText();
    if (const TFontInfo* font = record.GetSingleFont())
    {
        std::memcpy (&content.font, font, FONT_BYTES);
        // An empty text gets no run, but its font is kept in content.font.
        if (content.text.isNotEmpty())
            content.runs.push_back ({ 0, content.font });
        return content;
    }
    for (int i = 0; i < record.GetNumStyles(); ++i)
    {
        TTextStyle style {};
        std::memcpy (&style, record.GetStyle (i), sizeof (TTextStyle));
        content.runs.push_back ({ style.startPosition, style.font });
    }
    // FontAt falls back on this font for positions outside the text.
    if (! content.runs.empty())
        content.font = content.runs.front().font;
    return content;
}

// See the header.
TFontInfo TextComposition::FontInfoOf (const juce::Font& font)
{
    TFontInfo info;
    info.m_id = static_cast<std::int16_t> (GetFontId (font.getTypefaceName(), true));
    // This undoes the drawing scale: a height of 15.6 gives 12 points.
    info.m_size = static_cast<std::int16_t> (std::lround (font.getHeight() / HEIGHT_PER_POINT));
    const juce::String style = font.getTypefaceStyle();
    // The style is a set of bits: bold 1, italic or oblique 2, underlined 4, so "Bold Italic"
    // gives 3.
    if (style.contains ("Bold"))
        info.m_style |= 1;
    if (style.contains ("Italic") || style.contains ("Oblique"))
        info.m_style |= 2;
    if (font.isUnderlined())
        info.m_style |= 4;
    return info;
}
