#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// One working parameter of a built-in processor: a named value 0-1 held by
// the processor, read and written through the framework's parameter object;
// a change calls the processor back (the output processor's gain law).
class COutputParameter : public juce::AudioPluginInstance::HostedParameter
{
public:
    COutputParameter (const juce::String& name, std::atomic<float>& value, float defaultValue,
                      std::function<void()> onChange);

    juce::String getParameterID() const override;
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    juce::String m_name;
    std::atomic<float>& m_value;
    float m_default;
    std::function<void()> m_onChange;
};
