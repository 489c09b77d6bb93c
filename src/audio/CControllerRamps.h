#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The controller ramps (hairpins that step a controller) packed in one run,
// at most one for each controller of each channel of an output. A ramp that
// begins while an earlier one on its controller still runs takes over: the
// earlier ramp's steps from the later one's start are left out, and the
// later one begins from the value the earlier had reached, so the two never
// send their values interleaved.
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
        // The value the earlier ramp had reached at the new start; -1 none.
        std::int32_t reached = -1;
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
    // Records a value a dynamic sets at a tick: a ramp that begins on that
    // tick begins from it.
    void SetLevel (const TKey& key, int tick, int value);
    // The seven values of a ramp that begins from reached instead of its
    // own first value: the difference fades out over its span, so the ramp
    // ends where it was written to end and keeps its shape.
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
    // The last value a dynamic set on each controller: (key, tick, value).
    struct TLevel
    {
        TKey key;
        int tick = 0, value = 0;
    };
    std::vector<TLevel> m_levels;
    std::int32_t m_lastId = 0;
};
