#include "files/XmlListAttributes.h"

#include "render/TextHelpers.h"

namespace
{
    // The number of flags in a flag list.
    constexpr int FLAG_COUNT = 8;

    // Joins the values with commas and sets the attribute when there is any text.
    template <typename T>
    void SetList (juce::XmlElement& element, const juce::String& name, const T* values, int count)
    {
        if (values == nullptr || count <= 0)
            return;

        juce::String text;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                text << ",";
            text << static_cast<int> (values[i]);
        }

        element.setAttribute (name, text);
    }

    // Reads up to count leading numbers of the comma-separated fields of a text.
    template <typename T>
    void GetList (const juce::String& attributeText, T* values, int count)
    {
        if (values == nullptr || count <= 0)
            return;

        for (int i = 0; i < count; ++i)
            values[i] = 0;

        juce::String text (attributeText);
        for (int i = 0; i < count && text.isNotEmpty(); ++i)
        {
            const int comma = text.indexOfChar (',');
            values[i] = static_cast<T> (ReadLeadingInt (comma < 0 ? text : text.substring (0, comma)));
            text = comma < 0 ? juce::String() : text.substring (comma + 1);
        }
    }
}

// Writes int32 values as a list.
void SetIntListAttribute (juce::XmlElement& element, const juce::String& name, const std::int32_t* values, int count)
{
    SetList (element, name, values, count);
}

// Writes int16 values as a list.
void SetShortListAttribute (juce::XmlElement& element, const juce::String& name, const std::int16_t* values,
                            int count)
{
    SetList (element, name, values, count);
}

// Writes bytes as unsigned numbers.
void SetByteListAttribute (juce::XmlElement& element, const juce::String& name, const std::uint8_t* values,
                           int count)
{
    SetList (element, name, values, count);
}

// Writes eight flags as 0 and 1.
void SetBoolListAttribute (juce::XmlElement& element, const juce::String& name, const bool values[8])
{
    int numbers[FLAG_COUNT];
    for (int i = 0; i < FLAG_COUNT; ++i)
        numbers[i] = values[i] ? 1 : 0;
    SetList (element, name, numbers, FLAG_COUNT);
}

// Reads int32 values, with the old "Values" spelling for "values".
void GetIntListAttribute (const juce::XmlElement& element, const juce::String& name, std::int32_t* values, int count)
{
    auto text = element.getStringAttribute (name);
    if (text.isEmpty() && name == "values")
        text = element.getStringAttribute ("Values");
    GetList (text, values, count);
}

// Reads int16 values.
void GetShortListAttribute (const juce::XmlElement& element, const juce::String& name, std::int16_t* values,
                            int count)
{
    GetList (element.getStringAttribute (name), values, count);
}

// Reads bytes.
void GetByteListAttribute (const juce::XmlElement& element, const juce::String& name, std::uint8_t* values,
                           int count)
{
    GetList (element.getStringAttribute (name), values, count);
}

// Reads eight flags.
void GetBoolListAttribute (const juce::XmlElement& element, const juce::String& name, bool values[8])
{
    int numbers[FLAG_COUNT];
    GetList (element.getStringAttribute (name), numbers, FLAG_COUNT);
    for (int i = 0; i < FLAG_COUNT; ++i)
        values[i] = numbers[i] != 0;
}
