#include "render/CPoint.h"
#include "render/Geometry.h"

#include <gtest/gtest.h>

// Nearness never allows more than 6 units, whatever the tolerance.
TEST (Geometry, IsNearCapsTheTolerance)
{
    const CPoint p { 100, 100 };
    EXPECT_TRUE (p.IsNear ({ 106, 94 }, 10));
    EXPECT_FALSE (p.IsNear ({ 107, 100 }, 10));
    EXPECT_FALSE (p.IsNear ({ 103, 100 }, 2));
    EXPECT_TRUE (p.IsNear ({ 102, 98 }, 2));
    EXPECT_FALSE (p.IsNear ({ -2147483647, 100 }, 6));
}

// y on the line through two points; a vertical line answers a's or b's y.
TEST (Geometry, InterpolateY)
{
    EXPECT_EQ (CPoint::InterpolateY ({ 0, 0 }, { 100, 50 }, 40), 20);
    EXPECT_EQ (CPoint::InterpolateY ({ 0, 10 }, { 100, 10 }, 70), 10);
    EXPECT_EQ (CPoint::InterpolateY ({ 5, 1 }, { 5, 9 }, 5), 1);
    EXPECT_EQ (CPoint::InterpolateY ({ 5, 1 }, { 5, 9 }, 6), 9);
}

// Only proper crossings count; touching and collinear segments do not cross.
TEST (Geometry, SegmentsCross)
{
    EXPECT_TRUE (SegmentsCross ({ 0, 0 }, { 10, 10 }, { 0, 10 }, { 10, 0 }));
    EXPECT_FALSE (SegmentsCross ({ 0, 0 }, { 10, 10 }, { 10, 10 }, { 20, 0 }));   // share an end
    EXPECT_FALSE (SegmentsCross ({ 0, 0 }, { 10, 0 }, { 5, 0 }, { 15, 0 }));      // collinear
    EXPECT_FALSE (SegmentsCross ({ 0, 0 }, { 10, 0 }, { 0, 5 }, { 10, 5 }));      // parallel
}

// Polygons overlap when edges cross or one lies inside the other.
TEST (Geometry, PolygonsOverlap)
{
    // Wound so that the inside is on the positive side of each edge.
    const CPoint big[4] = { { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 } };
    const CPoint inner[4] = { { 40, 40 }, { 40, 60 }, { 60, 60 }, { 60, 40 } };
    const CPoint crossing[4] = { { 50, 50 }, { 50, 150 }, { 150, 150 }, { 150, 50 } };
    const CPoint corner[4] = { { 100, 100 }, { 100, 200 }, { 200, 200 }, { 200, 100 } };
    const CPoint away[4] = { { 300, 300 }, { 300, 310 }, { 310, 310 }, { 310, 300 } };

    EXPECT_TRUE (PolygonsOverlap (big, 4, inner, 4));
    EXPECT_TRUE (PolygonsOverlap (inner, 4, big, 4));
    EXPECT_TRUE (PolygonsOverlap (big, 4, crossing, 4));
    EXPECT_FALSE (PolygonsOverlap (big, 4, corner, 4));   // they only touch at a corner
    EXPECT_FALSE (PolygonsOverlap (big, 4, away, 4));
    EXPECT_FALSE (PolygonsOverlap (big, 0, away, 4));
}

// Flattening keeps the ends, rounds the inner points and keeps coordinates past 16 bits.
TEST (Geometry, GetBezierPoints)
{
    const CPoint line[4] = { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } };
    CPoint points[4];
    ASSERT_EQ (GetBezierPoints (line, points, 3), 4);
    EXPECT_EQ (points[0], (CPoint { 0, 0 }));
    EXPECT_EQ (points[1], (CPoint { 10, 0 }));
    EXPECT_EQ (points[2], (CPoint { 20, 0 }));
    EXPECT_EQ (points[3], (CPoint { 30, 0 }));

    // A slur at high zoom lies beyond 32767 view units; its points must not wrap.
    const CPoint far[4] = { { 40000, 43000 }, { 41000, 42000 }, { 42000, 42000 }, { 43000, 43000 } };
    CPoint flat[11];
    ASSERT_EQ (GetBezierPoints (far, flat, 10), 11);
    for (const auto& p : flat)
    {
        EXPECT_GE (p.m_x, 40000);
        EXPECT_GT (p.m_y, 42000);
    }
    EXPECT_EQ (flat[5].m_x, 41500);
    EXPECT_EQ (flat[5].m_y, 42250);

    EXPECT_EQ (GetBezierPoints (line, points, 0), 0);
}
