#include "items/SpannerFixture.h"

#include "items/CGrCurve.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "support/PlacementFixture.h"

#include <array>

namespace
{
    // A curve from a slot to an end slot with its control points at a
    // third and two thirds, 300 above the start.
    RawItems::TBytes NewCurve (int slot, int endSlot, int startV, int endV)
    {
        RawItems::TBytes bytes = RawItems::Record (GR_CURVE_OBJ, CGrCurve::RECORD_LENGTH, 0, slot);
        auto& curve = reinterpret_cast<CGrCurve&> (bytes[0]);
        curve.m_kind = CGraphic::CURVE;
        curve.m_endSlot = static_cast<std::int16_t> (endSlot);
        curve.m_startVOffset = static_cast<std::int16_t> (startV);
        curve.m_endVOffset = static_cast<std::int16_t> (endV);
        curve.m_penWidth = 32;
        curve.m_graphicFlags = CGraphic::STRETCHABLE;
        curve.SetControlPoint (0, 341, -300);
        curve.SetControlPoint (1, 683, -300);
        return bytes;
    }

    class GrCurveTest : public SpannerFixture::Test
    {
    protected:
        CGrCurve& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CGrCurve&> (*items[0]);
        }
    };
}

// The control points lie at their shares of the distance and at their
// heights over the start's offset; dragging the start moves it and leaves
// them where they were; the body moves both.
TEST_F (GrCurveTest, DragLeavesControlPoints)
{
    CGrCurve& curve = Put (NewCurve (0, 1000, 100, 100));
    std::array<juce::Point<int>, 4> before {};
    ASSERT_EQ (curve.GetCurvePoints (before.data()), 4);
    EXPECT_NEAR (before[1].x - before[0].x, (before[3].x - before[0].x) / 3, 1);
    EXPECT_LT (before[1].y, before[0].y);
    EXPECT_EQ (before[1].y, before[2].y);

    gHitPart = CGrCurve::START_HANDLE;
    TDragInfo step;
    step.unitDelta[0] = 0;
    step.unitDelta[1] = 50;
    curve.MoveTo (step);
    std::array<juce::Point<int>, 4> after {};
    curve.GetCurvePoints (after.data());
    EXPECT_GT (after[0].y, before[0].y);
    EXPECT_EQ (after[1], before[1]);
    EXPECT_EQ (after[2], before[2]);
    EXPECT_EQ (after[3], before[3]);

    gHitPart = CGrCurve::BODY_HANDLE;
    step.slotDelta = 10;
    curve.MoveTo (step);
    int position = 0, height = 0;
    curve.GetControlPoint (0, position, height);
    EXPECT_EQ (position, 351);
    EXPECT_EQ (height, -300);
}

// Not selected, a curve is hit only on its body (handle 4), even at its
// ends; selected, its four points are handles 0-3 first.
TEST_F (GrCurveTest, Handles)
{
    CGrCurve& curve = Put (NewCurve (0, 1000, 100, 100));
    std::array<juce::Point<int>, 4> points {};
    curve.GetCurvePoints (points.data());
    ASSERT_TRUE (curve.HitTestPart (points[0]));
    EXPECT_EQ (gHitPart, CGrCurve::BODY_HANDLE);
    EXPECT_FALSE (curve.HitTestPart (points[1]));
    curve.SetSelected (true);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE (curve.HitTestPart (points[static_cast<std::size_t> (i)]));
        EXPECT_EQ (gHitPart, i);
    }
}

// The stroke is three quarters of the pen on screen and the whole pen in
// print; arrows on both end segments, both filled.
TEST_F (GrCurveTest, StrokeAndArrows)
{
    auto bytes = NewCurve (100, 900, 100, 300);
    reinterpret_cast<CGrCurve&> (bytes[0]).SetArrows (3);
    CGrCurve& curve = Put (bytes);
    const float pen = curve.PenThickness();
    ASSERT_GT (pen, 0.0f);
    m_artist.Clear();
    curve.DrawBody (false);
    auto strokes = TopNamed ("StrokeCurve");
    ASSERT_EQ (strokes.size(), 1u) << m_artist.Dump();
    EXPECT_FLOAT_EQ (static_cast<float> (strokes[0].m_args[8]), 0.75f * pen);
    const auto heads = TopNamed ("DrawArrowHead");
    ASSERT_EQ (heads.size(), 2u);
    EXPECT_EQ (heads[0].m_args[7], 1.0);
    EXPECT_EQ (heads[1].m_args[7], 1.0);
    gPrinting = true;
    m_artist.Clear();
    curve.DrawBody (false);
    strokes = TopNamed ("StrokeCurve");
    ASSERT_EQ (strokes.size(), 1u);
    EXPECT_FLOAT_EQ (static_cast<float> (strokes[0].m_args[8]), curve.PenThickness());
    gPrinting = false;
}

namespace
{
    class GrCurvePlacementTest : public PlacementFixture::Test
    {
    };
}

// A curve dropped with its end left of its start is stored the right way
// round, its control heights corrected by the old start offset less the
// old end offset.
TEST_F (GrCurvePlacementTest, EndLeftOfStartExchanged)
{
    auto& curve = static_cast<CGrCurve&> (Put (NewCurve (100, 300, -50, 120), 0, 1));
    const juce::Point<int> left = OnStaff (0, 1, 200);
    const juce::Point<int> right = OnStaff (0, 1, 700);
    TScoreContext start = At (right);
    TScoreContext end = At (left);
    TDropState drop;
    drop.m_bar = 1;
    CBarItem* placed = curve.PlaceAt (start, end, drop);
    ASSERT_NE (placed, nullptr);
    const auto& back = static_cast<const CGrCurve&> (*placed);
    EXPECT_LT (back.m_slot, back.m_endSlot);
    int position = 0, height = 0;
    back.GetControlPoint (0, position, height);
    EXPECT_EQ (height, -300 + (-50 - 120));
    back.GetControlPoint (1, position, height);
    EXPECT_EQ (height, -300 - 170);
}
