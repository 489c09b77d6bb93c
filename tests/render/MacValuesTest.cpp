// The old Mac format's values: big-endian pairs and coordinates in the old
// unit, converted in place.
#include "render/MacValues.h"

#include <gtest/gtest.h>

// Coordinates are swapped, then scaled by 500/120 and truncated toward zero.
TEST (MacValues, CoordsAndPairs)
{
    // As stored: 120, -1, 1, 24 big-endian, read on a little-endian host.
    std::int16_t coords[4] = { 0x7800, static_cast<std::int16_t> (0xFFFF), 0x0100, 0x1800 };
    MacCoords (coords, 4);
    EXPECT_EQ (coords[0], 500);
    EXPECT_EQ (coords[1], -4);
    EXPECT_EQ (coords[2], 4);
    EXPECT_EQ (coords[3], 100);

    std::int16_t pair[2] = { 0x3412, static_cast<std::int16_t> (0xFEFF) };
    SwapShortPair (pair);
    EXPECT_EQ (pair[0], 0x1234);
    EXPECT_EQ (pair[1], -2);

    std::int16_t untouched = 0x7800;
    MacCoords (&untouched, 0);
    EXPECT_EQ (untouched, 0x7800);
}
