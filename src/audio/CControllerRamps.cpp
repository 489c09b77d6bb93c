#include "audio/CControllerRamps.h"

#include <algorithm>

// Ids go on counting, so that a step left in the event list from before
// never matches a new ramp.
void CControllerRamps::Clear()
{
    m_ramps.clear();
    m_levels.clear();
}

// One record per controller: the new ramp replaces the earlier one there.
// The earlier one is cut only when it runs past the new start; what it had
// sent before that start is the value the new one begins from (its first
// value when it had sent nothing yet). A dynamic's value on the very start
// tick is the written level there and wins over both.
std::int32_t CControllerRamps::Begin (const TKey& key, int start, int end, TTakeOver& takeOver)
{
    takeOver = TTakeOver {};
    auto ramp = std::find_if (m_ramps.begin(), m_ramps.end(), [&key] (const TRamp& r) { return r.key == key; });
    if (ramp == m_ramps.end())
        ramp = m_ramps.insert (m_ramps.end(), TRamp { key, 0, 0, 0, {}, {} });
    else if (ramp->end > start && ! ramp->steps.empty() && ramp->steps.back().first >= start)
    {
        takeOver.cutRamp = ramp->id;
        takeOver.reached = ramp->steps.front().second;
        for (const auto& [tick, value] : ramp->steps)
            if (tick < start)
                takeOver.reached = value;
    }
    for (const TLevel& level : m_levels)
        if (level.key == key && level.tick == start)
            takeOver.reached = level.value;
    if (++m_lastId <= 0)
        m_lastId = 1;
    ramp->id = m_lastId;
    ramp->start = start;
    ramp->end = end;
    ramp->steps.clear();
    ramp->written = TWritten {};
    return ramp->id;
}

// Kept with the ramp's record; a ramp no longer recorded keeps nothing.
void CControllerRamps::SetWritten (std::int32_t id, int voice, int start, int end, const std::array<int, 7>& values)
{
    for (TRamp& ramp : m_ramps)
        if (ramp.id == id)
            ramp.written = { id, start, end, voice, values };
}

// Only the controller's current ramp, and only one that begins on the tick.
bool CControllerRamps::BeganAt (const TKey& key, int tick, TWritten& written) const
{
    for (const TRamp& ramp : m_ramps)
        if (ramp.key == key && ramp.written.id == ramp.id && ramp.written.id != 0 && ramp.start == tick)
        {
            written = ramp.written;
            return true;
        }
    return false;
}

// Steps of a ramp no longer recorded (one taken over since) are ignored.
void CControllerRamps::Step (std::int32_t id, int tick, int value)
{
    for (TRamp& ramp : m_ramps)
        if (ramp.id == id)
        {
            ramp.steps.emplace_back (tick, value);
            return;
        }
}

// One level per controller, the latest.
void CControllerRamps::SetLevel (const TKey& key, int tick, int value)
{
    for (TLevel& level : m_levels)
        if (level.key == key)
        {
            level.tick = tick;
            level.value = value;
            return;
        }
    m_levels.push_back ({ key, tick, value });
}

// Value k moves by (reached - value 0) x (6 - k) / 6: all of it at the
// start, none at the end.
std::array<int, 7> CControllerRamps::FromReached (const std::array<int, 7>& values, int reached)
{
    if (reached < 0)
        return values;
    std::array<int, 7> blended {};
    const int difference = reached - values[0];
    for (int k = 0; k < 7; ++k)
        blended[static_cast<size_t> (k)] = std::clamp (values[static_cast<size_t> (k)] + difference * (6 - k) / 6, 0, 127);
    return blended;
}
