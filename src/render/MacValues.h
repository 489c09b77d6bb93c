#pragma once

#include <cstdint>

// Values of the old Mac score format, which stores everything big-endian
// and measures in an older unit.

// An old-unit coordinate in current units: value x 5 in single precision,
// x 100 / 120, truncated toward zero (120 becomes 500, -1 becomes -4).
std::int16_t ScaleMacCoord (int value);

// Byte-swaps two consecutive 16-bit values in place.
void SwapShortPair (std::int16_t values[2]);

// Byte-swaps n 16-bit coordinates in place and puts each in current units.
void MacCoords (std::int16_t* values, int n);
