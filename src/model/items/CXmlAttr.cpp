#include "model/items/CXmlAttr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

// Reads an integer the way C atoi does, saturating instead of overflowing.
int CXmlAttr::ParseInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long> (INT_MAX) + 1)
            value = static_cast<long long> (INT_MAX) + 1;
        ++p;
    }

    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int> (value);
}

// True when the text begins (after white space) with 1, t, T, y or Y.
bool CXmlAttr::ParseBool (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    const auto c = *p;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// Whether the element carries the attribute.
bool CXmlAttr::Has (const juce::XmlElement& element, const char* name)
{
    return element.hasAttribute (name);
}

// The integer attribute or the fallback.
int CXmlAttr::GetInt (const juce::XmlElement& element, const char* name, int fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return ParseInt (element.getStringAttribute (name));
}

// The integer attribute or the fallback, clamped to the range.
int CXmlAttr::GetIntInRange (const juce::XmlElement& element, const char* name, int fallback, int low, int high)
{
    return std::clamp (GetInt (element, name, fallback), low, high);
}

// The floating-point attribute or the fallback, read by strtod (which
// saturates to infinity rather than overflowing) and clamped to the range.
float CXmlAttr::GetFloatInRange (const juce::XmlElement& element, const char* name, float fallback, float low, float high)
{
    if (! element.hasAttribute (name))
        return fallback;
    const std::string text = element.getStringAttribute (name).toStdString();
    const double value = std::strtod (text.c_str(), nullptr);
    if (std::isnan (value))
        return fallback;
    return static_cast<float> (std::clamp (value, static_cast<double> (low), static_cast<double> (high)));
}

// The bool attribute or the fallback.
bool CXmlAttr::GetBool (const juce::XmlElement& element, const char* name, bool fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return ParseBool (element.getStringAttribute (name));
}

// Writes a decimal integer attribute.
void CXmlAttr::SetInt (juce::XmlElement& element, const char* name, int value)
{
    element.setAttribute (name, value);
}

// Writes a decimal integer attribute unless it is 0.
void CXmlAttr::SetIntIfNonZero (juce::XmlElement& element, const char* name, int value)
{
    if (value != 0)
        element.setAttribute (name, value);
}

// Writes 1 for a flag that is on, nothing for one that is off.
void CXmlAttr::SetFlagIfOn (juce::XmlElement& element, const char* name, bool on)
{
    if (on)
        element.setAttribute (name, 1);
}

// Finds a child by name without regard to case (the framework's own lookup
// asserts on a case mismatch).
const juce::XmlElement* CXmlAttr::FindChild (const juce::XmlElement& element, const juce::String& name)
{
    for (auto* child : element.getChildIterator())
        if (HasName (*child, name))
            return child;
    return nullptr;
}

// Compares an element's name without regard to case.
bool CXmlAttr::HasName (const juce::XmlElement& element, const juce::String& name)
{
    return element.getTagName().equalsIgnoreCase (name);
}
