#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One open score's sound set-up: the framework graph with the ids of its
// two built-in synthesizer nodes and of its audio output node. Made and
// deleted by the engine, which renders the current one.
class CAudioProcessorGraph : public juce::AudioProcessorGraph
{
public:
    static constexpr int PLAY_BLOCK_SIZE = 960;
    static constexpr double DEFAULT_SAMPLE_RATE = 44100.0;

    // Two inputs and outputs, 960-sample blocks at the graph's rate (44100
    // Hz for a new graph), so that processors made before the player
    // prepares it get sensible values.
    CAudioProcessorGraph();
    ~CAudioProcessorGraph() override;

    // Node ids of "GM Player 1" and "GM Player 2"; 0 = not made.
    int m_gmPlayerNode[2] = { 0, 0 };
    // Node id of the audio output node; -1 until one is found or made.
    int m_audioOutputNode = -1;
};
