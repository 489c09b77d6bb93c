#include "audio/COutputParameter.h"

// Bound to the processor's value.
COutputParameter::COutputParameter (const juce::String& name, std::atomic<float>& value, float defaultValue,
                                    std::function<void()> onChange)
    : m_name (name), m_value (value), m_default (defaultValue), m_onChange (std::move (onChange))
{
}

// The name is the identifier.
juce::String COutputParameter::getParameterID() const
{
    return m_name;
}

// The processor's value.
float COutputParameter::getValue() const
{
    return m_value.load();
}

// Into the processor, which then derives what depends on it.
void COutputParameter::setValue (float newValue)
{
    m_value = newValue;

    if (m_onChange)
        m_onChange();
}

// The processor's own start value.
float COutputParameter::getDefaultValue() const
{
    return m_default;
}

// "Gain" or "Pan", cut to the length asked.
juce::String COutputParameter::getName (int maximumStringLength) const
{
    return m_name.substring (0, maximumStringLength);
}

// No unit.
juce::String COutputParameter::getLabel() const
{
    return {};
}

// The value as the framework writes a float.
juce::String COutputParameter::getText (float value, int maximumStringLength) const
{
    return juce::String (value).substring (0, maximumStringLength);
}

// A number read from the text.
float COutputParameter::getValueForText (const juce::String& text) const
{
    return text.getFloatValue();
}
