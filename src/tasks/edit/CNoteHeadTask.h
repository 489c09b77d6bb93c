#pragma once

// "Set Note Head": the notehead box of the tool panel (13615, the chosen
// entry's index as parameter) gives the selected heads a head shape, hides
// them ("Invisible Head") or, from index 18 on, shows a fret number on a
// tablature track and sets the pitch to match; the notes tool box's slash
// buttons put the notes into rhythmic slash (13616) or chord slash (13617)
// notation. On a drum track a head shape also picks the drum-map sound
// written with that shape at the head's position.

#include "tasks/core/CCruise.h"

struct CRawNote;

class CNoteHeadTask : public CCruise
{
public:
    static constexpr int CMD_HEAD = 13615;
    static constexpr int CMD_RHYTHMIC_SLASH = 13616;
    static constexpr int CMD_CHORD_SLASH = 13617;

    // Box indexes: "Standard Head" 0, "Invisible Head" 1, ... "Ti" 17; from
    // FIRST_FRET_INDEX on, fret (index - FIRST_FRET_INDEX).
    static constexpr int INVISIBLE_INDEX = 1;
    static constexpr int FIRST_FRET_INDEX = 18;
    static constexpr int MAX_FRET = 26;
    // Head types: the slashes, and the first fret number.
    static constexpr int RHYTHMIC_HEAD = 2;
    static constexpr int CHORD_SLASH_HEAD = 3;
    static constexpr int FIRST_FRET_HEAD = 32;

    // The box's names, index 0 to 17.
    static const char* const kHeadNames[FIRST_FRET_INDEX];

    // Changes the heads of a selected note.
    void DoItem() override;
    // The slash notation of the track-bar repaired.
    void EndPass() override;

private:
    // One selected head takes the box's entry.
    void SetHead (CRawNote& note, int n);
};
