#pragma once

// Track-bar services for lines and recording: the playback levels of a
// hairpin from the dynamics and hairpins around it, and the distribution of
// recorded raw notes over the two staves of a grand staff.
//
// Positions across measures: measure × 1024 + slot (hairpins), measure ×
// 65536 + clock (raw-note spans). Levels are MIDI velocities 0-127.

#include "model/items/TItemSV.h"

struct CBarItem;
struct CTrkBar;

class CTrkBarServices
{
public:
    // Hairpin playback levels: values[0] start, values[3] middle, values[6] end.
    static constexpr int NUM_HAIRPIN_VALUES = 7;
    // A level this far (1024 per measure) past the hairpin's end only pulls
    // its end level half-way.
    static constexpr int NEAR_DISTANCE = 256;

    explicit CTrkBarServices (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // The clock at which a staff/voice reaches a slot: the end of the last
    // head left of it (a pickup measure starts late); with no head before
    // it, the slot's clock in the beat chart taken down to a whole beat.
    int GetVoiceClockAtSlot (TItemSV filter, int slot);

    // Sets a hairpin of this track-bar's start, end and (two-way) middle
    // levels from the dynamics and hairpins of its staff and voice around
    // it, then fills the levels between them. Unchanged when nothing
    // around it sets a level, or when the last item met is a hairpin
    // running the same way.
    void SetHairpinDynamics (CBarItem& hairpin);

    // On a two-staff track (trackIndex -1: the score's current track),
    // sends the low raw notes to staff 1: per quantize cell (a value index
    // of gNoteDurations) the notes below the split pitch (splitPoint, or
    // where a wide gap opens in the chord), and any note overlapping one
    // more than an octave above it in this or a neighbouring measure.
    void SplitStaves (int trackIndex, int quantizeIndex, int splitPoint);

    // Fills a hairpin's values between start, middle and end in straight lines.
    static void InterpolateHairpin (CBarItem& hairpin);

private:
    // Writes a raw note to staff 1 with the accidental and staff position
    // that the clef and key of that staff at its slot give.
    void MoveToLowerStaff (CBarItem& note);

    CTrkBar& m_trkBar;
};
