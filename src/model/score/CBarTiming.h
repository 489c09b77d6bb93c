#pragma once

// The timing of one measure: its content length from the notes of every
// track, the beat chart built from their clocks, and the conversions between
// clocks and positions (1024ths of the note area) that go through the chart.
// The measure's record keeps the fields (meter, actual length, chart item);
// its geometry (edges, gaps, page x) stays with CBar. CBar forwards its
// timing members here, so callers go on asking the measure.
//
// Works on the measure it is given for as long as it lives; make one where
// it is needed: CBarTiming (bar).BuildBeatChart().

#include <vector>

struct CBar;
struct CTrkBar;
struct CStaff;
struct CTrack;
struct TItemSV;
struct TSlotEntry;

class CBarTiming
{
public:
    explicit CBarTiming (CBar& bar) noexcept : m_bar (bar) {}

    // Recomputes and answers the measure's actualLength from the notes of
    // every track.
    int Recalc();
    // Replaces the beat chart by a new one of n slots (evenly filled with fill).
    bool NewBeatChart (int numSlots, bool fill);
    // The position of a clock on the beat chart.
    int ClockToPos (int clock, bool exact);
    // The clock at a position, snapped to the chart (see CBar::PosToClock).
    int PosToClock (int position);
    // The clock at a position for a track's notes of a staff/voice.
    int ClockOfItem (int track, TItemSV filter, int position);
    // Redoes the marked items of every track's track-bar in the measure.
    void UpdateMarkedItems();
    // Rebuilds the beat chart from the notes and rests of every track (see
    // CBar::BuildBeatChart).
    bool BuildBeatChart();

private:
    // The current track-bar, staff and track a chart build puts back.
    struct TSavedChain
    {
        CTrkBar* trkBar;
        CStaff* staff;
        CTrack* track;
    };

    // The current track-bar, staff and track as they are now.
    static TSavedChain SaveChain();
    // Makes the saved track-bar, staff and track current again.
    static void RestoreChain (const TSavedChain& saved);
    // Puts the clock of every note and rest (a guitar frame's clock only in
    // a track-bar without notes or rests) into the slot table; firstClock
    // takes the first of them. Answers whether a guitar frame gave a clock.
    bool CollectSlotClocks (std::vector<TSlotEntry>& table, int& firstClock);
    // Gives beats the content leaves empty slots of their own (or a whole
    // even bar of slots to a measure without clocks).
    void AddBeatSlots (std::vector<TSlotEntry>& table, bool frameFlag, int pulse, int beatClocks);
    // Lets the track-bars of shown staves that are not tablature state the
    // room they need at each slot.
    void MeasureTrackRoom (std::vector<TSlotEntry>& table);
    // Fills slots nobody measured with defaults and answers the chart's
    // total width with the end-of-bar space folded into the last slot.
    int SumSlotWidths (std::vector<TSlotEntry>& table, int firstClock);
    // Moves every track-bar's items onto the new chart and keeps the first
    // slot's position.
    void ArrangeTrackItems();

    CBar& m_bar;
};
