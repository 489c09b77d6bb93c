#pragma once

// "Drag Ending" (with the ending tool) or "Drag": an ending moved to
// another measure by its start or body, stretched by its end over more or
// fewer measures, or drawn new with the first- or second-ending tool, whose
// end then follows the pointer. With Alt every ending of the score takes
// the dragged one's height.

#include "tasks/core/CDragTask.h"

struct CBar;
struct CEnding;

class CDragEndingTask : public CDragTask
{
public:
    // The ending tools' types: first and second ending.
    static constexpr int FIRST_ENDING_TOOL = 7;
    static constexpr int SECOND_ENDING_TOOL = 8;
    static constexpr int SECOND_ENDING_KIND = 10;
    static constexpr int FIRST_ENDING_KIND = 9;
    // A first ending stops short of its last barline (score units).
    static constexpr int FIRST_END_OFFSET = -48;
    // A new ending's end before its end follows the pointer.
    static constexpr int NEW_END_OFFSET = -2000;
    // How far past a system's edge (view units) a pointer means the measure
    // beyond it, and where in a measure (1/1024) the start and end snap.
    static constexpr int EDGE_SLACK = 8;
    static constexpr int START_SNAP = 768;
    static constexpr int END_SNAP = 256;

    // Begins on gScore: on the pressed ending (gHitBar's), or, with a tool
    // type and no ending, for a new one at the current measure.
    CDragEndingTask (CScoreItem* ending, int toolType);

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

    CEnding* GetEnding() const { return m_pEnding; }

private:
    // The ending of a tool, in place of the measure's jump items.
    CEnding* MakeNewEnding();
    // The start or body dropped on a measure.
    void DropStart (TDragInfo& drag);
    // The end dropped on a measure.
    void DropEnd (TDragInfo& drag);
    // The measure index of a measure, -1 when none.
    int IndexOf (const CBar* bar) const;
    // The measure under a point by the hit test, with the system edges.
    int BarUnder (juce::Point<int> point, int& position, bool& beyondRight, bool& beyondLeft);

    int m_toolType = 0;
    std::int32_t m_lastBar = 0;
    std::int32_t m_vOffset = 0;
    std::int32_t m_firstBar = 0;
    CEnding* m_pEnding = nullptr;
    int m_part = 0;
};
