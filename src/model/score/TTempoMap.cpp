#include "model/score/TTempoMap.h"

#include "notation/PitchTables.h"

#include <algorithm>
#include <new>

namespace
{
    constexpr int MIN_TEMPO = 1000;     // hundredths of a beat per minute
    constexpr int MAX_TEMPO = 30000;
}

// Keeps the map in clock order with one entry per clock.
bool TTempoMap::InsertTempoChange (int bar, int clock, int quarterTempo, int value)
{
    auto at = std::lower_bound (m_entries.begin(), m_entries.end(), clock,
                                [] (const TTempoEntry& entry, int c) { return entry.clock < c; });
    if (at != m_entries.end() && at->clock == clock)
    {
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

// The beat's clocks (half again when dotted) at the clamped tempo, in quarters.
int TempoToQuarterBpm (int tempo, int noteValue, bool dotted)
{
    tempo = std::clamp (tempo, MIN_TEMPO, MAX_TEMPO);
    std::int64_t beat = gNoteDurations[ValidNoteValueIndex (noteValue)];
    if (dotted)
        beat = beat * 3 / 2;
    return static_cast<int> ((tempo * beat + 239) / 480);
}
