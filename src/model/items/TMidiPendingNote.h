#pragma once

// A sounding note of a recording: where it started and how it was played.
// The track-bar makes a raw note of it once it is released.
//
// Clocks 480 per quarter; ticks of the recording's clock.

#include <cstdint>

struct TMidiPendingNote
{
    std::int32_t track = 0;          // score track
    std::int32_t bar = 0;            // measure of the note's start
    std::int32_t clock = 0;          // clock of the start in that measure
    std::int32_t startTick = 0;
    std::int32_t duration = 0;       // clocks; more than 65535 is cut
    std::uint8_t inUse = 0;
    std::uint8_t splitPoint = 0;
    std::uint8_t pitch = 60;         // MIDI pitch as played
    std::uint8_t velocity = 0;       // key-on velocity
    std::uint8_t releaseVelocity = 0;
    std::uint8_t voice = 0;          // 0-7
    std::uint8_t channel = 0;
};
