// Scaled values kept as shorts: cut toward zero, saturating at the range,
// and 0 for a value that is not a number (a damaged file's sizes scale there).

#include "render/SaturatedShort.h"

#include <gtest/gtest.h>

#include <limits>

TEST (SaturatedShortTest, CutsTowardZeroAndSaturates)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        { 0.0, 0 },
        { 12.9, 12 },
        { -12.9, -12 },
        { 32767.0, 32767 },
        { 32767.9, 32767 },
        { -32768.0, -32768 },
        { -22928.0 * 4, -32768 },   // a damaged size at the printer's scale
        { 30000.0 * 500.0 / 120.0, 32767 },
        { 1e300, 32767 },
        { -std::numeric_limits<double>::infinity(), -32768 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SaturatedShort (c.value), c.expected) << c.value;
}
