#pragma once

// Rest filling of a track-bar: the stretches of a measure that no note or
// rest of a voice covers, and the rests that fill each stretch with values
// that follow the meter's beats, dotted values and running tuplets.
//
// Clocks 480 per quarter; value indexes 0 double whole .. 7 sixty-fourth.

#include "model/items/TItemSV.h"

struct CBarItem;
struct CTrkBar;

// What a gap inherits from the head before it.
struct TGapInfo
{
    int valueIndex = 0;     // value of the tuplet unit, or of the head before the gap
    int dots = 0;           // always 0 here
    int tupletActual = 0;   // 0 = no tuplet
    int tupletNormal = 0;
    int groupEnd = 0;       // clock at which the running tuplet group ends
    int unit = 0;           // duration of the head before the gap, clocks
};

class CTrkBarRests
{
public:
    // Gaps of one call, and planned rests of one gap.
    static constexpr int MAX_GAPS = 128;
    static constexpr int MAX_PLANNED_RESTS = 64;
    // fromClock that deletes no rests.
    static constexpr int NO_CLOCK = 32767;

    explicit CTrkBarRests (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Makes a staff/voice rhythmically complete from fromClock: rests after
    // fromClock are made again, gaps are filled (rests before gInsertClock
    // hidden with hideEarlier); with relayout and gaps found, the clocks
    // are recomputed and, with automatic spacing, the measure's beat chart
    // rebuilt. False only when a rest could not be created.
    bool FillRests (TItemSV sv, int fromClock, bool hideEarlier, bool relayout);

    // Finds the gaps of a staff/voice (at most MAX_GAPS) into starts, ends
    // and infos; answers their number. Rests after fromClock (below
    // NO_CLOCK) are first marked deleted, except those of a running tuplet.
    int FindGaps (TItemSV sv, int* starts, int* ends, int fromClock, TGapInfo* infos);

    // Fills the gap [start, end] with rests (at most MAX_PLANNED_RESTS).
    // False when a rest could not be created.
    bool FillGap (TItemSV sv, int start, int end, bool hideEarlier, TGapInfo* info);

    // The walker restricted to live rests of the filter.
    bool GetNextRest (CBarItem*& item, TItemSV sv);

    // The beat unit rests follow: three units of the meter for eighths
    // (and for numerators divisible by 3 over 8 or more), else one.
    int GetBeatUnit() const;

private:
    // One planned rest (defined with the planning).
    struct TPlannedRest;
    // Drops the voice's rests after a clock, except those of a running tuplet.
    void DropRestsAfter (TItemSV sv, int fromClock);
    // The end clock of the tuplet group holding a head.
    static int TupletGroupEnd (int c, double l, int actual, int normal, int barLength);
    // Plans the rests of a gap into plan; their number.
    int PlanRests (int start, int end, TGapInfo& record, TPlannedRest* plan);
    // Makes the planned rests; false when one could not be created.
    bool CreatePlannedRests (TItemSV sv, const TPlannedRest* plan, int planned, bool hideEarlier);

    CTrkBar& m_trkBar;
};
