#pragma once

// "Extend Slur" (9490): the slur of the selected slur moves its end to the
// next note of its voice, in this measure or a later one; a selected note
// gets a new slur ("Add Slur") that is then selected. Every track-bar from
// the slur's measure to the new end note's is saved before anything
// changes, so one Undo gives back both end marks; without an end note or a
// following note nothing is changed and nothing is filed.

#include "model/score/CScoreTask.h"

struct CBarItem;
struct CTrkBar;
struct TScoreContext;

class CExtendSlurTask : public CScoreTask
{
public:
    // The slur and the track-bar that holds it.
    CExtendSlurTask (CBarItem& slur, CTrkBar& trkBar);

    // The look-ups first; then the track-bars saved and the end moved.
    void DoIt() override;

    // Whether the end was moved.
    bool Extended() const { return m_bExtended; }

private:
    CBarItem& m_slur;
    CTrkBar& m_trkBar;
    bool m_bExtended = false;
};

// The command on the first selected item of gScore: a slur is extended, a
// note slurred to its next note. False when the item is neither or nothing
// was filed.
bool ExtendSlur (TScoreContext& context, CBarItem& item);
