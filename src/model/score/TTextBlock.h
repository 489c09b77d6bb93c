#pragma once

#include "render/CRect.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One text block of the title page (the score holds four: 0 title,
// 1 instructions, 2 composer, 3 copyright): four lines of UTF-8 text of at
// most 127 bytes each, one font per line, its offsets and flags, and where
// each line was last drawn. A plain value: copies take every field, the
// rectangles included. Stored in the score file as "Title", "Instructions",
// "Composer" or "Copyright" under "TitlePage"; the lines, the fonts,
// "allPages", "xOffset", "yOffset" and the flags "extract" and "locked" are
// stored.
struct TTextBlock
{
    static constexpr int NUM_LINES = 4;
    static constexpr int LINE_SIZE = 128;   // bytes, the terminating NUL included

    char m_lines[NUM_LINES][LINE_SIZE] = {};
    TFontInfo m_fonts[NUM_LINES] = {};
    std::int32_t m_xOffset = 0;             // from the kind's anchor, sixteenths of a score unit
    std::int32_t m_yOffset = 0;             // from the kind's anchor, sixteenths of a score unit
    std::int32_t m_topYOffset = 0;          // used instead of m_yOffset while m_fromTop is set
    std::uint8_t m_reserved = 1;            // 1 in a new block; copied, never read
    std::uint8_t m_fromTop = 0;             // placed from the top of the text area
    std::uint8_t m_allPages = 0;            // drawn on every page, not only the first
    std::uint8_t m_extract = 0;             // the "Extract" flag (instructions, composer)
    std::uint8_t m_locked = 0;              // the "Locked" flag (instructions, composer)
    std::int32_t m_lineOffsets[NUM_LINES] = {};   // sixteenths of a unit, added to each line's place
    CRect m_lineRects[NUM_LINES] = {};      // view pixels of the last drawing, never saved

    // The block's own flags, each written as 1 only when set: "extract",
    // "locked". One list for the writer and the reader.
    template <typename TBlock, typename TFields>
    static void ForEachFlag (TBlock& block, TFields& f)
    {
        f.FlagIfOn ("extract", block.m_extract, 1);
        f.FlagIfOn ("locked", block.m_locked, 1);
    }

    // Sets "allPages", "xOffset", "yOffset", the flags, then "line-N" and
    // "font-N" for N = 1 to 4 on the caller's element.
    void WriteXml (juce::XmlElement& element) const;
    // Reads what the element has; a missing "line-N" empties line N, missing
    // fonts, offsets and flags are kept. A line attribute with line breaks
    // fills the following lines too (SetScoreInfoText).
    void ReadXml (const juce::XmlElement& element);
    // Orders the lines from the largest font down: neighbouring non-empty
    // lines swap text and font while the first one's font is smaller.
    void SortLinesBySize();
};

// The placement attributes every title-page text shares: "allPages" (0 or
// 1), "xOffset", "yOffset".
void WriteTextPlacement (juce::XmlElement& element, std::uint8_t allPages, std::int32_t xOffset, std::int32_t yOffset);
// Reads them; missing ones keep their fields.
void ReadTextPlacement (const juce::XmlElement& element, std::uint8_t& allPages, std::int32_t& xOffset, std::int32_t& yOffset);

// Line index (0-3) of a block as text; empty for other indexes.
juce::String GetScoreInfoText (const TTextBlock& block, int index);

// Stores text from line index on: an empty text empties that line; otherwise
// each piece between line breaks fills one line, never past line 4, each cut
// to 127 bytes at a character boundary.
void SetScoreInfoText (TTextBlock& block, int index, const juce::String& text);
