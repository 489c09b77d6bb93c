#pragma once

// Removes the selection or parts of the selected notes: "Cut Items" (8464,
// after the selection was copied into the clipboard block) and "Clear
// Items" (8467) delete the selected items; "Delete" removes the marks of
// the selected notes and rests (9536), their beams (9537) or the heads
// that repeat another head of their note (9538). The gaps the deleted
// notes leave are filled with rests; selected page items leave the
// score's page-item list. The parameter -1 keeps the selection.

#include "tasks/core/CCruise.h"

class CDeleteTask : public CCruise
{
public:
    static constexpr int CMD_CUT = 8464;
    static constexpr int CMD_CLEAR = 8467;
    static constexpr int CMD_MARKS = 9536;
    static constexpr int CMD_BEAMS = 9537;
    static constexpr int CMD_DUPLICATES = 9538;

    // The base snapshot widened by a track and a bar on every side, and
    // the page items when a selected one will go.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;
    // The walk, then the page items and the bars' timing.
    void DoIt() override;
    // One selected item by the command.
    void DoItem() override;
    // Bar-level items, then the track-bar's repairs and respacing.
    void EndPass() override;

    bool m_bNotesDeleted = false;
    bool m_bRestsDeleted = false;
    bool m_bRecalcAfter = false;

private:
    // Removes the heads of a note that repeat another head's pitch and
    // offset time; answers the note where it now lies.
    void RemoveDuplicateHeads (CBarItem& item);
    // The items linked to a note, in any track-bar, before it goes.
    void WorkOnLinkedItems (CBarItem& note);
    // The other ties of a rhythmic tie's clock, slot and voice.
    void DeleteRhythmicTiesBeside (const CBarItem& tie);
    // Whether a selected page item is still in the score.
    bool HasSelectedPageItem() const;
};
