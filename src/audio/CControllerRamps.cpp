#include "audio/CControllerRamps.h"

#include <algorithm>
#include <limits>

// Ids go on counting, so that a step left in the event list from before
// never matches a new ramp.
void CControllerRamps::Clear()
{
    m_ramps.clear();
    m_levels.clear();
}

// One record per controller: the new ramp replaces the earlier one there.
// The earlier one is cut only when it runs past the new start; what it had
// sent before that start is the value it had reached (its first value when
// it had sent nothing yet). The latest dynamic at or before the start is the
// written level there: it wins when it is not older than what the earlier
// ramp sent, and always on the very start tick.
std::int32_t CControllerRamps::Begin (const TKey& key, int start, int end, TTakeOver& takeOver)
{
    takeOver = TTakeOver {};
    takeOver.stepsFrom = start;
    auto ramp = std::find_if (m_ramps.begin(), m_ramps.end(), [&key] (const TRamp& r) { return r.key == key; });
    int reachedTick = std::numeric_limits<int>::min();
    if (ramp == m_ramps.end())
        ramp = m_ramps.insert (m_ramps.end(), TRamp { key, 0, 0, 0, {}, {} });
    else if (ramp->id != 0 && ramp->start <= start && ! ramp->steps.empty())
    {
        const bool runsPast = ramp->end > start && ramp->steps.back().first >= start;
        if (runsPast)
        {
            takeOver.cutRamp = ramp->id;
            takeOver.reached = ramp->steps.front().second;
            reachedTick = ramp->start;
            for (const auto& [tick, value] : ramp->steps)
                if (tick < start)
                {
                    takeOver.reached = value;
                    reachedTick = tick;
                }
        }
        else
        {
            // It ended (or was ended) by the start: its last value holds.
            takeOver.reached = ramp->steps.back().second;
            reachedTick = ramp->steps.back().first;
        }
    }
    const TLevel* level = nullptr;
    for (const TLevel& each : m_levels)
        if (each.key == key && each.tick <= start && (level == nullptr || each.tick >= level->tick))
            level = &each;
    if (level != nullptr && level->tick >= reachedTick)
    {
        takeOver.reached = level->value;
        if (level->soft >= 0)
        {
            takeOver.reached = level->soft;
            takeOver.stepsFrom = std::max (start, level->softTick);
        }
    }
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

// Every level is kept for the run: a ramp looks for the latest one at or
// before its start, whatever order the items were packed in.
void CControllerRamps::SetLevel (const TKey& key, int tick, int value, int soft, int softTick)
{
    m_levels.push_back ({ key, tick, value, soft, softTick });
}

// The same choice Begin makes, for a moment just before the tick.
int CControllerRamps::LevelBefore (const TKey& key, int tick) const
{
    int value = -1, at = std::numeric_limits<int>::min();
    for (const TRamp& ramp : m_ramps)
        if (ramp.key == key && ramp.id != 0)
            for (const auto& [stepTick, stepValue] : ramp.steps)
                if (stepTick < tick && stepTick >= at)
                {
                    value = stepValue;
                    at = stepTick;
                }
    for (const TLevel& level : m_levels)
        if (level.key == key && level.tick < tick && level.tick >= at)
        {
            value = level.soft >= 0 && level.softTick < tick ? level.soft : level.value;
            at = level.tick;
        }
    return value;
}

// The kept steps follow the events: what is cut is no longer reached.
void CControllerRamps::CutSteps (std::int32_t id, int fromTick)
{
    for (TRamp& ramp : m_ramps)
        if (ramp.id == id)
            std::erase_if (ramp.steps, [fromTick] (const std::pair<int, int>& step) { return step.first >= fromTick; });
}

// Only the controller's current ramp; one that begins on the tick is not
// crossed by it.
std::int32_t CControllerRamps::RunningAt (const TKey& key, int tick) const
{
    for (const TRamp& ramp : m_ramps)
        if (ramp.key == key && ramp.id != 0 && ramp.start < tick && ! ramp.steps.empty() && ramp.steps.back().first >= tick)
            return ramp.id;
    return 0;
}

// Every controller's current ramp that began before the tick and has
// steps after it.
std::vector<std::int32_t> CControllerRamps::AllRunningAt (int tick) const
{
    std::vector<std::int32_t> running;
    for (const TRamp& ramp : m_ramps)
        if (ramp.id != 0 && ramp.start < tick && ! ramp.steps.empty() && ramp.steps.back().first > tick)
            running.push_back (ramp.id);
    return running;
}

// Value k moves by (reached - value 0) x (6 - k) / 6: all of it at the
// start, none at the end. When the written end lies on the wrong side of
// the level reached (a diminuendo written down to 50 that begins at 40),
// keeping it would turn the hairpin round; the values are then scaled by
// reached / value 0 instead, so the hairpin changes the level by the same
// ratio (the same number of decibels on the volume's curve) as written.
std::array<int, 7> CControllerRamps::FromReached (const std::array<int, 7>& values, int reached)
{
    if (reached < 0)
        return values;
    std::array<int, 7> blended {};
    const bool rises = values[6] > values[0], falls = values[6] < values[0];
    if (values[0] > 0 && ((rises && reached >= values[6]) || (falls && reached <= values[6])))
    {
        for (size_t k = 0; k < 7; ++k)
            blended[k] = std::clamp ((values[k] * reached + values[0] / 2) / values[0], 1, 127);
        return blended;
    }
    const int difference = reached - values[0];
    for (int k = 0; k < 7; ++k)
        blended[static_cast<size_t> (k)] = std::clamp (values[static_cast<size_t> (k)] + difference * (6 - k) / 6, 0, 127);
    return blended;
}
