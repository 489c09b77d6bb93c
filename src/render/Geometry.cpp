#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Which side of the line through a and b the point p lies on (single precision).
    float SideOf (const CPoint& a, const CPoint& b, const CPoint& p)
    {
        const float dx = static_cast<float> (b.m_x) - static_cast<float> (a.m_x);
        const float dy = static_cast<float> (b.m_y) - static_cast<float> (a.m_y);
        return dx * (static_cast<float> (p.m_y) - static_cast<float> (a.m_y))
             - dy * (static_cast<float> (p.m_x) - static_cast<float> (a.m_x));
    }

    // Whether p lies on the positive side of the edge from e1 to e2.
    bool OnPositiveSide (const CPoint& e1, const CPoint& e2, const CPoint& p)
    {
        const float x1 = static_cast<float> (e1.m_x), y1 = static_cast<float> (e1.m_y);
        const float x2 = static_cast<float> (e2.m_x), y2 = static_cast<float> (e2.m_y);
        const float px = static_cast<float> (p.m_x), py = static_cast<float> (p.m_y);
        return px * (y2 - y1) + (x1 - x2) * py > x1 * (y2 - y1) + y1 * (x1 - x2);
    }

    // Whether the point lies on the positive side of every edge of the polygon.
    bool InsideAllEdges (const CPoint* poly, int n, const CPoint& p)
    {
        for (int i = 0; i < n; ++i)
            if (! OnPositiveSide (poly[i], poly[(i + 1) % n], p))
                return false;
        return true;
    }

    // Rounds a flattened coordinate to whole units, keeping the full 32-bit range.
    std::int32_t RoundCoordinate (double v)
    {
        return static_cast<std::int32_t> (std::clamp (std::trunc (v + 0.5), -2147483648.0, 2147483647.0));
    }
}

// Tests two segments for a proper crossing.
bool SegmentsCross (const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2)
{
    const float s1 = SideOf (a1, a2, b1), s2 = SideOf (a1, a2, b2);
    const float s3 = SideOf (b1, b2, a1), s4 = SideOf (b1, b2, a2);
    return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0))
        && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
}

// Tests two polygons for crossing edges or containment.
bool PolygonsOverlap (const CPoint* poly1, int n1, const CPoint* poly2, int n2)
{
    if (poly1 == nullptr || poly2 == nullptr || n1 < 1 || n2 < 1)
        return false;

    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j)
            if (SegmentsCross (poly1[i], poly1[(i + 1) % n1], poly2[j], poly2[(j + 1) % n2]))
                return true;

    return InsideAllEdges (poly1, n1, poly2[0]) || InsideAllEdges (poly2, n2, poly1[0]);
}

// Samples the cubic Bezier at even steps of t, ends taken as given.
int GetBezierPoints (const CPoint curve[4], CPoint* points, int steps)
{
    if (steps < 1 || points == nullptr)
        return 0;

    points[0] = curve[0];

    for (int i = 1; i < steps; ++i)
    {
        const double t = static_cast<double> (i) / steps;
        const double u = 1.0 - t;
        const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;

        points[i].m_x = RoundCoordinate (a * curve[0].m_x + b * curve[1].m_x + c * curve[2].m_x + d * curve[3].m_x);
        points[i].m_y = RoundCoordinate (a * curve[0].m_y + b * curve[1].m_y + c * curve[2].m_y + d * curve[3].m_y);
    }

    points[steps] = curve[3];
    return steps + 1;
}
