#pragma once

// The attribute rules of the score file's XML, in one place for every class
// that reads or writes an element: integers are read with C atoi rules,
// bools are true when their text begins with 1, t, T, y or Y, and element
// names are compared without regard to case (attribute names exactly).

#include <juce_core/juce_core.h>

#include <cstdint>

class CXmlAttr
{
public:
    // A flag attribute and its bit in a record's flag byte, for the tables
    // that write and read the flags of one byte in order.
    struct TFlagBit
    {
        const char* name;
        std::uint8_t bit;
    };

    // The integer of a text by atoi rules: leading white space skipped, an
    // optional sign, digits up to the first non-digit; no digits give 0.
    // Values beyond the int range saturate.
    static int ParseInt (const juce::String& text);

    // The bool of a text: true when it begins (after white space) with 1, t,
    // T, y or Y.
    static bool ParseBool (const juce::String& text);

    // Whether the element has the attribute (names compared exactly).
    static bool Has (const juce::XmlElement& element, const char* name);

    // The integer attribute, or the fallback when it is missing.
    static int GetInt (const juce::XmlElement& element, const char* name, int fallback);

    // The bool attribute, or the fallback when it is missing.
    static bool GetBool (const juce::XmlElement& element, const char* name, bool fallback);

    // Reads an integer attribute into a field of any integer width, truncated
    // to the width; a missing attribute leaves the field as it was. Returns
    // whether the attribute was there.
    template <typename TField>
    static bool ReadInto (const juce::XmlElement& element, const char* name, TField& field)
    {
        if (! Has (element, name))
            return false;
        field = static_cast<TField> (GetInt (element, name, 0));
        return true;
    }

    // Writes an integer attribute as a decimal number.
    static void SetInt (juce::XmlElement& element, const char* name, int value);

    // Writes an integer attribute only when it is not 0.
    static void SetIntIfNonZero (juce::XmlElement& element, const char* name, int value);

    // Writes a flag attribute as 1 only when the flag is on.
    static void SetFlagIfOn (juce::XmlElement& element, const char* name, bool on);

    // The first child whose name matches without regard to case; null when none.
    static const juce::XmlElement* FindChild (const juce::XmlElement& element, const juce::String& name);

    // Whether an element's name matches without regard to case.
    static bool HasName (const juce::XmlElement& element, const juce::String& name);
};
