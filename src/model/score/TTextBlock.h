#pragma once

#include "render/CRect.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One text block of the title page (the score holds four: 0 title,
// 1 instructions, 2 composer, 3 copyright): four lines of UTF-8 text of at
// most 127 bytes each, one font per line, an offset in score units and the
// "on all pages" flag. Stored in the score file as "Title", "Instructions",
// "Composer" or "Copyright" under "TitlePage".
struct TTextBlock
{
    static constexpr int NUM_LINES = 4;
    static constexpr int LINE_SIZE = 128;   // bytes, the terminating NUL included

    char m_lines[NUM_LINES][LINE_SIZE] = {};
    TFontInfo m_fonts[NUM_LINES] = {};
    std::int32_t m_xOffset = 0;
    std::int32_t m_yOffset = 0;
    std::int32_t m_position = 0;            // the block's position value, score units
    std::uint8_t m_allPages = 0;
    // Placement from the top margin: anchoredYOffset is used instead of
    // yOffset (sixteenths of a unit) while anchored is set.
    std::int32_t m_anchoredYOffset = 0;
    std::uint8_t m_anchored = 0;
    std::int32_t m_lineGaps[NUM_LINES] = {};   // sixteenths of a unit, added before each line
    CRect m_lineRects[NUM_LINES] = {};         // view units of the last drawing, never saved

    // Sets "allPages", "xOffset", "yOffset", then "line-N" and "font-N" for
    // N = 1 to 4 on the caller's element.
    void WriteXml (juce::XmlElement& element) const;
    // Reads what the element has; a missing "line-N" empties line N, missing
    // fonts, offsets and flag are kept. A line attribute with line breaks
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
