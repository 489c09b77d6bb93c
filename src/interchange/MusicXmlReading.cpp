#include "interchange/MusicXmlReading.h"

#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "platform/AsciiCase.h"

#include <cmath>
#include <cstring>

// Non-finite values are 0.
int TruncateToInt (float value, float limit)
{
    if (! std::isfinite (value))
        return 0;
    return static_cast<int> (std::clamp (value, -limit, limit));
}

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

// The direct children only, in document order.
const juce::XmlElement* FindChildIgnoringCase (const juce::XmlElement& element, const char* name)
{
    for (const auto* child : element.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), name))
            return child;
    return nullptr;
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

// The field is cleared first; a character that would not fit whole ends the copy.
void CopyUtf8 (char* field, int size, const juce::String& text)
{
    std::memset (field, 0, static_cast<std::size_t> (size));
    int used = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int bytes = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*p));
        if (used + bytes > size - 1)
            break;
        juce::CharPointer_UTF8 dest (field + used);
        dest.write (*p);
        used += bytes;
    }
}

// Values beyond the field's range are held at its ends.
std::int16_t Clamp16 (std::int64_t value)
{
    return static_cast<std::int16_t> (std::clamp<std::int64_t> (value, -32768, 32767));
}

// A font of a size is the file's own and is kept as it is.
TFontInfo PreferenceFont (const TFontInfo& font, int size)
{
    TFontInfo result = font;
    if (result.m_size == 0)
    {
        result = gTextFont;
        if (size != 0)
            result.m_size = static_cast<std::int16_t> (size);
    }
    return result;
}

// The index of the name in the dynamics name table.
int DynamicIndexOf (const juce::String& name)
{
    for (std::size_t i = 0; i < gXmlDynamicNames.size(); ++i)
        if (name == gXmlDynamicNames[i])
            return static_cast<int> (i);
    return -1;
}
