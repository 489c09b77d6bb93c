/*
 * Draws a triangle between a graphic's start and end points, which the base class supplies along
 * with the colour, handle test and drag anchor.
 */
#include "items/CGrWedge.h"

#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "render/CArtist.h"

#include <algorithm>

// The box of start and end with their x exchanged when flipped; the
// triangle points from the (exchanged) start toward the end; handles at the
// box's own corners.
void CGrWedge::Ops::DrawBody (CGrWedge& self, bool)
{
    if (gCurStaff == nullptr)
        return;
    juce::Point<int> start, end;
    // Includes the pending shifts of a drag, and may write to the record: an end bar past the
    // score's last is pulled back to it.
    self.GetLinePoints (start, end);
    // Only the direction changes, as the box below is normalised: x 10 and 50 become 50 and 10,
    // the box still spans 10 to 50, and start.x < end.x turns false.
    if (self.HasFlag (FLIPPED))
        std::swap (start.x, end.x);
    const auto box = juce::Rectangle<int>::leftTopRightBottom (std::min (start.x, end.x), std::min (start.y, end.y),
                                                               std::max (start.x, end.x), std::max (start.y, end.y));
    const CRect r { box.getX(), box.getY(), std::max (1, box.getWidth()), std::max (1, box.getHeight()) };
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    if (self.m_penWidth != 0 || gDragging)
        gArtist->DrawEnclosure (r, WEDGE, ZoomLength (static_cast<float> (self.m_penWidth)), self.m_penStyle,
                                self.HasFlag (OPAQUE) ? 1.0f : 0.0f, self.PenThickness(), start.x < end.x);
    if (self.ShowsHandles())
    {
        const int t = static_cast<int> (ZoomLength (3.0f));
        gArtist->DrawHandle (r.m_x, r.m_y, t, false);
        gArtist->DrawHandle (r.m_x + r.m_width, r.m_y, t, false);
        gArtist->DrawHandle (r.m_x, r.m_y + r.m_height, t, false);
        gArtist->DrawHandle (r.m_x + r.m_width, r.m_y + r.m_height, t, false);
    }
    self.ResetDrawColor();
    // Takes the box without the minimum size of 1, and sets nothing unless a drag is on.
    self.SetDragAnchor (box);
}
