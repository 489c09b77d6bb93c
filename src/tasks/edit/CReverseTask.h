#pragma once

// The base of "Reverse Pitches" and "Reverse Rhythms": the walk goes voice
// by voice; the selected notes of one voice of one track are collected
// over the whole selected range (copies, with the measure each came from)
// and deleted, then Reverse builds them again in the new order.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CRawNote;

class CReverseTask : public CCruise
{
public:
    // The walk goes voice by voice.
    void DoIt() override;
    // The measures of the track for the voice, then the reversal.
    void CruiseVoiceTrack() override;
    // Collects a selected note and deletes it; beams and slurs are laid out
    // again.
    void DoItem() override;

    // Builds the collected notes again in the new order.
    virtual void Reverse() = 0;

protected:
    // The copy k, as a note record.
    CRawNote& Copy (std::size_t k) { return *reinterpret_cast<CRawNote*> (m_copies[k].data()); }
    // Each measure that was collected from or written to once: clocks,
    // beat chart, widths, beams of the walked voice and the marked items.
    void RepairBars (const std::vector<int>& bars, int beamFlags, bool respace);
    // Inserts a note record into a measure of the current track at its
    // clock and gives it its stem; false when the buffer cannot grow.
    bool InsertNote (int bar, CRawNote& record);

    std::vector<std::vector<std::uint8_t>> m_copies;   // the collected notes, each a record of its own
    std::vector<int> m_bars;                           // the measure each copy came from
};
