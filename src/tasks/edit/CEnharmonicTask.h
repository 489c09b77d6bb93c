#pragma once

// "Flip Accidental": the selected heads are respelled enharmonically
// ("Enharmonic" 9601: C sharp to D flat and so on; "Sharps to Flats" 9602
// only sharps; "Flats to Sharps" 9603 only flats). Tablature notes keep
// their spelling. The notes tied to selected heads are respelled with them.
// Chord symbols and guitar frames take their next spelling; the guitar
// frame's own command (9605) steps only the root of the selected frames.

#include "tasks/core/CCruise.h"

class CEnharmonicTask : public CCruise
{
public:
    static constexpr int CMD_ENHARMONIC = 9601;
    static constexpr int CMD_SHARPS_TO_FLATS = 9602;
    static constexpr int CMD_FLATS_TO_SHARPS = 9603;
    static constexpr int CMD_FRAME_SPELLING = 9605;     // the guitar frame's menu

    // The tied notes join the selection, then the usual walk.
    void CruiseTracks() override;
    void DoItem() override;
    void EndPass() override;

    bool m_bChanged = false;    // a note of the current pass changed
};
