#pragma once

#include <cstdint>

// The program's integer rectangle: left, top, width and height, in page units
// (1/1200 inch at 100 %) or view pixels depending on the caller.
struct CRect
{
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;

    bool operator== (const CRect&) const = default;
};
