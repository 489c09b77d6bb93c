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
    if (a.m_x == b.m_x)
        return x == a.m_x ? a.m_y : b.m_y;

    const double s = static_cast<double> (b.m_y - a.m_y) / static_cast<double> (b.m_x - a.m_x);
    const double y = b.m_y - b.m_x * s + x * s;
    return static_cast<int> (std::clamp (y, -2147483648.0, 2147483647.0));
}
