#pragma once

// Smaller editing services of one track-bar for the edit tasks, the
// re-barring and the part alterations: whether a voice's time is free, the
// first gap of a voice, the clock span of a spanner across measures, the
// part-alteration id of an item, and two number helpers of the notation.
//
// Clocks 480 per quarter; slots 0-1023 across the measure's note area.

#include "model/items/TItemSV.h"

#include <vector>

struct CBarItem;
struct CTrkBar;

// (a + b/2 - 1) rounded down to a multiple of b (b above 0).
int RoundToMultiple (int a, int b);

// The pitch that splits a chord between two staves: with the pitches in
// descending order, one above the first pitch that lies more than 12 below
// the one before it, or (from the fourth on) 5 or more below it; otherwise
// the fallback.
int FindSplitPitch (std::vector<int> pitches, int fallback);

// The start and end of a spanner in clocks from its own measure's start.
struct TSpanClocks
{
    int start = 0;
    int end = 0;
};

class CTrkBarEditing
{
public:
    // The most part-alteration ids (1-15) an item type has in a track-bar.
    static constexpr int MAX_ALTER_ID = 15;

    explicit CTrkBarEditing (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Whether length clocks from clock are free for a note in the filter's
    // voice: a note starting at clock decides (free exactly when it ends at
    // clock + length); one that overlaps the span from elsewhere takes it.
    bool IsSpanFree (TItemSV sv, int clock, int length);
    // The first place where the filter's notes and rests leave a gap or
    // overlap: true with the clock of the gap (or of the head before an
    // overlap); otherwise the clock the heads reach, and whether that lies
    // before the end of the measure.
    bool FindFirstGap (TItemSV sv, int& clock);
    // The clocks of a spanner's ends, from the heads at its start and end
    // slots, or from the slots on the measures' lengths where no head lies.
    TSpanClocks GetSpanClocks (CBarItem& item);
    // The item's part-alteration id, or the lowest id 1-15 that no other
    // live item of its type code (any type for code 0) carries, stored in
    // the item; -1 when all 15 are taken.
    int AssignAlterId (CBarItem& item);

private:
    // The clock where a head ends.
    static int EndClockOf (const CBarItem& head);
    // Where a spanner lies: start and end slot, measures to its end, and
    // whether it is tied to its start head.
    struct TSpanSlots
    {
        int slot = 0;
        int endSlot = 0;
        int span = 0;
        bool tieType = false;
    };
    // Walks one measure of a spanner's span; true when the span is settled.
    bool WalkSpanMeasure (CTrkBar& trkBar, const TSpanSlots& item, int measure, int sum, TSpanClocks& span);

    CTrkBar& m_trkBar;
};
