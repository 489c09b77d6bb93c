#pragma once

#include "synth/MSynModuleGs.h"

#include <juce_core/juce_core.h>

// The GM Player's synthesizer: the GS sound module with its sixteen channel
// parts on one port, playing the General MIDI bank "GM Sounds" of the
// shared "Resources" folder. Without a readable bank it plays silence.
class CGMCore : public MSynModuleGs
{
public:
    // Switches the program-wide bank fall-back off, builds the parts and
    // voices, resets, then reads the bank.
    CGMCore();
    ~CGMCore() override;

    // "<shared data>/Resources/GM Sounds", with the platform's separators.
    static juce::File GetBankFile();

    // What reading the bank answered (0 read; -1 no reader).
    int GetBankResult() const { return m_bankResult; }

private:
    int m_bankResult = -1;
};
