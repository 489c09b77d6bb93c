#pragma once

#include <cstdint>

// The paper of a score, in score units (1/1200 inch). The defaults are US
// Letter (8.5 by 11 inches) with half-inch margins. marginType 1 swaps the
// left and right margins on odd pages (facing pages).
struct TPaper
{
    std::int32_t width = 10200;
    std::int32_t height = 13200;
    std::int32_t topMargin = 600;
    std::int32_t leftMargin = 600;
    std::int32_t bottomMargin = 600;
    std::int32_t rightMargin = 600;
    std::int32_t marginType = 0;
};
