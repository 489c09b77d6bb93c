#pragma once

// A scenario that exports the current score through the assembled program:
// the set-up's General MIDI bank linked in as the GM Player's "GM Sounds"
// (scores are brought in with the program fixture's ImportFile or
// ImportCopy, MIDI files written with its ExportMidi), and audio exports
// made as the export dialog makes them (the engine's export
// started on the file, Play from Start, Stop when the program has not
// stopped at the end), the written file read back whole in both channels.

#include "support/ProgramFixture.h"

#include <vector>

class ExportScenarioFixture : public ProgramFixture
{
protected:
    // Both channels of a written file and its sample size; empty channels
    // and a rate of 0 when the file cannot be read.
    struct TStereoFile
    {
        std::vector<float> left, right;
        int sampleRate = 0;
        int bitsPerSample = 0;
        // The length in seconds, 0 when nothing was read.
        double Seconds() const { return sampleRate > 0 ? static_cast<double> (left.size()) / sampleRate : 0.0; }
    };

    // A MusicXML document of one part in 4/4 at 120 quarters a minute, one
    // division a quarter, in C with a treble clef: the part and its
    // instrument named, its General MIDI program (1-128) on channel 1, each
    // measure's notes given (the first measure's attributes and tempo
    // written before them, a final barline after the last).
    static juce::String OnePartScore (const juce::String& name, int program, const juce::StringArray& measures);
    // Parts for piano (program 1) in measures of 4/4 at 120 quarters a
    // minute (2 s each): part p (from 1), on channel p, plays a quarter C4
    // at the start of measure p and rests otherwise, so that a file of one
    // part sounds in that measure only.
    static juce::String PianoPartsScore (int parts, int measures);

    // The set-up's bank as "GM Sounds", before a score's GM Players are
    // made; false when the set-up has none.
    static bool LinkTheBank();

    // The current score exported to the file and read back; each step that
    // does not come is a failure of the test.
    TStereoFile Export (const juce::File& file);

    // A stereo sound file read whole (WAV, AIFF and the framework's other
    // basic formats).
    static TStereoFile ReadBack (const juce::File& file);
};
