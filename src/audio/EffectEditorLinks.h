#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class CEQProcessor;
class CReverbProcessor;

// The editors of the built-in equalizer and reverb live with the windows
// above this layer; start-up installs their makers here. Without a maker a
// processor offers no editor of its own (the host shows a generic one).
struct TEffectEditorLinks
{
    std::function<juce::AudioProcessorEditor* (CEQProcessor&)> makeEQEditor;
    std::function<juce::AudioProcessorEditor* (CReverbProcessor&)> makeReverbEditor;
};

extern TEffectEditorLinks gEffectEditorLinks;
