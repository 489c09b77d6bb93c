#include "interchange/MusicXmlReading.h"

// Digits after an optional sign and leading white space; longer numbers
// stop at MAX_FILE_INT either way.
int LeadingInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::int64_t value = 0;
    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = std::min (MAX_FILE_INT, value * 10 + static_cast<std::int64_t> (*p - '0'));
        ++p;
    }
    return static_cast<int> (negative ? -value : value);
}

// The attribute's text read as LeadingInt reads it.
int IntAttribute (const juce::XmlElement& element, const char* name, int fallback)
{
    return element.hasAttribute (name) ? LeadingInt (element.getStringAttribute (name)) : fallback;
}

// The text of every text node below the element, joined.
juce::String GetElementText (const juce::XmlElement& element)
{
    return element.getAllSubText();
}

// The element's text read as LeadingInt reads it.
int GetElementInt (const juce::XmlElement& element)
{
    return LeadingInt (GetElementText (element));
}

// "over" (the schema's older word) or "above".
bool IsPlacementAbove (const juce::String& value)
{
    return value == "over" || value == "above";
}

// "under" (the schema's older word) or "below".
bool IsPlacementBelow (const juce::String& value)
{
    return value == "under" || value == "below";
}
