#pragma once

// A curve graphic (type 69, 84 bytes): a cubic curve from the graphic's
// start to its end through two control points, with arrows as the line has
// them. A control point's position is in 1024ths of the horizontal distance
// from the start ("midSlot"); its height in percent of the staff font size,
// added to the start's vertical offset ("midVOffset"). Handles: the start
// 0, the control points 1 and 2, the end 3 (only while selected) and the
// curve's body 4.

#include "items/CGraphic.h"

#pragma pack(push, 1)

struct CGrCurve : CGraphic
{
    static constexpr int RECORD_LENGTH = 84;
    static constexpr int NUM_CONTROL_POINTS = 2;
    static constexpr int START_HANDLE = 0;
    static constexpr int END_HANDLE = 3;
    static constexpr int BODY_HANDLE = 4;
    // The steps the curve is flattened into for its arrows and hit test.
    static constexpr int FLATTEN_STEPS = 10;

    std::int16_t m_midSlot[NUM_CONTROL_POINTS];     // 76
    std::int16_t m_midVOffset[NUM_CONTROL_POINTS];  // 80

    // Control point i's position and height together (i 0 or 1).
    void SetControlPoint (int i, int position, int height);
    void GetControlPoint (int i, int& position, int& height) const;
    // Adds to both control points' heights (after the ends were exchanged).
    void ShiftHeights (int delta);
    // Start, the two control points and end, view units; answers 4.
    int GetCurvePoints (juce::Point<int>* points);
    // "midSlot" and "midVOffset", two values each.
    void WriteControlPoints (juce::XmlElement& element) const;
    // The same; missing values read 0.
    void ReadControlPoints (const juce::XmlElement& element);

    struct Ops : CGraphic::Ops
    {
        static void DrawBody (CGrCurve& self, bool continuation);
        static bool HitTestPart (CGrCurve& self, juce::Point<int> point);
        static void MoveTo (CGrCurve& self, const TDragInfo& step);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGrCurve) == CGrCurve::RECORD_LENGTH);
STAVERLY_ASSERT_OFFSET (CGrCurve, m_midSlot, 76)
STAVERLY_ASSERT_OFFSET (CGrCurve, m_midVOffset, 80)
