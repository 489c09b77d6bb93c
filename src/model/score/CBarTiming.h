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

#include "model/score/CBeatChartCache.h"

#include <cstdint>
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
    // CBar::BuildBeatChart). With the score's chart cache on, the track-bars
    // that the measure's last build left as they are give their clocks and
    // room from it and are not arranged again on the same chart; the chart
    // and every item come out as a build over every track-bar makes them.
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
    using TMeasureParts = CBeatChartCache::TMeasure;
    using TTrackPart = CBeatChartCache::TTrackPart;

    // The measure's kept parts when the score keeps them, readied for this
    // build (parts of other settings or another track count dropped); null
    // when every track-bar is to be walked.
    TMeasureParts* GetKeptParts();
    // The digest of the settings the clock pass, the measuring and the
    // arrangement read besides the track-bars and the chart.
    std::uint64_t DigestSettings() const;
    // Puts the clock of every note and rest (a guitar frame's clock only in
    // a track-bar without notes or rests) into the slot table; firstClock
    // takes the first of them. Answers whether a guitar frame gave a clock.
    // With parts, a settled track-bar gives its kept clocks, the others are
    // walked and their clocks kept.
    bool CollectSlotClocks (std::vector<TSlotEntry>& table, int& firstClock, TMeasureParts* parts);
    // Runs a track-bar's clock pass and walks its clocks into the table (and
    // into its part, with the pass's end and whether it changed nothing);
    // frameFlag takes the value its guitar frames leave.
    static void CollectTrackClocks (CTrkBar& trkBar, std::vector<TSlotEntry>& table, int& firstClock, bool& frameFlag,
                                    TTrackPart* part);
    // Gives beats the content leaves empty slots of their own (or a whole
    // even bar of slots to a measure without clocks).
    void AddBeatSlots (std::vector<TSlotEntry>& table, bool frameFlag, int pulse, int beatClocks);
    // Lets the track-bars of shown staves that are not tablature state the
    // room they need at each slot. With parts, a settled track-bar measured
    // against the same slot clocks gives its kept room; the others are
    // measured on their own and their room kept.
    void MeasureTrackRoom (std::vector<TSlotEntry>& table, TMeasureParts* parts, bool sameClocks);
    // Measures one track-bar on a table of the slot clocks into its part's
    // room; own is the working table, reused from one track-bar to the next.
    static void MeasureTrackPart (CTrkBar& trkBar, const std::vector<TSlotEntry>& table, TTrackPart& part,
                                  std::vector<TSlotEntry>& own);
    // Raises the table by a track-bar's kept room, as its measuring would.
    static void MergeTrackRoom (std::vector<TSlotEntry>& table, const TTrackPart& part);
    // Fills slots nobody measured with defaults and answers the chart's
    // total width with the end-of-bar space folded into the last slot.
    int SumSlotWidths (std::vector<TSlotEntry>& table, int firstClock);
    // Moves every track-bar's items onto the new chart and keeps the first
    // slot's position. With parts and a chart that came out the same, a
    // settled track-bar whose arrangement reads nothing beyond it and the
    // chart is left where it is.
    void ArrangeTrackItems (TMeasureParts* parts, bool sameChart);
    // Puts the chart record and the measure's meter and content length, which
    // it lays clocks out for, into bytes (over what they held).
    void WriteChartBytes (std::vector<std::uint8_t>& bytes) const;
    // Whether kept bytes are those WriteChartBytes would write now.
    bool ChartBytesEqual (const std::vector<std::uint8_t>& kept) const;

    CBar& m_bar;
};
