#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A parameter of a built-in processor that does nothing: no name, value 0
// whatever is set, and a text that is either empty or the value with two
// decimals. Built-in processors whose parameters carry nothing report them
// this way, by index, as parameter objects.
class CPluginParameter : public juce::AudioPluginInstance::HostedParameter
{
public:
    enum class Text
    {
        empty,          // no text
        twoDecimals     // the value as "0.00"
    };

    CPluginParameter (int index, Text text);

    juce::String getParameterID() const override;
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    int m_index;
    Text m_text;
};
