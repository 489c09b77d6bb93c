#include "render/MacValues.h"

namespace
{
    // The two bytes of a 16-bit value the other way round.
    std::int16_t SwappedShort (std::int16_t value)
    {
        const auto bits = static_cast<std::uint16_t> (value);
        return static_cast<std::int16_t> (static_cast<std::uint16_t> ((bits >> 8) | (bits << 8)));
    }
}

// Single precision as the old files were converted, truncated toward zero.
std::int16_t ScaleMacCoord (int value)
{
    return static_cast<std::int16_t> (static_cast<int> (static_cast<float> (value * 5) * 100.0f / 120.0f));
}

// Both values swapped.
void SwapShortPair (std::int16_t values[2])
{
    values[0] = SwappedShort (values[0]);
    values[1] = SwappedShort (values[1]);
}

// Each value swapped, then scaled.
void MacCoords (std::int16_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = ScaleMacCoord (SwappedShort (values[i]));
}
