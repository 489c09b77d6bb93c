#include "items/CGrLine.h"

#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>

// The stroke, the arrows (the start's filled only when opaque) and, when
// selected, handles at the box's top-left and bottom-right corners.
void CGrLine::Ops::DrawBody (CGrLine& self, bool)
{
    if (gCurStaff == nullptr)
        return;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const auto box = juce::Rectangle<int>::leftTopRightBottom (std::min (start.x, end.x), std::min (start.y, end.y),
                                                               std::max (start.x, end.x), std::max (start.y, end.y));
    gArtist->DrawStyledLine (static_cast<float> (start.x), static_cast<float> (start.y), static_cast<float> (end.x),
                             static_cast<float> (end.y), self.m_penStyle, self.PenThickness());
    self.DrawArrows (end, start, start, end, self.HasFlag (OPAQUE));
    if (self.ShowsHandles())
    {
        const int t = static_cast<int> (ZoomLength (3.0f));
        gArtist->DrawHandle (box.getX(), box.getY(), t, false);
        gArtist->DrawHandle (box.getRight(), box.getBottom(), t, false);
    }
    self.ResetDrawColor();
    if (gDragging)
    {
        gAnchorIsStart = gHitPart == WHOLE_ITEM_PART;
        const juce::Point<int> anchor = gHitPart == BOTTOM_RIGHT ? box.getBottomRight() : box.getTopLeft();
        gTextAnchorX = anchor.x;
        gTextAnchorY = anchor.y;
    }
}

// The ends are handles 1 and 3; elsewhere the stroke, a band three times
// the pen's width wide (a level or upright line the band below or right of
// it), is the whole item.
bool CGrLine::Ops::HitTestPart (CGrLine& self, juce::Point<int> point)
{
    if (gCurStaff == nullptr)
        return false;
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const int tol = std::min (static_cast<int> (ZoomLength (3.0f)), 6);
    const auto near = [tol] (juce::Point<int> a, juce::Point<int> b) {
        return std::abs (a.x - b.x) <= tol && std::abs (a.y - b.y) <= tol;
    };
    if (near (point, start))
    {
        gHitPart = TOP_LEFT;
        return true;
    }
    if (near (point, end))
    {
        gHitPart = BOTTOM_RIGHT;
        return true;
    }
    const int w = static_cast<int> (ZoomLength (static_cast<float> (self.m_penWidth))) / 32 + 1;
    bool onLine = false;
    if (start.x == end.x)
        onLine = point.x >= start.x && point.x <= start.x + w && point.y >= std::min (start.y, end.y)
                 && point.y <= std::max (start.y, end.y);
    else if (start.y == end.y)
        onLine = point.y >= start.y && point.y <= start.y + w && point.x >= std::min (start.x, end.x)
                 && point.x <= std::max (start.x, end.x);
    else if (point.x >= std::min (start.x, end.x) && point.x <= std::max (start.x, end.x))
    {
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        const double distance = std::abs (dy * (point.x - start.x) - dx * (point.y - start.y)) / std::hypot (dx, dy);
        onLine = distance <= 1.5 * w;
    }
    if (onLine)
        gHitPart = WHOLE_ITEM_PART;
    return onLine;
}

// A rubber band takes the line when either end lies inside it.
bool CGrLine::Ops::HitsRect (const CGrLine& self, const juce::Rectangle<int>& rect)
{
    juce::Point<int> start, end;
    const_cast<CGrLine&> (self).GetLinePoints (start, end);
    return rect.contains (start) || rect.contains (end);
}
