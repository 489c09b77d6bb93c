#pragma once

// The attribute rules of the score file's XML, in one place for every class
// that reads or writes an element: integers are read with C atoi rules,
// bools are true when their text begins with 1, t, T, y or Y, and element
// names are compared without regard to case (attribute names exactly).

#include "model/items/FlagBits.h"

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

    // An attribute and the record field it stands for, for the tables of
    // attribute runs that a record's writer and reader both walk.
    template <typename TRecord, typename TField>
    struct TFieldAttr
    {
        const char* name;
        TField TRecord::*field;
    };

    // What a field reader does with an attribute the element lacks: keep the
    // field as it was, or set it to 0 (a flag to off).
    enum class TMissing
    {
        KEEP,
        ZERO
    };

    // Writes a record's fields in the order its field list names them. A
    // field list is a template `ForEachField (record, f)` calling
    // f.Int ("name", record.m_field) and the other methods below for each
    // attribute; the writer and the reader answer the same calls, so the
    // attribute names and their order are spelled once.
    class CFieldWriter
    {
    public:
        explicit CFieldWriter (juce::XmlElement& element) : m_element (element) {}

        // An integer attribute, always written.
        template <typename TField>
        void Int (const char* name, const TField& field) { SetInt (m_element, name, static_cast<int> (field)); }

        // An integer attribute, written only when it differs from skipped.
        template <typename TField>
        void IntUnless (const char* name, const TField& field, int skipped)
        {
            if (static_cast<int> (field) != skipped)
                SetInt (m_element, name, static_cast<int> (field));
        }

        // An integer attribute, written only when it is not 0.
        template <typename TField>
        void IntIfNonZero (const char* name, const TField& field) { IntUnless (name, field, 0); }

        // A signed byte written as the unsigned byte it is stored as (-1 as 255).
        template <typename TField>
        void UnsignedByte (const char* name, const TField& field) { SetInt (m_element, name, static_cast<std::uint8_t> (field)); }

        // A switch kept as a whole integer field, written as its value.
        template <typename TField>
        void Switch (const char* name, const TField& field) { Int (name, field); }

        // A bool, always written as 1 or 0.
        void Bool (const char* name, const bool& field) { SetInt (m_element, name, field ? 1 : 0); }

        // A flag bit of a flag byte, always written as 1 or 0.
        void Flag (const char* name, const std::uint8_t& bits, std::uint8_t bit) { SetInt (m_element, name, (bits & bit) != 0 ? 1 : 0); }

        // A flag bit of a flag byte, written as 1 only when on.
        void FlagIfOn (const char* name, const std::uint8_t& bits, std::uint8_t bit) { SetFlagIfOn (m_element, name, (bits & bit) != 0); }

        // A text attribute, always written.
        void String (const char* name, const juce::String& field) { m_element.setAttribute (name, field); }

    private:
        juce::XmlElement& m_element;
    };

    // Reads a record's fields through the same field list as CFieldWriter;
    // integers by atoi rules truncated to the field's width, flags by the
    // bool rules, a missing attribute as the reader's TMissing says.
    class CFieldReader
    {
    public:
        CFieldReader (const juce::XmlElement& element, TMissing missing) : m_element (element), m_missing (missing) {}

        // An integer attribute.
        template <typename TField>
        void Int (const char* name, TField& field)
        {
            if (! ReadInto (m_element, name, field) && m_missing == TMissing::ZERO)
                field = 0;
        }

        // An integer attribute the writer may skip (read as any integer).
        template <typename TField>
        void IntUnless (const char* name, TField& field, int) { Int (name, field); }

        // An integer attribute the writer skips when 0.
        template <typename TField>
        void IntIfNonZero (const char* name, TField& field) { Int (name, field); }

        // A byte the writer stores unsigned, truncated back to the field.
        template <typename TField>
        void UnsignedByte (const char* name, TField& field) { Int (name, field); }

        // A bool by the bool rules.
        void Bool (const char* name, bool& field)
        {
            if (Has (m_element, name))
                field = GetBool (m_element, name, false);
            else if (m_missing == TMissing::ZERO)
                field = false;
        }

        // A switch kept as a whole integer field: 1 or 0 by the bool rules.
        template <typename TField>
        void Switch (const char* name, TField& field)
        {
            if (Has (m_element, name))
                field = GetBool (m_element, name, false) ? 1 : 0;
            else if (m_missing == TMissing::ZERO)
                field = 0;
        }

        // A flag bit of a flag byte.
        void Flag (const char* name, std::uint8_t& bits, std::uint8_t bit)
        {
            const bool current = m_missing == TMissing::KEEP && (bits & bit) != 0;
            SetBits (bits, bit, GetBool (m_element, name, current));
        }

        // A flag bit the writer writes only when on.
        void FlagIfOn (const char* name, std::uint8_t& bits, std::uint8_t bit) { Flag (name, bits, bit); }

        // A text attribute.
        void String (const char* name, juce::String& field)
        {
            if (Has (m_element, name))
                field = m_element.getStringAttribute (name);
            else if (m_missing == TMissing::ZERO)
                field = {};
        }

    private:
        const juce::XmlElement& m_element;
        TMissing m_missing;
    };

    // The first child whose name matches without regard to case; null when none.
    static const juce::XmlElement* FindChild (const juce::XmlElement& element, const juce::String& name);

    // Whether an element's name matches without regard to case.
    static bool HasName (const juce::XmlElement& element, const juce::String& name);
};
