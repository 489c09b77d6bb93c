#pragma once

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// A page header or footer of the title page (the score holds two of each):
// placement, a UTF-8 text of at most 127 bytes and its font. Stored in the
// score file as "Header" or "Footer" under "TitlePage".
struct THeaderFooter
{
    static constexpr int TEXT_SIZE = 128;   // bytes, the terminating NUL included

    std::int32_t m_justification = 0;
    std::int32_t m_startingPage = 0;
    std::int32_t m_pageOffset = 0;
    std::int32_t m_xOffset = 0;             // score units
    std::int32_t m_yOffset = 0;
    char m_text[TEXT_SIZE] = {};
    TFontInfo m_font = {};
    std::uint8_t m_allPages = 0;

    // The text.
    juce::String GetText() const;
    // Stores the text, cut to 127 bytes at a character boundary.
    void SetText (const juce::String& text);

    // Sets "allPages", "xOffset", "yOffset", "justification",
    // "startingPage", "pageOffset", "text", "font" on the caller's element.
    void WriteXml (juce::XmlElement& element) const;
    // Reads what the element has; a missing "text" empties the text, the
    // other missing attributes keep their fields.
    void ReadXml (const juce::XmlElement& element);
};
