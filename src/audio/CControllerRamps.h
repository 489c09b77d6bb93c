#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The controller ramps (hairpins that step a controller) packed in one run,
// at most one for each controller of each channel of an output, and the
// levels the dynamics set there. A ramp begins from the level the music is
// at on its controller: the value an earlier ramp had reached (its steps
// from the new start on are left out, so the two never send their values
// interleaved) or the last dynamic's, whichever came later; a dynamic on
// the very start tick wins. A dynamic inside a ramp, or a jump of the run
// across it, ends the ramp there.
class CControllerRamps
{
public:
    // The output, channel (0-15) and controller (0-127) a ramp steps.
    struct TKey
    {
        std::int32_t port = 0, bus = 0, channel = 0, controller = 0;
        bool operator== (const TKey&) const = default;
    };

    // What a new ramp finds on its controller.
    struct TTakeOver
    {
        // The earlier ramp whose steps from the new start on are left out; 0 none.
        std::int32_t cutRamp = 0;
        // The level in force at the new start (an earlier ramp's or a
        // dynamic's); -1 none, the ramp's own first value.
        std::int32_t reached = -1;
        // The tick the steps begin on: the start, or the end of an accent's
        // hold (an fp on the start tick) when the ramp begins from its soft level.
        int stepsFrom = 0;
    };

    // Forgets every ramp (a new run, an emptied event list).
    void Clear();
    // Records a ramp over [start, end) (ticks) on a controller and gives it
    // an id (never 0) for its steps; what it takes over from comes back in
    // takeOver.
    std::int32_t Begin (const TKey& key, int start, int end, TTakeOver& takeOver);
    // A ramp as it was written, to be packed again.
    struct TWritten
    {
        std::int32_t id = 0;
        int start = 0, end = 0, voice = 0;
        std::array<int, 7> values {};
    };
    // Keeps what a ramp just begun was written with (its voice, values,
    // start and end ticks as PackHairpin computed them).
    void SetWritten (std::int32_t id, int voice, int start, int end, const std::array<int, 7>& values);
    // The ramp of a controller that begins on a tick, when there is one.
    bool BeganAt (const TKey& key, int tick, TWritten& written) const;
    // Records a step (tick, value) of the ramp just begun.
    void Step (std::int32_t id, int tick, int value);
    // Records a value a dynamic sets at a tick: a ramp that begins there or
    // later (before another level) begins from it. An accent that falls back
    // gives its soft level and the tick it falls back on (softTick); a ramp
    // that begins on the accent begins from the soft level when the accent
    // has been held.
    void SetLevel (const TKey& key, int tick, int value, int soft = -1, int softTick = 0);
    // The level in force on a controller just before a tick: the latest
    // dynamic or step of its ramp before it (a dynamic's soft level once it
    // has fallen back); -1 none.
    int LevelBefore (const TKey& key, int tick) const;
    // Leaves out a ramp's steps from a tick on (a dynamic or a jump ended it).
    void CutSteps (std::int32_t id, int fromTick);
    // The ramp of a controller that began before a tick and still has steps
    // from it on; 0 none.
    std::int32_t RunningAt (const TKey& key, int tick) const;
    // Every ramp that began before a tick and has steps after it (a jump
    // there leaves them behind).
    std::vector<std::int32_t> AllRunningAt (int tick) const;
    // The seven values of a ramp that begins from reached instead of its
    // own first value: the difference fades out over its span, so the ramp
    // ends where it was written to end and keeps its shape; a written end
    // that would turn the ramp round is scaled with its start instead.
    static std::array<int, 7> FromReached (const std::array<int, 7>& values, int reached);

private:
    struct TRamp
    {
        TKey key;
        std::int32_t id = 0;
        int start = 0, end = 0;
        // Its steps in tick order: (tick, value).
        std::vector<std::pair<int, int>> steps;
        TWritten written;
    };
    std::vector<TRamp> m_ramps;
    // A value a dynamic set on a controller: (key, tick, value), and the
    // soft level of an accent that falls back, with its tick (-1 none).
    struct TLevel
    {
        TKey key;
        int tick = 0, value = 0;
        int soft = -1, softTick = 0;
    };
    std::vector<TLevel> m_levels;
    std::int32_t m_lastId = 0;
};
