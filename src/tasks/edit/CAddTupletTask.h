#pragma once

// "Tuplet" (9592, ratio asked in the tuplet dialog), "Triplet" (9593, 3:2),
// "Quintuplet" (9594, 5:4), "Sextuplet" (9595, 6:4), "Septuplet" (9596,
// 7:4): the selected notes and rests of each track-bar and voice become a
// tuplet of the ratio. Their common unit is the longest value not above
// their total over the bottom number; the tuplet spans bottom units; the
// playback lengths shrink with "Change playback durations". A tuplet of the
// same span over them is replaced; grace notes stay out. Chords played
// with spread heads are split at the member steps, and played (raw) notes
// are written out as the tuplet's notes. The voice is then beamed again.
//
// A ratio with a number below 1 is refused before anything changes, and a
// pass that collects nothing leaves the edits of the earlier passes
// undoable.

#include "notation/TTupletInfo.h"
#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CRawNote;

// The program's current tuplet description; start values: change playback
// on, unit 0, style 4, top 3, bottom 2.
extern TTupletInfo gTupletInfo;

// The tuplet dialog of the item property dialogs, installed by them: edits
// the description, true on Done. Tests answer it.
struct TTupletDialogLinks
{
    bool (*runTupletDlg) (TTupletInfo& info) = nullptr;
    // Edits a tuplet record; changeAll receives the "Change all tuplets to
    // this style" check box.
    bool (*editTuplet) (CBarItem& tuplet, bool& changeAll) = nullptr;
};

extern TTupletDialogLinks gTupletDialogLinks;

// gTupletInfo and the dialog links back to their start values.
void ResetTupletTaskGlobals();

class CAddTupletTask : public CCruise
{
public:
    static constexpr int CMD_TUPLET = 9592;
    static constexpr int CMD_TRIPLET = 9593;
    static constexpr int CMD_QUINTUPLET = 9594;
    static constexpr int CMD_SEXTUPLET = 9595;
    static constexpr int CMD_SEPTUPLET = 9596;
    static constexpr int MAX_MEMBERS = 128;

    // The ratio: from the dialog (9592) or fixed; false cancels.
    bool PrepareTask() override;
    void DoIt() override;
    void DoItem() override;
    void EndPass() override;

    std::vector<CBarItem*> m_members;   // collected in the current pass
    std::int32_t m_firstBeamClock = -1;

private:
    // Deletes the tuplets of the walked staff and voice that run from the
    // first member's slot to the last one's.
    void DeleteCoveredTuplets();
    // The tuplet over raw (played) notes: every raw member is written out as
    // notes of the unit, one per member-length step of its heads' onsets
    // (SplitByOnset), then the common steps follow with playback lengths of
    // one member each and the heads' offsets kept.
    void MakeRawTuplet();
    // The members that are raw notes (raw) or, when any is a chord, the
    // notes (otherwise) split by onset; rests and other notes copied with
    // their slot taken from their clock. The rebuilt records replace the
    // members where the first one stood, and m_members points at them.
    void RebuildMembers (bool raw, int unitIndex, int memberClocks);
    // The records a note splits into: its heads in onset order, a new note
    // wherever an onset rounds to another multiple of memberClocks from
    // origin. Each note's clock is its rounded onset, its heads' offsets keep
    // them sounding when they did; the first note keeps the marks. asUnit
    // gives the notes the unit's value as written notes.
    std::vector<std::vector<std::uint8_t>> SplitByOnset (const CRawNote& source, int origin, int memberClocks,
                                                         int asUnit) const;
    // The common steps over the collected (or rebuilt) members: numbers,
    // unit, playback lengths, the tuplet item, beaming and the repairs.
    void ApplyRatio (bool raw);
};
