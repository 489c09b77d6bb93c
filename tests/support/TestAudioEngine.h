#pragma once

// The common start of the engine tests: program globals reset, the data
// folders in a new temporary folder, the program's names, the fake audio
// system in place, a new engine (gAudioEngine) and, when asked, its first
// score graph. The fake system must outlive the engine: tests reset the
// program globals before it goes.

#include "support/FakeAudioSystem.h"

#include <juce_core/juce_core.h>

namespace juce
{
    class PluginDescription;
}

namespace TestAudioEngine
{
    // Answers the temporary folder; the engine is gAudioEngine.
    juce::File Start (FakeAudioSystem& system, const char* folderName, bool withScoreGraph);

    // The engine's plug-in list holds the two in-tree instruments, the
    // VST 2 test player and the VST 3 test synth, and nothing else; answers
    // the player's index in the list (its plug-in port is the first
    // plug-in port plus that index), or -1 (with a test failure) when a
    // file does not hold exactly one plug-in.
    int ListTestInstruments();

    // The VST 3 test synth's description, read from its bundle as a scan
    // reads it (no engine needed); false, with a test failure, when the
    // bundle does not hold exactly one plug-in.
    bool ReadTestSynth (juce::PluginDescription& description);
}
