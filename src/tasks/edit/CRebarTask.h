#pragma once

// "Rebar" (9264): after the measures' lengths no longer match what the
// tracks hold (a meter change, notes entered past the bar line), the notes,
// rests and symbols of a run of measures are dealt out over the measures
// again. Every item keeps its time counted from the first measure of the
// run and lands in the measure where that time now falls; measures are
// appended when the notes need more room. Notes that cross a new bar line
// become tied notes; the voices are filled with rests and beamed again.
//
// The run starts at the current measure (a pickup measure is skipped) and
// ends after the first measure that brings the running difference between
// the measures' contents and lengths back to 0, or at the last measure. A
// current measure that is exactly full changes nothing and files nothing.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

class CRebarTask : public CCruise
{
public:
    static constexpr int CMD_REBAR = 9264;

    void DoIt() override;

    // Whether the measure Rebar starts from (the current one, pickups
    // skipped) holds more or less than its length; the measures' stored
    // lengths are left as they were.
    static bool HasWork (CScore& score);

private:
    // One item of a measure as it was before the rebar, and where it lay.
    struct TSourceItem
    {
        std::vector<std::uint8_t> record;
        int clock = 0;          // from the start of the run's first measure
        int endClock = -1;      // a spanner's end, likewise; -1 none
        int endBar = -1;        // a spanner ending after the run: its end measure
        int endSlot = 0;        // and its slot there, both left as they are
    };

    // The items of every track of the run, measure by measure, taken out.
    void TakeOutItems (int first, int last);
    // One item put into the measure where its time falls; false when the
    // score cannot grow.
    bool PlaceItemAtClock (const TSourceItem& source);
    // Split notes, accidentals, beams and rests of one track-bar; the
    // cruise's own repair of the track-bar it stands on stays visible.
    void RepairTrkBar (int track, int bar);
    using CCruise::RepairTrkBar;

    std::int32_t m_firstBar = 0;
    std::int32_t m_destOffset = 0;      // clocks from the run's start to the destination measure
    std::int32_t m_destBar = 0;
    std::int32_t m_track = 0;
    // Per track, the items taken out, in time order within each measure.
    std::vector<std::vector<TSourceItem>> m_sources;
};
