#include "audio/CPluginParameter.h"

// A parameter at the index, answering with the chosen text.
CPluginParameter::CPluginParameter (int index, Text text) : m_index (index), m_text (text)
{
}

// The index as text: hosts and saved graphs tell parameters apart by it.
juce::String CPluginParameter::getParameterID() const
{
    return juce::String (m_index);
}

// Always 0: the parameter drives nothing.
float CPluginParameter::getValue() const
{
    return 0.0f;
}

// Ignored: the parameter drives nothing.
void CPluginParameter::setValue (float)
{
}

// 0, the only value it has.
float CPluginParameter::getDefaultValue() const
{
    return 0.0f;
}

// No name.
juce::String CPluginParameter::getName (int) const
{
    return {};
}

// No unit.
juce::String CPluginParameter::getLabel() const
{
    return {};
}

// Empty, or the value with two decimals.
juce::String CPluginParameter::getText (float value, int) const
{
    if (m_text == Text::twoDecimals)
        return juce::String (value, 2);
    return {};
}

// Every text reads as 0.
float CPluginParameter::getValueForText (const juce::String&) const
{
    return 0.0f;
}
