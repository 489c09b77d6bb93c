#pragma once

// What hangs on one note's heads, kept in step with the note: the items
// collected for a note (beams, slurs, bends, tuplets, ties, glissandi,
// slides, dynamics, lyrics, pedals), the linked items moved or deleted with
// a head or carried to a new slot, and the placement of the ties that start
// on the note. The note's record keeps only link bits; CNote forwards its
// members of this kind here, so callers go on asking the note.
//
// Works on the note it is given for as long as it lives; make one where it
// is needed: CNoteAttachments (note).AlignTies (-1, true).

#include "notation/NoteLinks.h"

struct CNote;

class CNoteAttachments
{
public:
    explicit CNoteAttachments (CNote& note) noexcept : m_note (note) {}

    // See CNote::CollectAttachedItems.
    void CollectAttachedItems (TAttachedItems& list, int part);
    // See CNote::GetAffectedBars.
    void GetAffectedBars (int& first, int& last);
    // See CNote::FlagAttachedItems.
    void FlagAttachedItems();

    // See CNote::ShiftHeadPosLinked.
    void ShiftHeadPosLinked (int n, int steps, int oldPitch);
    // See CNote::DeleteHeadLinks.
    void DeleteHeadLinks (int n);
    // See CNote::SortGlissPositions.
    void SortGlissPositions (TNoteLink link);
    // The ties, glissandi and slides of every head and the note's unselected
    // lyrics take the new slot (before the note itself moves there).
    void MoveLinksToSlot (int slot);

    // See CNote::AlignTies.
    void AlignTies (int track, bool setDirection);
    // See CNote::RelinkTies.
    void RelinkTies();

private:
    CNote& m_note;
};
