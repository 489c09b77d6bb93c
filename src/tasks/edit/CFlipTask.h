#pragma once

// "Flip Direction": "Direction" (9600) flips the stems of the selected
// notes and the selected ties, slurs and other curved items; "Articulations"
// (9604) moves the selected notes' marks to the other side; "Stem Up"
// (9616) and "Stem Down" (9617) force the stems; "Normalize" (9621) gives
// each note the stem its heads call for. A beam over a flipped note is
// mirrored around the note, ties follow their notes. On a part score a
// shadow task on the main score records the same track-bars, so the flip
// can be undone from the full score too.

#include "tasks/core/CCruise.h"

#include <cstdint>

// Set while the flip walks a track-bar.
extern std::uint8_t gFlipInProgress;

// gFlipInProgress back to 0.
void ResetFlipTaskGlobals();

struct CRawNote;

class CFlipTask : public CCruise
{
public:
    // The most slurs collected over one turned note.
    static constexpr std::size_t MAX_ATTACHED = 1204;
    static constexpr int CMD_DIRECTION = 9600;
    static constexpr int CMD_ARTICULATIONS = 9604;
    static constexpr int CMD_STEM_UP = 9616;
    static constexpr int CMD_STEM_DOWN = 9617;
    static constexpr int CMD_NORMALIZE = 9621;

    // Begins as the base; on a part score also the shadow on the main score.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // Saves as the base and, with a shadow, the main score's same track-bar.
    bool SaveTrkBar (int track, int bar) override;
    using CScoreTask::SaveTrkBar;
    // The walk of one track-bar with gFlipInProgress set.
    void CruiseTrkBar() override;
    // Marks a note for its stem, flips marks or another item.
    void DoItem() override;
    // The stems of the marked notes, their beams and ties.
    void EndPass() override;

    // The stem direction a command gives a note (up true).
    bool WantsStemUp (const CRawNote& note) const;

    std::int32_t m_slurSpan = 0;      // bar span of the last flipped slur
    bool m_bCollisions = false;       // an item was flipped
    bool m_bStems = false;            // a note waits for its stem
};
