#pragma once

// A stand-in for the score document in tests of measures and track-bars: it
// holds measures and tracks and answers the score look-ups (gScoreLinks)
// while it lives, then puts back the program's. Use its Score() as the records' score pointer.

#include "model/items/CArray.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/ScoreLinks.h"

class CFakeScore
{
public:
    // Installs the look-ups.
    CFakeScore();
    // Puts back the look-ups installed before.
    ~CFakeScore();
    CFakeScore (const CFakeScore&) = delete;
    CFakeScore& operator= (const CFakeScore&) = delete;

    // The pointer measures and tracks keep as their score.
    CScore* Score() { return reinterpret_cast<CScore*> (this); }

    // Appends measures (Init, numbered) and tracks (Initialize) with one
    // initialised track-bar per measure each.
    void Build (int numBars, int numTracks);

    CArray<CBar> m_bars;
    CArray<CTrack> m_tracks;
    int m_jumpLinks = 0;   // how often the jump linking ran

private:
    TScoreLinks m_savedLinks;
};
