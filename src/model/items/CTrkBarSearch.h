#pragma once

// Searches of a track-bar's items by clock and slot, and the length of a
// tie chain across measures.
//
// Slots 0-1023 across the measure's note area; clocks 480 per quarter.
// Filters are TItemSV pairs (-1 halves match any, except where said).

#include "model/items/TItemSV.h"

struct CBarItem;
struct CTrkBar;

// The track-bar in which the last search across measures that says so
// found its item (the spanner searches); a failed search leaves it
// unchanged. Null at start-up.
extern CTrkBar* gFoundTrkBar;

// Brings gFoundTrkBar back to null.
void ResetTrkBarSearchGlobals();

class CTrkBarSearch
{
public:
    // The head index that stands for any head part.
    static constexpr int ANY_HEAD = -32767;

    explicit CTrkBarSearch (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // The first item of the filter of a type (0 any) at a clock.
    CBarItem* FindItemAtClock (TItemSV filter, int type, int clock);
    // The first note or rest of exactly the filter's staff (-1 is no
    // wildcard there) and voice, of a grace state, at a clock.
    CBarItem* FindHeadAtClock (TItemSV filter, int clock, bool grace);
    // The first item of the filter (type 0 any) whose slot lies in
    // [slot - tolerance / 2, slot + 3 × tolerance / 2].
    CBarItem* FindItemNearSlot (TItemSV filter, int slot, int tolerance, int type);
    // The first note or rest (notes only when asked) of exactly the filter's
    // staff and of its voice whose slot lies in [slot - tolerance / 2,
    // slot + 2 × tolerance]; a note drawn right of its slot is tried again
    // one music-font size further right (nothing further while the
    // measure's note area has no width).
    CBarItem* FindHeadAtSlot (TItemSV filter, int slot, int tolerance, bool notesOnly);
    // The note or rest (notes only when asked) nearest to a slot; the first
    // of equally near ones.
    CBarItem* FindNearestHead (TItemSV filter, int slot, bool notesOnly);
    // Clocks from a head part's start to the end of the last note of its
    // tie chain, following the tie bits through the next measures; the
    // note's value (or, usePerformed, the part's performed length) ends a
    // head. The chain ends at a part without its tie-out bit, at a measure
    // without the next note, or at the score's last measure.
    int GetTiedEndClock (CBarItem& note, int headIndex, bool usePerformed);

    // Whether a note is drawn right of its slot (shifted right, or its first
    // head right of a stem that does not point up).
    static bool IsDrawnRight (const CBarItem& item);
    // One music-font size of the track's staff in note-area positions
    // (1024ths of the measure's note area); 0 while the area has no width.
    int GetRightShift() const;

private:
    CTrkBar& m_trkBar;
};
