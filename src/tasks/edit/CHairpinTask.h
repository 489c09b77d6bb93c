#pragma once

// "Edit Hairpin" (13065, a hairpin's double-click): the hairpin dialog
// edits a byte copy of the context's current hairpin (its seven values
// filled by CHairpin::InterpolateValues, the one ramp of the program); Done
// writes the copy back and, with "Change all of this type", gives every
// other hairpin of the same direction in the track (gHairpinChangeInTrack)
// or the score (gHairpinChangeInScore) the font, mute, play type and
// controller, and the seven values with gHairpinChangeValues. The channel,
// the dynamics, the text, the double shape, "On all voices" and the
// positions stay.

#include "items/CHairpin.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/TItemVoiceSound.h"

// The dialog's "Change all of this type" choices; every build of the dialog
// sets them to off, off and on. Apart from the dynamic dialog's.
extern bool gHairpinChangeInTrack;
extern bool gHairpinChangeInScore;
extern bool gHairpinChangeValues;

class CHairpinTask : public CCruise
{
public:
    // The copy taken and the voice's sound read, then the dialog; false
    // cancels (no dialog, Cancel, or a current item that is not a hairpin).
    bool PrepareTask() override;
    // The copy written back, then the change-all.
    void DoIt() override;

    CHairpin m_hairpin {};              // the copy the dialog edits
    TItemVoiceSound m_sound;            // the voice's sound, for the lists
    CHairpin* m_pHairpin = nullptr;     // the hairpin in the score

private:
    void ChangeAll (int oldType);
};

// The three change-all choices back to off, off and on.
void ResetHairpinChangeFlags();
