#include "model/score/TTempoMap.h"

#include "music/PitchTables.h"

#include <algorithm>
#include <new>

namespace
{
    constexpr int MIN_TEMPO = 1000;     // hundredths of a beat per minute
    constexpr int MAX_TEMPO = 30000;
}

// Keeps the map in clock order with one entry per clock. An entry that
// only goes on as before (tempo 0) leaves a change already at its clock,
// such as the last step of a gradual change that ends on a barline.
bool TTempoMap::InsertTempoChange (int bar, int clock, int quarterTempo, int value)
{
    auto at = std::lower_bound (m_entries.begin(), m_entries.end(), clock,
                                [] (const TTempoEntry& entry, int c) { return entry.clock < c; });
    if (at != m_entries.end() && at->clock == clock)
    {
        if (quarterTempo == 0)
            return true;
        at->quarterTempo = quarterTempo;
        at->value = value;
        return true;
    }
    try
    {
        m_entries.insert (at, TTempoEntry { bar, clock, quarterTempo, value });
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

// Steps of 120 clocks from start to end, each tempo and time rounded alike.
bool TTempoMap::AddTempoRamp (int bar, int start, int end, int startTempo, int endTempo, int noteValue, bool dotted)
{
    constexpr std::int64_t STEP_CLOCKS = 120;
    const std::int64_t span = static_cast<std::int64_t> (end) - start;
    const std::int64_t count = span / STEP_CLOCKS;
    if (count <= 0)
        return true;
    const std::int64_t rounding = count / 2 - 1;
    const std::int64_t change = static_cast<std::int64_t> (endTempo) - startTempo;
    std::int64_t last = -1;
    for (std::int64_t i = 0; i <= count; ++i)
    {
        const std::int64_t tempo = (change * i + rounding) / count + startTempo;
        const std::int64_t time = (span * i + rounding) / count + start;
        if (tempo == last)
            continue;
        last = tempo;
        if (! InsertTempoChange (bar, static_cast<int> (time), TempoToQuarterBpm (static_cast<int> (tempo), noteValue, dotted),
                                 static_cast<int> (tempo)))
            return false;
    }
    return true;
}

// The beat's clocks (half again when dotted) at the clamped tempo, in quarters.
int TempoToQuarterBpm (int tempo, int noteValue, bool dotted)
{
    tempo = std::clamp (tempo, MIN_TEMPO, MAX_TEMPO);
    std::int64_t beat = gNoteDurations[ValidNoteValueIndex (noteValue)];
    if (dotted)
        beat = beat * 3 / 2;
    // Rounded to the nearest hundredth, halves down.
    return static_cast<int> ((tempo * beat + CLOCKS_PER_QUARTER / 2 - 1) / CLOCKS_PER_QUARTER);
}
