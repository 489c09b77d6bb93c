#include "model/items/CXmlAttr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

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

namespace
{
    // The framework answers a missing attribute's value with one shared empty
    // string, and a present one with the attribute's own string; the address
    // of the shared one tells the two apart in one scan. Checked once: should
    // the framework answer otherwise, no address matches and Find falls back
    // to a second scan.
    const juce::String* SharedMissingValue()
    {
        static const juce::String* const shared = [] () -> const juce::String* {
            juce::XmlElement probe ("probe");
            probe.setAttribute ("empty", juce::String());
            const juce::String* missing = &probe.getStringAttribute ("missing");
            const juce::String* other = &juce::XmlElement ("other").getStringAttribute ("missing");
            return missing == other && &probe.getStringAttribute ("empty") != missing ? missing : nullptr;
        }();
        return shared;
    }

    // The identifier of a name, made once per name and thread (the
    // framework's own conversion looks every name up in its global pool
    // under a lock). Names are keyed by address and checked by their text,
    // so a name built in a reused buffer still finds its own identifier.
    const juce::Identifier& NameIdentifier (const char* name)
    {
        // Names built in buffers of their own come at new addresses each
        // time; the table starts again rather than grow without end.
        constexpr std::size_t MAX_NAMES = 4096;
        thread_local std::unordered_map<const char*, juce::Identifier> names;
        if (names.size() >= MAX_NAMES && names.find (name) == names.end())
            names.clear();
        auto [entry, added] = names.try_emplace (name);
        if (added || std::strcmp (entry->second.getCharPointer().getAddress(), name) != 0)
            entry->second = juce::Identifier (name);
        return entry->second;
    }
}

// The attribute's value in one scan of the attributes, or null.
const juce::String* CXmlAttr::Find (const juce::XmlElement& element, const char* name)
{
    const juce::String& value = element.getStringAttribute (name);
    if (const juce::String* missing = SharedMissingValue())
        return &value != missing ? &value : nullptr;
    return element.hasAttribute (name) ? &value : nullptr;
}

// The identifier of an attribute name, made once.
const juce::Identifier& CXmlAttr::Name (const char* name)
{
    return NameIdentifier (name);
}

// Whether the element carries the attribute.
bool CXmlAttr::Has (const juce::XmlElement& element, const char* name)
{
    return element.hasAttribute (name);
}

// The integer attribute or the fallback.
int CXmlAttr::GetInt (const juce::XmlElement& element, const char* name, int fallback)
{
    const juce::String* value = Find (element, name);
    return value != nullptr ? ParseInt (*value) : fallback;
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
    const juce::String* found = Find (element, name);
    if (found == nullptr)
        return fallback;
    const std::string text = found->toStdString();
    const double value = std::strtod (text.c_str(), nullptr);
    if (std::isnan (value))
        return fallback;
    return static_cast<float> (std::clamp (value, static_cast<double> (low), static_cast<double> (high)));
}

// The bool attribute or the fallback.
bool CXmlAttr::GetBool (const juce::XmlElement& element, const char* name, bool fallback)
{
    const juce::String* value = Find (element, name);
    return value != nullptr ? ParseBool (*value) : fallback;
}

// Writes a decimal integer attribute.
void CXmlAttr::SetInt (juce::XmlElement& element, const char* name, int value)
{
    element.setAttribute (Name (name), value);
}

// Writes a decimal integer attribute unless it is 0.
void CXmlAttr::SetIntIfNonZero (juce::XmlElement& element, const char* name, int value)
{
    if (value != 0)
        element.setAttribute (Name (name), value);
}

// Writes 1 for a flag that is on, nothing for one that is off.
void CXmlAttr::SetFlagIfOn (juce::XmlElement& element, const char* name, bool on)
{
    if (on)
        element.setAttribute (Name (name), 1);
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
