#include "items/CGrCurve.h"

#include "items/CTieType.h"
#include "items/ItemXmlReading.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "render/CArtist.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
    // Adds to an int16 field of a curve.
    void AddToCurveField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }
}

// Both values of one control point; other indexes are ignored.
void CGrCurve::SetControlPoint (int i, int position, int height)
{
    if (i < 0 || i >= NUM_CONTROL_POINTS)
        return;
    m_midSlot[i] = static_cast<std::int16_t> (position);
    m_midVOffset[i] = static_cast<std::int16_t> (height);
}

// Both values of one control point; 0 for other indexes.
void CGrCurve::GetControlPoint (int i, int& position, int& height) const
{
    position = height = 0;
    if (i < 0 || i >= NUM_CONTROL_POINTS)
        return;
    position = m_midSlot[i];
    height = m_midVOffset[i];
}

// See the header.
void CGrCurve::ShiftHeights (int delta)
{
    for (auto& height : m_midVOffset)
        AddToCurveField (height, delta);
}

// The ends; each control point at its share of the horizontal distance and
// at its height over the start's offset.
int CGrCurve::GetCurvePoints (juce::Point<int>* points)
{
    GetLinePoints (points[0], points[3]);
    for (int i = 0; i < NUM_CONTROL_POINTS; ++i)
    {
        points[i + 1].x = (points[3].x - points[0].x) * m_midSlot[i] / 1024 + points[0].x;
        points[i + 1].y = OffsetToY (m_midVOffset[i] + m_startVOffset, GetStaff());
    }
    return 4;
}

// Two lists of two values.
void CGrCurve::WriteControlPoints (juce::XmlElement& element) const
{
    std::int16_t values[NUM_CONTROL_POINTS];
    std::memcpy (values, m_midSlot, sizeof (values));
    SetShortListAttribute (element, "midSlot", values, NUM_CONTROL_POINTS);
    std::memcpy (values, m_midVOffset, sizeof (values));
    SetShortListAttribute (element, "midVOffset", values, NUM_CONTROL_POINTS);
}

// Missing values read 0.
void CGrCurve::ReadControlPoints (const juce::XmlElement& element)
{
    ReadShortListInto (element, "midSlot", m_midSlot, NUM_CONTROL_POINTS);
    ReadShortListInto (element, "midVOffset", m_midVOffset, NUM_CONTROL_POINTS);
}

// The brush stroke (three quarters as thick on screen), arrows along the
// flattened curve's end segments, handles at the four points.
void CGrCurve::Ops::DrawBody (CGrCurve& self, bool)
{
    if (gCurStaff == nullptr)
        return;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    std::array<juce::Point<int>, 4> points {};
    self.GetCurvePoints (points.data());
    const float thickness = self.PenThickness() * (gPrinting ? 1.0f : 0.75f);
    gArtist->StrokeCurve (CTieType::CurveOf (points.data()), thickness, self.m_penStyle);
    std::array<juce::Point<int>, FLATTEN_STEPS + 1> flat {};
    const int n = CTieType::FlattenCurve (points.data(), flat.data(), FLATTEN_STEPS);
    if (n >= 2)
        self.DrawArrows (flat[1], flat[0], flat[static_cast<std::size_t> (n - 2)], flat[static_cast<std::size_t> (n - 1)], true);
    if (self.ShowsHandles())
    {
        const int t = static_cast<int> (ZoomLength (3.0f));
        for (const auto& p : points)
            gArtist->DrawHandle (p.x, p.y, t, false);
    }
    self.ResetDrawColor();
    if (gDragging)
    {
        const bool moving = gHitPart == BODY_HANDLE || gHitPart == WHOLE_ITEM_PART || gHitPart < 0 || gHitPart > 3;
        const juce::Point<int> anchor = moving ? points[0] : points[static_cast<std::size_t> (gHitPart)];
        gTextAnchorX = anchor.x;
        gTextAnchorY = anchor.y;
    }
}

// The four points while selected, then the curve's body.
bool CGrCurve::Ops::HitTestPart (CGrCurve& self, juce::Point<int> point)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    std::array<juce::Point<int>, 4> points {};
    self.GetCurvePoints (points.data());
    if (self.IsSelected() && ! gPrinting)
    {
        const int tol = std::min (static_cast<int> (ZoomLength (3.0f)), 6);
        for (int i = 0; i < 4; ++i)
        {
            const auto p = points[static_cast<std::size_t> (i)];
            if (std::abs (p.x - point.x) <= tol && std::abs (p.y - point.y) <= tol)
            {
                gHitPart = i;
                return true;
            }
        }
    }
    const int tolerance = static_cast<int> (staff->Scale (3.0f, self.GetStaff()));
    if (! CTieType::CurveNear (points.data(), FLATTEN_STEPS, point, 0, tolerance))
        return false;
    gHitPart = BODY_HANDLE;
    return true;
}

// Alt or Ctrl moves the whole curve; the start moves without its control
// points; a control point by slots and height; the end; the body moves
// both control points.
void CGrCurve::Ops::MoveTo (CGrCurve& self, const TDragInfo& step)
{
    if (gDraggedItem != &self)
    {
        gDraggedItem = &self;
        gSpanStartDrag = 0;
        gSpanEndDrag = 0;
    }
    const int handle = gAltDown || gCtrlDown ? WHOLE_ITEM_PART : gHitPart;
    switch (handle)
    {
        case START_HANDLE:
            gSpanStartDrag += step.unitDelta[0];
            AddToCurveField (self.m_startVOffset, step.unitDelta[1]);
            self.ShiftHeights (-step.unitDelta[1]);
            break;
        case 1:
        case 2:
            AddToCurveField (self.m_midSlot[handle - 1], step.slotDelta);
            AddToCurveField (self.m_midVOffset[handle - 1], step.unitDelta[1]);
            break;
        case END_HANDLE:
            gSpanEndDrag += step.unitDelta[0];
            AddToCurveField (self.m_endVOffset, step.unitDelta[1]);
            break;
        case BODY_HANDLE:
            for (int i = 0; i < NUM_CONTROL_POINTS; ++i)
            {
                AddToCurveField (self.m_midSlot[i], step.slotDelta);
                AddToCurveField (self.m_midVOffset[i], step.unitDelta[1]);
            }
            break;
        default:
            gSpanStartDrag += step.unitDelta[0];
            gSpanEndDrag += step.unitDelta[0];
            AddToCurveField (self.m_startVOffset, step.unitDelta[1]);
            AddToCurveField (self.m_endVOffset, step.unitDelta[1]);
            break;
    }
}
