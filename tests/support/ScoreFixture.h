#pragma once

#include "model/score/CLine.h"

class CScore;

namespace ScoreFixture
{
    // Gives an empty score its structure: numTracks tracks (numbered, with
    // uniqueIds), numBars measures of 4/4 with a track-bar per track, systems
    // of barsPerSystem measures (one staff per track) and pages of
    // systemsPerPage systems, all linked to the score and numbered.
    void Build (CScore& score, int numTracks, int numBars, int barsPerSystem, int systemsPerPage);

    // The measures relinked, every system's name column and widths and
    // every page's systems laid out.
    void LayOut (CScore& score);

    // Build, then the measures relinked, every system's name column and
    // widths and every page's systems laid out, as a drawing test needs.
    void BuildLaidOut (CScore& score, int numTracks, int numBars, int barsPerSystem, int systemsPerPage);

    // Build of one track of empty measures on systems of the given width
    // (score units, at page scale 100), the score relinked: as a damaged
    // file or a far MIDI event leaves a score before it is re-flowed.
    void BuildEmptyOnWidth (CScore& score, int numBars, int barsPerSystem, int systemsPerPage, int systemWidth);

    // A system of the score with count staves, not yet in the score's list.
    CLine MakeLine (CScore* score, int count);
}
