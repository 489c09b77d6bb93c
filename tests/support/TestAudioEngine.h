#pragma once

// The common start of the engine tests: program globals reset, the data
// folders in a new temporary folder, the program's names, the fake audio
// system in place, a new engine (gAudioEngine) and, when asked, its first
// score graph. The fake system must outlive the engine: tests reset the
// program globals before it goes.

#include "support/FakeAudioSystem.h"

#include <juce_core/juce_core.h>

namespace TestAudioEngine
{
    // Answers the temporary folder; the engine is gAudioEngine.
    juce::File Start (FakeAudioSystem& system, const char* folderName, bool withScoreGraph);
}
