#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The score's instrument-name text: an offset in score units, the "on all
// pages" flag and a UTF-8 text of at most 127 bytes. Stored in the score
// file as "InstrumentName".
struct TTitleText
{
    static constexpr int TEXT_SIZE = 128;   // bytes, the terminating NUL included

    std::int32_t m_xOffset = 0;
    std::int32_t m_yOffset = 0;
    std::uint8_t m_allPages = 0;
    char m_text[TEXT_SIZE] = {};

    // The text.
    juce::String GetText() const;
    // Stores the text, cut to 127 bytes at a character boundary.
    void SetText (const juce::String& text);

    // Sets "allPages", "xOffset", "yOffset", "text" on the caller's element.
    void WriteXml (juce::XmlElement& element) const;
    // Reads what the element has; a missing "text" empties the text.
    void ReadXml (const juce::XmlElement& element);
};
