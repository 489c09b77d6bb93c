#pragma once

#include <cstdint>

// The program's integer point, in page units (score units, 1/1200 inch at
// 100 %) or view pixels, depending on the caller; y grows downward.
struct CPoint
{
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;

    // Whether another point lies within tolerance on both axes; the tolerance
    // is capped at 6 units.
    bool IsNear (const CPoint& point, int tolerance) const;

    // The y at x on the straight line through a and b; on a vertical line a's
    // y when x is on it, else b's y.
    static int InterpolateY (const CPoint& a, const CPoint& b, int x);

    bool operator== (const CPoint&) const = default;
};

// The height at x on the line through (x1, y1) and (x2, y2), truncated
// toward zero (CPoint::InterpolateY is the same on two points).
int InterpolateY (int x1, int y1, int x2, int y2, int x);
