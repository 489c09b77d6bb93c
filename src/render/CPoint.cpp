#include "render/CPoint.h"

#include <algorithm>
#include <cstdlib>

// Tests nearness on each axis separately, never with more than 6 units of slack.
bool CPoint::IsNear (const CPoint& point, int tolerance) const
{
    const std::int64_t limit = std::min (tolerance, 6);
    return std::llabs (static_cast<std::int64_t> (point.m_x) - m_x) <= limit
        && std::llabs (static_cast<std::int64_t> (point.m_y) - m_y) <= limit;
}

// Reads y off the line through a and b at x (used to cut beams to their stems).
int CPoint::InterpolateY (const CPoint& a, const CPoint& b, int x)
{
    return ::InterpolateY (a.m_x, a.m_y, b.m_x, b.m_y, x);
}

// The height on the line through (x1, y1) and (x2, y2) at x, truncated
// toward zero; a vertical line answers y1 at x1 and y2 elsewhere.
int InterpolateY (int x1, int y1, int x2, int y2, int x)
{
    if (x1 == x2)
        return x == x1 ? y1 : y2;

    const double s = static_cast<double> (y2 - y1) / static_cast<double> (x2 - x1);
    const double y = y2 - x2 * s + x * s;
    return static_cast<int> (std::clamp (y, -2147483648.0, 2147483647.0));
}
