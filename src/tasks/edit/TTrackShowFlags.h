#pragma once

// Which tracks show something drawn per track (measure numbers, Hollywood
// lines): one byte per track in track order, 1 = shown, and the five
// Hollywood-line values in 1/4 points (line thickness, x offset, y offset,
// the two meter character gaps). The track dialog edits the bytes in place
// and writes the values on Done.

#include <cstdint>

struct TTrackShowFlags
{
    static constexpr int MAX_TRACKS = 150;
    static constexpr int NUM_VALUES = 5;

    std::uint8_t m_show[MAX_TRACKS] = {};
    std::int16_t m_values[NUM_VALUES] = {};
};
