#pragma once

// "Add Interval": every selected note gains a head a diatonic interval
// above ("9th Above" 9504 .. "2nd Above" 9511) or below ("2nd Below" 9520
// .. "9th Below" 9527) a reference head, spelled as the key in effect
// spells that staff position. The reference is the highest selected head
// going up, the lowest going down, the top head when none is selected.
// Pitches outside the MIDI range keep their pitch class: below 0 they fold
// into 0-11, from 128 up into 116-127.

#include "tasks/core/CCruise.h"

struct CRawNote;

class CAddIntervalTask : public CCruise
{
public:
    static constexpr int FIRST_ABOVE = 9504;    // "9th Above"
    static constexpr int LAST_ABOVE = 9511;     // "2nd Above"
    static constexpr int FIRST_BELOW = 9520;    // "2nd Below"
    static constexpr int LAST_BELOW = 9527;     // "9th Below"

    void DoItem() override;
    void EndPass() override;
    // Gives the note its new head(s); answers where the note now lies in
    // its buffer. A buffer that cannot grow throws the memory error.
    virtual CRawNote* AddInterval (CRawNote& note);

    // Staff steps of a command: positive up, negative down, 0 for others.
    static int IntervalSteps (int command);

    bool m_bChanged = false;    // a note of the current pass changed

private:
    // The slurs passing over the note and everything hanging on it (at
    // most TAttachedItems::CAPACITY) are saved with their track-bars,
    // queued for repaint and marked for re-layout: the new heads may move
    // them.
    void MarkAttachedForLayout (CRawNote& note);
};
