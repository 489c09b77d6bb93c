#include "model/items/XmlListAttributes.h"

#include "model/items/CXmlAttr.h"

#include <cstring>

namespace
{
    // Joins the values as decimal texts with single commas.
    template <typename T>
    juce::String JoinValues (const T* values, int count)
    {
        juce::String text;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                text << ",";
            text << static_cast<int> (values[i]);
        }
        return text;
    }

    // Sets the joined values as the attribute; nothing for an empty list.
    template <typename T>
    void SetJoined (juce::XmlElement& element, juce::StringRef name, const T* values, int count)
    {
        const juce::String text = JoinValues (values, count);
        if (text.isNotEmpty())
            element.setAttribute (CXmlAttr::Name (name.text.getAddress()), text);
    }

    // Reads the leading decimal number of each comma-separated field into at
    // most count slots, after clearing all of them. Each number is read in
    // place: its digits end at the comma that ends its field.
    template <typename T>
    void SplitValues (const juce::String& attributeText, T* values, int count)
    {
        for (int i = 0; i < count; ++i)
            values[i] = 0;

        juce::CharPointer_UTF8 field = attributeText.getCharPointer();
        for (int i = 0; i < count && ! field.isEmpty(); ++i)
        {
            values[i] = static_cast<T> (CXmlAttr::ParseInt (field));
            const int comma = field.indexOf (static_cast<juce::juce_wchar> (','));
            if (comma < 0)
                break;
            field += comma + 1;
        }
    }
}

// Stores int32 values as one list attribute.
void SetIntListAttribute (juce::XmlElement& element, juce::StringRef name,
                          const std::int32_t* values, int count)
{
    SetJoined (element, name, values, count);
}

// Stores int16 values as one list attribute.
void SetShortListAttribute (juce::XmlElement& element, juce::StringRef name,
                            const std::int16_t* values, int count)
{
    SetJoined (element, name, values, count);
}

// Stores bytes as one list attribute of unsigned numbers.
void SetByteListAttribute (juce::XmlElement& element, juce::StringRef name,
                           const std::uint8_t* values, int count)
{
    SetJoined (element, name, values, count);
}

// Stores eight flags as a list of 0 and 1.
void SetBoolListAttribute (juce::XmlElement& element, juce::StringRef name,
                           const bool values[8])
{
    std::int32_t numbers[8];
    for (int i = 0; i < 8; ++i)
        numbers[i] = values[i] ? 1 : 0;
    element.setAttribute (CXmlAttr::Name (name.text.getAddress()), JoinValues (numbers, 8));
}

// Reads int32 values, trying "Values" for an empty "values".
void GetIntListAttribute (const juce::XmlElement& element, juce::StringRef name,
                          std::int32_t* values, int count)
{
    const juce::String& text = element.getStringAttribute (name);
    if (text.isEmpty() && std::strcmp (name.text.getAddress(), "values") == 0)
        SplitValues (element.getStringAttribute ("Values"), values, count);
    else
        SplitValues (text, values, count);
}

// Reads int16 values, each cut to 16 bits.
void GetShortListAttribute (const juce::XmlElement& element, juce::StringRef name,
                            std::int16_t* values, int count)
{
    SplitValues (element.getStringAttribute (name), values, count);
}

// Reads bytes, each cut to 8 bits.
void GetByteListAttribute (const juce::XmlElement& element, juce::StringRef name,
                           std::uint8_t* values, int count)
{
    SplitValues (element.getStringAttribute (name), values, count);
}

// Reads eight flags.
void GetBoolListAttribute (const juce::XmlElement& element, juce::StringRef name,
                           bool values[8])
{
    std::int32_t numbers[8];
    SplitValues (element.getStringAttribute (name), numbers, 8);
    for (int i = 0; i < 8; ++i)
        values[i] = numbers[i] != 0;
}
