#pragma once

// What the recalculation of the measures carries from one measure into the
// next for each track (the clef of each staff row, the key and whether the
// music is atonal), kept for one measure so that a measure appended at the
// end is recalculated from there instead of from the score's start
// (CScore::RecalcAppendedBar), and the courtesy room the systems' widths
// are shared out by, kept per measure for the same reason.

#include <vector>

struct TBarCarry
{
    // One track's state: clef codes of the staff rows (0-2 the staves; 3 and
    // 5 the first row's again), the key code and the atonal switch.
    struct TTrack
    {
        int clefs[8] = {};
        int key = 0;
        bool atonal = false;
    };

    int bar = -1;               // the measure these states lead into; -1 none kept
    std::vector<TTrack> tracks; // one per track, in track order
    // The courtesy room (CBar::GetCourtesyWidth) of each measure as the last
    // recalculation of the last measures reckoned it, -1 where not: the
    // measures before those are not reckoned again. Emptied by RecalcBars.
    std::vector<int> courtesyWidths;
};
