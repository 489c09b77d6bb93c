#pragma once

#include "render/CPoint.h"

// Point, segment and polygon tests for hit testing, and curve flattening.
// Coordinates are page units or view pixels.

// Whether the segments a1-a2 and b1-b2 cross: each segment's ends lie strictly
// on opposite sides of the other's line (touching or collinear: false).
bool SegmentsCross (const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2);

// Whether two closed polygons overlap: an edge of one crosses an edge of the
// other, or one lies inside the other (for polygons wound so that their inside
// is on the positive side of their edges).
bool PolygonsOverlap (const CPoint* poly1, int n1, const CPoint* poly2, int n2);

// Flattens the cubic curve of four control points (start, two handles, end)
// into steps + 1 points: the start, the points at t = i / steps rounded to
// whole units, and the end. points must hold steps + 1 entries; returns
// steps + 1 (0 when steps < 1).
int GetBezierPoints (const CPoint curve[4], CPoint* points, int steps);
