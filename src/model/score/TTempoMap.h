#pragma once

#include <cstdint>
#include <vector>

// One change of the score's tempo map: where it happens and the tempo from
// there on.
struct TTempoEntry
{
    std::int32_t bar = 0;          // index of the measure holding the clock
    std::int32_t clock = 0;        // clocks from the start of the score
    std::int32_t quarterTempo = 0; // hundredths of quarter notes per minute; 0 = as the entry before
    std::int32_t value = 0;        // the tempo as set; -1 a pause
};

// A pause the playback makes (fermatas, breath marks, caesuras).
struct TPauseEntry
{
    std::int32_t bar = 0;          // index of the measure holding it
    std::int32_t clock = 0;        // clocks from the start of the score
    std::int32_t tenths = 0;       // length, tenths of a second
};

// The score's tempo changes in clock order, one entry per clock.
struct TTempoMap
{
    std::vector<TTempoEntry> m_entries;

    // Inserts an entry in clock order, or replaces the tempo and value of the
    // entry at the same clock (an entry of tempo 0, "as before", leaves it);
    // false when the map cannot grow.
    bool InsertTempoChange (int bar, int clock, int quarterTempo, int value);
    void Clear() { m_entries.clear(); }
    // A gradual change from startTempo at clock start to endTempo at clock
    // end (tempos in hundredths of beats of a note value, dotted or not): one
    // step every 120 clocks, an entry wherever the tempo changes. Computed in
    // 64 bits, so ramps over hundreds of measures keep their times. True when
    // the span holds no step; false when the map cannot grow (the entries
    // made before stay).
    bool AddTempoRamp (int bar, int start, int end, int startTempo, int endTempo, int noteValue, bool dotted);
};

// Milliseconds are clocks × this / the quarter-note tempo in hundredths.
constexpr std::int64_t MS_PER_CLOCK_FACTOR = 12500;

// Hundredths of quarter notes per minute of a tempo (hundredths of a beat per
// minute, clamped to 1000-30000) whose beat is a note value (index into
// gNoteDurations), dotted or not: (tempo × beat clocks + 239) / 480.
int TempoToQuarterBpm (int tempo, int noteValue, bool dotted);
