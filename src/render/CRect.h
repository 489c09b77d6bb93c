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

    // Whether both rectangles have a positive size and overlap.
    bool Meets (const CRect& other) const
    {
        return m_width > 0 && m_height > 0 && other.m_width > 0 && other.m_height > 0 && m_x < other.m_x + other.m_width
               && other.m_x < m_x + m_width && m_y < other.m_y + other.m_height && other.m_y < m_y + m_height;
    }
};
