#pragma once

#include <algorithm>
#include <cstdint>

// A scaled length or font size as the 16-bit value the records keep: cut
// toward zero, saturating at the short's range (a damaged file's size, scaled
// up, can pass it), and 0 for a value that is not a number. A plain cast of
// such a value is undefined.
inline std::int16_t SaturatedShort (double value)
{
    if (! (value == value))
        return 0;
    return static_cast<std::int16_t> (std::clamp (value, -32768.0, 32767.0));
}
