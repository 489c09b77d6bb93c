#pragma once

// A scenario that exports the current score to an audio file through the
// assembled program: the set-up's General MIDI bank linked in as the GM
// Player's "GM Sounds", scores brought in with File > Import, and exports
// made as the export dialog makes them (the engine's export started on
// the file, Play from Start, Stop when the program has not stopped at the
// end), the written file read back whole in both channels.

#include "support/ProgramFixture.h"

#include <vector>

class ExportScenarioFixture : public ProgramFixture
{
protected:
    // Both channels of a written file and its sample size; empty channels
    // when the file cannot be read.
    struct TStereoFile
    {
        std::vector<float> left, right;
        int sampleRate = 0;
        int bitsPerSample = 0;
    };

    // The set-up's bank as "GM Sounds", before a score's GM Players are
    // made; false when the set-up has none.
    static bool LinkTheBank();

    // File > Import of the file, answered in the file chooser; true when the
    // imported score is the current one.
    bool Import (const juce::File& source);

    // The current score exported to the file and read back.
    TStereoFile Export (const juce::File& file);
};
