#include "items/CGraphic.h"

#include "items/CGrCurve.h"
#include "items/CGrOval.h"
#include "items/CGrRect.h"
#include "items/CGrRndRect.h"
#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TChainView.h"
#include "notation/DragState.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Adds to an int16 field of a graphic.
    void AddToGraphicField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // Stores the arrow bits from a value read (a template, so that the
    // writer's const record never instantiates it).
    template <typename TGraphic, typename TValue>
    void StoreGraphicArrows (TGraphic& g, TValue value)
    {
        g.SetArrows (static_cast<int> (value));
    }

    // The fields of the element, in their order (the playback record's
    // attributes follow in the same element).
    template <typename TGraphic, typename TVisitor>
    void ForEachGraphicField (TGraphic& g, TVisitor&& f)
    {
        f.Int ("type", CXmlAttr::Kept (CXmlAttr::Packed (&g.m_kind)));
        f.Int ("penStyle", CXmlAttr::Packed (&g.m_penStyle));
        f.Int ("penWidth", CXmlAttr::Kept (CXmlAttr::Packed (&g.m_penWidth)));
        if (! f.WRITES || g.GetArrows() != 0)
            f.Int ("arrows", CXmlAttr::Accessor ([&g] { return g.GetArrows(); },
                                                 [&g] (auto value) { StoreGraphicArrows (g, value); }));
        f.FlagIfOn ("opaque", g.m_graphicFlags, CGraphic::OPAQUE);
        f.FlagIfOn ("stretchable", g.m_graphicFlags, CGraphic::STRETCHABLE);
        f.FlagIfOn ("useEndStaff", g.m_graphicFlags, CGraphic::USE_END_STAFF);
        f.FlagIfOn ("flipHorizontal", g.m_graphicFlags, CGraphic::FLIPPED);
        f.IntIfNonZero ("startHOffset", CXmlAttr::Packed (&g.m_startHOffset));
        f.IntIfNonZero ("startVOffset", CXmlAttr::Packed (&g.m_startVOffset));
        f.IntIfNonZero ("endBar", CXmlAttr::Packed (&g.m_endBar));
        f.Int ("endSlot", CXmlAttr::Packed (&g.m_endSlot));
        f.IntIfNonZero ("endHOffset", CXmlAttr::Packed (&g.m_endHOffset));
        f.IntIfNonZero ("endVOffset", CXmlAttr::Packed (&g.m_endVOffset));
        f.IntIfNonZero ("endStaff", CXmlAttr::Packed (&g.m_endStaff));
    }

    // Whether a point lies within d of another on both axes.
    bool GraphicNear (juce::Point<int> a, juce::Point<int> b, int d)
    {
        return std::abs (a.x - b.x) <= d && std::abs (a.y - b.y) <= d;
    }

    // The box of a shape's points, normalised.
    juce::Rectangle<int> GraphicSpan (juce::Point<int> a, juce::Point<int> b)
    {
        return juce::Rectangle<int>::leftTopRightBottom (std::min (a.x, b.x), std::min (a.y, b.y), std::max (a.x, b.x),
                                                         std::max (a.y, b.y));
    }
}

// ---------------------------------------------------------------------------
// Fields.

// One bit of the flag byte.
void CGraphic::SetFlag (std::uint8_t flag, bool on)
{
    m_graphicFlags = static_cast<std::uint8_t> (on ? (m_graphicFlags | flag) : (m_graphicFlags & ~flag));
}

// Bits 1-2 of the flag byte.
void CGraphic::SetArrows (int arrows)
{
    m_graphicFlags = static_cast<std::uint8_t> ((m_graphicFlags & ~(START_ARROW | END_ARROW)) | ((arrows & 3) << ARROWS_SHIFT));
}

// A table index from a pen width: the pen's units, quarter units below one.
// Wide pens would pass the table's end, so the index stops at its last entry.
int CGraphic::ArrowSizeIndex (int penWidth)
{
    const float p = static_cast<float> (penWidth) / 16.0f;
    int index = static_cast<int> (p) + 3;
    if (p == 0.25f)
        index = 1;
    else if (p == 0.5f)
        index = 2;
    else if (p == 0.75f)
        index = 3;
    return std::clamp (index, 0, NUM_ARROW_SIZES - 1);
}

// 78 for the rounded rectangle, 84 for the curve, 76 for the others; the
// generic graphic by its kind.
int CGraphic::LengthFor (TItemType type, int kind)
{
    if (type == GRAPHIC_OBJ || type == OLD_GRAPHIC_OBJ)
        return GetGraphicLength (kind);
    return std::max<int> (RECORD_LENGTH, GetItemTypeInfo (type).length);
}

// ---------------------------------------------------------------------------
// Geometry.

// The staff top plus offset percent of the row's font size, one lower for a
// positive amount on a staff of more than 6 units.
int CGraphic::OffsetToY (int offset, int row)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0;
    const float size = staff->GetFontSize (row);
    const int v = static_cast<int> (static_cast<float> (offset) * size / 100.0f);
    return staff->GetTop (row) + v + (v > 0 && size > 6.0f ? 1 : 0);
}

// See the header.
void CGraphic::GetLinePoints (juce::Point<int>& start, juce::Point<int>& end)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
    {
        start = end = {};
        return;
    }
    if (gCurBar != nullptr && gChainScore != nullptr)
    {
        const int left = gChainScore->GetNumBars() - gCurBar->m_number;
        if (m_endBar >= left)
        {
            m_endBar = static_cast<std::int16_t> (left - 1);
            m_endSlot = MAX_SLOT;
        }
    }
    if (m_endBar < 0)
        m_endBar = 0;
    int startH = m_startHOffset;
    int endH = m_endHOffset;
    if (gDraggedItem == this)
    {
        startH += gSpanStartDrag;
        endH += gSpanEndDrag;
    }
    start.x = ChainSlotToX (m_slot);
    if (startH != 0)
        start.x += static_cast<int> (staff->Scale (static_cast<float> (startH), 0) / 16.0f);
    start.y = OffsetToY (m_startVOffset, GetStaff());
    end.x = ChainBarSlotToX (m_endBar, m_endSlot) + static_cast<int> (staff->Scale (static_cast<float> (endH), 0) / 16.0f);
    end.y = OffsetToY (m_endVOffset, m_endStaff);
}

// Corner points, or a curve's start, control points and end.
int CGraphic::GetShapePoints (juce::Point<int>* points)
{
    if (m_kind == CURVE && m_length >= CGrCurve::RECORD_LENGTH)
        return static_cast<CGrCurve&> (*this).GetCurvePoints (points);
    GetLinePoints (points[0], points[3]);
    points[1] = { points[3].x, points[0].y };
    points[2] = { points[0].x, points[3].y };
    return 4;
}

// A curve's points grown by 1; else the span of start and end, pen style 2
// rectangles on an even left edge and an odd right edge; at least 1 x 1.
juce::Rectangle<int> CGraphic::GetBox()
{
    juce::Point<int> p[4];
    GetShapePoints (p);
    if (m_kind == CURVE)
        return GraphicSpan (p[0], p[3]).getUnion (GraphicSpan (p[1], p[2])).expanded (1);
    juce::Rectangle<int> box = GraphicSpan (p[0], p[3]);
    if (m_penStyle == 2 && (m_kind == RECTANGLE || m_kind == ROUND_RECT))
    {
        const int left = box.getX() & ~1;
        box.setX (left);
        box.setWidth (box.getWidth() | 1);
    }
    return box.withWidth (std::max (1, box.getWidth())).withHeight (std::max (1, box.getHeight()));
}

// ---------------------------------------------------------------------------
// Drawing.

// By type code: the rectangle, rounded rectangle and oval fill themselves.
void CGraphic::FillShape (const CRect& box)
{
    switch (m_type)
    {
        case GR_RECT_OBJ:
            static_cast<CGrRect&> (*this).FillRectShape (box);
            return;
        case GR_RNDRECT_OBJ:
            if (m_length >= CGrRndRect::RECORD_LENGTH)
                static_cast<CGrRndRect&> (*this).FillRoundShape (box);
            return;
        case GR_OVAL_OBJ:
            static_cast<CGrOval&> (*this).FillOvalShape (box);
            return;
        default:
            return;
    }
}

// Selected, and neither printing, playing nor saving a page picture.
bool CGraphic::ShowsHandles() const
{
    return IsSelected() && ! gPrinting && ! gPlaying && ! gExportingImage;
}

// Item units to view units at the chain's zoom.
float CGraphic::ZoomLength (float length)
{
    return CScoreItem::ScaleForView (length, gChainView.zoom, gPrinting);
}

// PageToViewScaled of the pen width on the item's staff row.
float CGraphic::PenThickness() const
{
    return gCurStaff != nullptr ? gCurStaff->PageToViewScaled (m_penWidth, GetStaff()) : 0.0f;
}

// The whole item moves the anchor; the feedback line hangs from the box's
// bottom, at its left for the left-hand handles and the whole item.
void CGraphic::SetDragAnchor (const juce::Rectangle<int>& box) const
{
    if (! gDragging)
        return;
    gAnchorIsStart = gHitPart == WHOLE_ITEM_PART;
    gTextAnchorY = box.getBottom();
    const bool left = gHitPart == BOTTOM_LEFT || gHitPart == TOP_LEFT || gHitPart == LEFT_EDGE || gHitPart == WHOLE_ITEM_PART;
    gTextAnchorX = left ? box.getX() : box.getRight();
}

// Arrowheads of size D set back E, or in music-font set 1 the arrow glyph
// rotated along the segment at the table's size.
void CGraphic::DrawArrows (juce::Point<int> startFrom, juce::Point<int> start, juce::Point<int> endFrom,
                           juce::Point<int> end, bool startFilled)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || GetArrows() == 0)
        return;
    const int row = GetStaff();
    if (gRaziroFontSetActive)
    {
        const int size = ARROW_SIZES[ArrowSizeIndex (m_penWidth)];
        gArtist->PushFont();
        gArtist->SetMusicFont (staff->Scale (static_cast<float> (size), row), 0);
        const juce::String glyph = juce::String::charToString (static_cast<juce::juce_wchar> (ARROW_GLYPH));
        const float half = gArtist->GetGlyphWidthF (ARROW_GLYPH) / 2.0f;
        const auto place = [&] (juce::Point<int> from, juce::Point<int> tip, float side, int turn) {
            const float dx = static_cast<float> (tip.x - from.x);
            const float dy = static_cast<float> (tip.y - from.y);
            const float length = std::max (1.0f, std::hypot (dx, dy));
            const float back = static_cast<float> (size) / 4.0f;
            const float ux = dx / length;
            const float uy = dy / length;
            const float x = static_cast<float> (tip.x) - ux * back - uy * side;
            const float y = static_cast<float> (tip.y) - uy * back + ux * side;
            const double degrees = std::atan2 (static_cast<double> (dy), static_cast<double> (dx)) * 57.29577951308232;
            gArtist->DrawRotatedText (glyph, x, y, static_cast<int> (std::lround (degrees)) + turn);
        };
        if (HasFlag (START_ARROW))
            place (startFrom, start, half, 0);
        if (HasFlag (END_ARROW))
            place (endFrom, end, -half, 0);
        gArtist->PopFont();
        return;
    }
    const float d = staff->Scale (static_cast<float> (m_penWidth / 8 + 5), row);
    const float e = static_cast<float> (static_cast<int> (static_cast<float> (static_cast<int> (d)) * 0.75f));
    const auto head = [&] (juce::Point<int> from, juce::Point<int> tip, bool filled) {
        const float dx = static_cast<float> (tip.x - from.x);
        const float dy = static_cast<float> (tip.y - from.y);
        const float length = std::max (1.0f, std::hypot (dx, dy));
        CPoint base { from.x, from.y };
        CPoint point { static_cast<int> (static_cast<float> (tip.x) + dx / length * e),
                       static_cast<int> (static_cast<float> (tip.y) + dy / length * e) };
        gArtist->DrawArrowHead (base, point, d, d, true, filled);
    };
    if (HasFlag (START_ARROW))
        head (startFrom, start, startFilled);
    if (HasFlag (END_ARROW))
        head (endFrom, end, true);
}

// ---------------------------------------------------------------------------
// Playback.

// The start and the end's clock in its measure, the lengths of the measures
// passed added for the clock across them.
int CGraphic::FillPlaybackSpan (CTrkBar& trkBar, TPlaybackRequest& request)
{
    trkBar.LinkChain();
    CScore* score = trkBar.GetScore();
    const int first = trkBar.GetResolvedBarIndex();
    request.bar = first;
    request.startClock = m_clock + m_offsetClock;
    request.startClock2 = request.startClock;
    request.slot = m_slot;
    request.voice = GetVoice();
    request.playback = m_playback;
    CBar* own = GetScoreBar (score, first);
    const int numBars = GetScoreNumBars (score);
    if (own == nullptr || numBars <= 0)
        return 2;
    const int last = std::clamp (first + static_cast<int> (m_endBar), first, numBars - 1);
    CBar* endBar = GetScoreBar (score, last);
    if (endBar == nullptr)
        return 2;
    const int x = own->PosToXAbs (last - first, m_endSlot, m_endHOffset);
    request.endBar = last;
    request.endClock = endBar->PosToClock (endBar->XToPos (x, false));
    request.endPos = endBar->ClockToPos (request.endClock, false);
    int across = request.endClock;
    for (int b = first; b < last; ++b)
        if (CBar* bar = GetScoreBar (score, b))
            across += bar->GetLength();
    request.endClockAcross = across;
    return 2;
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// "Edit Playback".
void CGraphic::Ops::EditAction (CGraphic&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_PLAYBACK_COMMAND);
}

// The record length of the type (the generic one by its kind).
int CGraphic::Ops::GetSize (const CGraphic& self) { return LengthFor (self.m_type, self.m_kind); }
// The shape kind.
int CGraphic::Ops::GetKind (const CGraphic& self) { return self.m_kind; }
// Sets the shape kind.
void CGraphic::Ops::SetKind (CGraphic& self, int kind) { self.m_kind = static_cast<std::uint8_t> (kind); }

// The shape's box (view units).
void CGraphic::Ops::GetBounds (const CGraphic& self, juce::Rectangle<int>& bounds)
{
    bounds = const_cast<CGraphic&> (self).GetBox();
}

// The start's horizontal offset.
int CGraphic::Ops::GetHOffset (const CGraphic& self) { return self.m_startHOffset; }
// The start's vertical offset.
int CGraphic::Ops::GetVOffset (const CGraphic& self) { return self.m_startVOffset; }
// Measures from the item's own to the end's.
int CGraphic::Ops::GetBarSpan (const CGraphic& self) { return self.m_endBar; }
// The end's slot.
int CGraphic::Ops::GetEndSlot (const CGraphic& self) { return self.m_endSlot; }
// The end's horizontal offset.
int CGraphic::Ops::GetEndHOffset (const CGraphic& self) { return self.m_endHOffset; }
// The end's vertical offset.
int CGraphic::Ops::GetEndVOffset (const CGraphic& self) { return self.m_endVOffset; }
// The end staff field, whether or not "useEndStaff" is set.
int CGraphic::Ops::GetEndStaff (const CGraphic& self) { return self.m_endStaff; }
// Sets the start's horizontal offset.
void CGraphic::Ops::SetHOffset (CGraphic& self, int value) { self.m_startHOffset = static_cast<std::int16_t> (value); }
// Sets the start's vertical offset.
void CGraphic::Ops::SetVOffset (CGraphic& self, int value) { self.m_startVOffset = static_cast<std::int16_t> (value); }
// Sets the bar span.
void CGraphic::Ops::SetBarSpan (CGraphic& self, int value) { self.m_endBar = static_cast<std::int16_t> (value); }
// Sets the end slot.
void CGraphic::Ops::SetEndSlot (CGraphic& self, int value) { self.m_endSlot = static_cast<std::int16_t> (value); }
// Sets the end's horizontal offset.
void CGraphic::Ops::SetEndHOffset (CGraphic& self, int value) { self.m_endHOffset = static_cast<std::int16_t> (value); }
// Sets the end's vertical offset.
void CGraphic::Ops::SetEndVOffset (CGraphic& self, int value) { self.m_endVOffset = static_cast<std::int16_t> (value); }
// Sets the end's staff row.
void CGraphic::Ops::SetEndStaff (CGraphic& self, int staff) { self.m_endStaff = static_cast<std::int16_t> (staff); }

// Sets bar span and end slot together.
void CGraphic::Ops::SetEnd (CGraphic& self, int barSpan, int endSlot)
{
    self.m_endBar = static_cast<std::int16_t> (barSpan);
    self.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// Every graphic has an end.
bool CGraphic::Ops::HasEndPoint (const CGraphic&) { return true; }
// The "useEndStaff" bit, for the drop's placement of the end.
bool CGraphic::Ops::UsesEndStaff (const CGraphic& self) { return self.HasFlag (USE_END_STAFF); }

// The four corner points (a curve's four points).
int CGraphic::Ops::GetPoints (const CGraphic& self, juce::Point<int>* points)
{
    return const_cast<CGraphic&> (self).GetShapePoints (points);
}

// A drop places the graphic from its start and end, not its box.
void CGraphic::Ops::GetCorners (const CGraphic& self, juce::Point<int>& start, juce::Point<int>& end)
{
    const_cast<CGraphic&> (self).GetLinePoints (start, end);
}

// The box shapes: fill of an opaque shape, outline (while dragged even
// without a pen), corner handles when selected.
void CGraphic::Ops::DrawBody (CGraphic& self, bool)
{
    if (gCurStaff == nullptr)
        return;
    juce::Rectangle<int> box = self.GetBox();
    box.setSize (std::max (1, box.getWidth()), std::max (1, box.getHeight()));
    const CRect r { box.getX(), box.getY(), box.getWidth(), box.getHeight() };
    float extra = 0.0f;
    if (self.m_kind == WEDGE)
        extra = self.HasFlag (OPAQUE) ? 1.0f : 0.0f;
    else if (self.m_kind == ROUND_RECT && self.m_length >= CGrRndRect::RECORD_LENGTH)
        extra = static_cast<float> (static_cast<const CGrRndRect&> (self).m_radius);
    if (self.HasFlag (OPAQUE) && self.m_kind != WEDGE)
        self.FillShape (r);
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    if (self.m_penWidth != 0 || gDragging)
        gArtist->DrawEnclosure (r, self.m_kind, ZoomLength (static_cast<float> (self.m_penWidth)), self.m_penStyle, extra,
                                self.PenThickness(), false);
    if (self.ShowsHandles())
    {
        const int t = static_cast<int> (ZoomLength (3.0f));
        const juce::Rectangle<int> e = box.expanded (t);
        gArtist->DrawHandle (e.getX(), e.getY(), t, false);
        gArtist->DrawHandle (e.getRight(), e.getY(), t, false);
        gArtist->DrawHandle (e.getX(), e.getBottom(), t, false);
        gArtist->DrawHandle (e.getRight(), e.getBottom(), t, false);
    }
    self.ResetDrawColor();
    self.SetDragAnchor (box);
}

// Corners of the grown box first, then the edges within the pen's band,
// then the inside.
bool CGraphic::Ops::HitTestPart (CGraphic& self, juce::Point<int> point)
{
    if (gCurStaff == nullptr)
        return false;
    const juce::Rectangle<int> b = self.GetBox();
    const int t = static_cast<int> (ZoomLength (3.0f));
    const juce::Rectangle<int> e = b.expanded (t);
    const int m = std::min (t, 6);
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    const bool nearBottom = std::abs (point.y - e.getBottom()) <= m;
    if (GraphicNear (point, e.getTopLeft(), m))
        return hit (TOP_LEFT);
    if (nearBottom && std::abs (point.x - e.getRight()) <= m)
        return hit (BOTTOM_RIGHT);
    if (nearBottom && std::abs (point.x - e.getX()) <= m)
        return hit (BOTTOM_LEFT);
    if (GraphicNear (point, e.getTopRight(), t))
        return hit (TOP_RIGHT);
    const int w = 2 * static_cast<int> (ZoomLength (static_cast<float> (self.m_penWidth)) / 32.0f) + 2;
    const bool inHeight = point.y >= b.getY() && point.y <= b.getBottom();
    const bool inWidth = point.x >= b.getX() && point.x <= b.getRight();
    if (inHeight && std::abs (point.x - b.getX()) <= w)
        return hit (LEFT_EDGE);
    if (inHeight && std::abs (point.x - b.getRight()) <= w)
        return hit (RIGHT_EDGE);
    if (inWidth && std::abs (point.y - b.getY()) <= w)
        return hit (TOP_EDGE);
    if (inWidth && std::abs (point.y - b.getBottom()) <= w)
        return hit (BOTTOM_EDGE);
    if (b.contains (point))
        return hit (WHOLE_ITEM_PART);
    return false;
}

// The graphic becomes the dragged one with no pending moves; a handle on
// the right or bottom hangs the feedback line from the end.
void CGraphic::Ops::BeginDrag (CGraphic& self, const TDragInfo&)
{
    gDraggedItem = &self;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
    if (gHitPart == WHOLE_ITEM_PART || gAltDown || gCtrlDown)
        return;
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    if (gHitPart == TOP_RIGHT || gHitPart == BOTTOM_RIGHT || gHitPart == RIGHT_EDGE)
    {
        gTextAnchorX = end.x - 1;
        gAnchorIsStart = false;
    }
    if (gHitPart == BOTTOM_LEFT || gHitPart == BOTTOM_RIGHT || gHitPart == BOTTOM_EDGE)
        gTextAnchorY = end.y - 1;
}

// Horizontal moves wait in the pending shifts for the drop; vertical ones
// change the offsets at once. Shift on the bottom-right corner of a box
// grows it both ways.
void CGraphic::Ops::MoveTo (CGraphic& self, const TDragInfo& step)
{
    if (gDraggedItem != &self)
    {
        gDraggedItem = &self;
        gSpanStartDrag = 0;
        gSpanEndDrag = 0;
    }
    switch (gHitPart)
    {
        case BOTTOM_LEFT:
            gSpanStartDrag += step.unitDelta[0];
            AddToGraphicField (self.m_endVOffset, step.unitDelta[1]);
            break;
        case TOP_LEFT:
            gSpanStartDrag += step.unitDelta[0];
            AddToGraphicField (self.m_startVOffset, step.unitDelta[1]);
            break;
        case TOP_RIGHT:
            gSpanEndDrag += step.unitDelta[0];
            AddToGraphicField (self.m_startVOffset, step.unitDelta[1]);
            break;
        case BOTTOM_RIGHT:
            gSpanEndDrag += step.unitDelta[0];
            AddToGraphicField (self.m_endVOffset, step.unitDelta[1]);
            if (gShiftDown && self.m_kind != LINE && self.m_kind != CURVE)
            {
                AddToGraphicField (self.m_endVOffset, step.unitDelta[0]);
                gSpanEndDrag += step.unitDelta[1];
            }
            break;
        case LEFT_EDGE:
            gSpanStartDrag += step.unitDelta[0];
            break;
        case RIGHT_EDGE:
            gSpanEndDrag += step.unitDelta[0];
            break;
        case TOP_EDGE:
            AddToGraphicField (self.m_startVOffset, step.unitDelta[1]);
            break;
        case BOTTOM_EDGE:
            AddToGraphicField (self.m_endVOffset, step.unitDelta[1]);
            break;
        case WHOLE_ITEM_PART:
            gSpanStartDrag += step.unitDelta[0];
            gSpanEndDrag += step.unitDelta[0];
            AddToGraphicField (self.m_startVOffset, step.unitDelta[1]);
            AddToGraphicField (self.m_endVOffset, step.unitDelta[1]);
            break;
        default:
            break;
    }
}

// The bar item's drop (which places it from its start and end with the
// pending moves), then the drag is forgotten.
void CGraphic::Ops::Drop (CGraphic& self, TDropState& drop)
{
    CBarItem::Ops::Drop (self, drop);
    gDraggedItem = nullptr;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
}

// The ends put in order, then placed; a graphic that does not stretch ends
// in its own measure at its own slot, its end offset the dropped width.
CBarItem* CGraphic::Ops::PlaceAt (CGraphic& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (self.m_kind == LINE || self.m_kind == CURVE)
    {
        if (end.m_point[0] < start.m_point[0])
        {
            std::swap (start.m_point[0], end.m_point[0]);
            std::swap (start.m_point[1], end.m_point[1]);
            if (self.m_kind == CURVE && self.m_length >= CGrCurve::RECORD_LENGTH)
                static_cast<CGrCurve&> (self).ShiftHeights (self.m_startVOffset - self.m_endVOffset);
            else if (self.m_kind == LINE)
                self.SetArrows (((self.GetArrows() & 1) << 1) | ((self.GetArrows() >> 1) & 1));
        }
    }
    else
    {
        if (end.m_point[0] < start.m_point[0])
        {
            std::swap (start.m_point[0], end.m_point[0]);
            if (self.m_kind == WEDGE)
                self.m_graphicFlags ^= FLIPPED;
        }
        if (end.m_point[1] < start.m_point[1])
            std::swap (start.m_point[1], end.m_point[1]);
    }
    const int droppedEndX = end.m_point[0];
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed == nullptr || ! placed->IsGraphic() || placed->m_length < RECORD_LENGTH)
        return placed;
    auto& graphic = static_cast<CGraphic&> (*placed);
    if (! graphic.HasFlag (STRETCHABLE) && gChainScore != nullptr)
        if (CBar* bar = gChainScore->GetBar (start.m_measure))
        {
            graphic.m_endBar = 0;
            graphic.m_endSlot = graphic.m_slot;
            graphic.m_endHOffset = static_cast<std::int16_t> (bar->GetItemXOffset (droppedEndX, graphic.m_slot, bar->GetBarPage()));
        }
    return placed;
}

// Each offset one visible step: horizontal ones by dx, vertical ones by -dy.
void CGraphic::Ops::Nudge (CGraphic& self, int dx, int dy)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    if (dx != 0)
    {
        self.m_startHOffset = static_cast<std::int16_t> (staff->NudgeOffset (self.m_startHOffset, dx));
        self.m_endHOffset = static_cast<std::int16_t> (staff->NudgeOffset (self.m_endHOffset, dx));
    }
    if (dy != 0)
    {
        self.m_startVOffset = static_cast<std::int16_t> (staff->NudgeOffset (self.m_startVOffset, -dy));
        self.m_endVOffset = static_cast<std::int16_t> (staff->NudgeOffset (self.m_endVOffset, -dy));
    }
}

// The playback record out; a graphic plays.
int CGraphic::Ops::GetPlayback (const CGraphic& self, TPlayback& out)
{
    out = self.m_playback;
    return 2;
}

// The playback record in.
void CGraphic::Ops::SetPlayback (CGraphic& self, const TPlayback& in) { self.m_playback = in; }

// The span and the record.
int CGraphic::Ops::GetPlaybackEvent (CGraphic& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    return self.FillPlaybackSpan (trkBar, request);
}

// Controller n (0 or 1), stored one higher; -1 for none.
int CGraphic::Ops::GetPlayController (const CGraphic& self, int index)
{
    if (index < 0 || index > 1)
        return -1;
    const int stored = self.m_playback.m_ctrlNum[index];
    return stored > 0 ? stored - 1 : -1;
}

// The velocity when set as a fixed value (type 1), else -1.
int CGraphic::Ops::GetPlayVelocity (const CGraphic& self)
{
    return self.m_playback.m_velValue > 0 && self.m_playback.m_velocityType == 1 ? self.m_playback.m_velValue : -1;
}

// The header, the fields, the playback record's attributes in the same
// element; the rounded rectangle's radius and the curve's control points.
void CGraphic::Ops::WriteXml (const CGraphic& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachGraphicField (self, CXmlAttr::CFieldWriter { element });
    self.m_playback.WriteXml (element);
    if (self.m_type == GR_RNDRECT_OBJ && self.m_length >= CGrRndRect::RECORD_LENGTH)
        static_cast<const CGrRndRect&> (self).WriteRadius (element);
    if (self.m_type == GR_CURVE_OBJ && self.m_length >= CGrCurve::RECORD_LENGTH)
        static_cast<const CGrCurve&> (self).WriteControlPoints (element);
}

// Into the storage the record has; the flip bit also under its older name
// "flipH". A generic graphic takes the length of the kind read when its
// storage holds it.
void CGraphic::Ops::ReadXml (CGraphic& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    ForEachGraphicField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    if (! CXmlAttr::Has (element, "flipHorizontal"))
        self.SetFlag (FLIPPED, CXmlAttr::GetBool (element, "flipH", false));
    self.m_playback.ReadXml (element);
    const int length = LengthFor (self.m_type, self.m_kind);
    if (length > capacity)
        return;
    self.SetLength (length);
    if (self.m_type == GR_RNDRECT_OBJ)
        static_cast<CGrRndRect&> (self).ReadRadius (element);
    if (self.m_type == GR_CURVE_OBJ)
        static_cast<CGrCurve&> (self).ReadControlPoints (element);
}

// The flag byte from the old bit order, the fields from big-endian, the
// pen width eight times finer, the offsets from the old unit; files before
// 4.0 had no playback record (the graphic then plays muted).
void CGraphic::Ops::SwapMacFields (CGraphic& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < 44)
        return;
    const std::uint8_t old = self.m_graphicFlags;
    self.m_graphicFlags = static_cast<std::uint8_t> (((old >> 7) & 1) | (((old >> 5) & 3) << 1) | (((old >> 4) & 1) << 3)
                                                     | ((old & 0x0F) << 4));
    SwapRecordShorts (self, RecordPosition (self, &self.m_penStyle), 2, capacity);
    self.m_penWidth = static_cast<std::int16_t> (self.m_penWidth * 8);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_startHOffset), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_endBar), 2, capacity);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_endHOffset), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_endStaff), 1, capacity);
    if (fileVersion < 1024)
    {
        self.SetMute (true);
        if (! self.InsertBytes (RecordPosition (self, &self.m_playback), static_cast<int> (sizeof (TPlayback)), capacity))
        {
            MarkRecordUnreadable (self);
            return;
        }
    }
    else
        SwapRecordShorts (self, RecordPosition (self, &self.m_playback.m_attackFromValue), 4, capacity);
    if (self.m_type == GR_RNDRECT_OBJ && capacity >= CGrRndRect::RECORD_LENGTH)
        SwapRecordShorts (self, CGraphic::RECORD_LENGTH, 1, capacity);
    if (self.m_type == GR_CURVE_OBJ && capacity >= CGrCurve::RECORD_LENGTH)
    {
        SwapRecordShorts (self, CGraphic::RECORD_LENGTH, 2, capacity);
        RescaleRecordShorts (self, CGraphic::RECORD_LENGTH + 4, 2, capacity);
    }
}
