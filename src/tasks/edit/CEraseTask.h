#pragma once

// "Delete Items" (13318): the eraser pressed on one item. The item is the
// last hit (gHitItem, its head part gHitPart, the hit kind gHitIndex) in
// the current track-bar, or a page item. Clefs and key signatures retime
// the score; a pedal loses the change point hit; a note or rest pressed on
// a mark (gHitArea HIT_AREA_MARK) loses that mark; a note loses the head hit
// (every head for the whole note), a rest its place, and with "Rests" the
// voice is filled again; with "Space" the system is respaced.

#include "tasks/core/CCruise.h"

struct CBarItem;

class CEraseTask : public CCruise
{
public:
    static constexpr int CMD_ERASE_ITEMS = 13318;
    // The hit part that marks only the deleted bit of a note or rest.
    static constexpr int MARK_ONLY_PART = -2;

    void DoIt() override;

private:
    // Takes a page item out of the score's page items; false when the
    // item is none of them.
    bool ErasePageItem (CBarItem& item);
    // Whether the item lies in the current track-bar's buffer.
    bool InTrkBar (const CBarItem& item) const;
    // Saves what erasing the item touches.
    void SaveForItem (CBarItem& item);
    // The item's own removal, by its type; answers whether a note or rest
    // went (the system is respaced then).
    bool RemoveItem (CBarItem& item);
    // A note's head part hit, or every head.
    void RemoveNoteHeads (CBarItem& note);
    // The mark hit on a note or rest (gHitPart its index).
    void RemoveMark (CBarItem& item);
    // A rest of the voice.
    void RemoveRest (CBarItem& rest);
    // The voice of an item filled with rests again ("Rests").
    void FillVoice (const CBarItem& item);
    // A clef or key signature: the previous measure loses its courtesy code.
    void RemoveClefOrKey (CBarItem& item);
    // Beat chart, widths and justification of the task's system.
    void RespaceSystem();
};
