#pragma once

// Dragging a piano pedal or one of its change points ("drag pedal
// position"). Alt-pressing a pedal that has change points away from them
// adds a change point at the pressed place ("add pedal point"); a pedal
// whose record cannot grow adds nothing and nothing is filed. At the
// release the points are put in order.

#include "tasks/core/CDragTask.h"

#include <cstdint>

class CDragPedalTask : public CDragTask
{
public:
    // The pedal's handle for a press off its points.
    static constexpr int OFF_POINTS = -2;

    // Names the task, begins the drag, and adds the point for Alt.
    bool BeginTask (CScore* score, const juce::String& name, CScoreItem* item);
    using CDragTask::BeginTask;
    // Points ordered, then the base release; an added point is a change.
    void MouseUp (juce::Point<int> point) override;
    using CDragTask::MouseUp;
    // The base step.
    void OnMouseDrag (TDragInfo& drag) override;

    std::uint8_t m_bAddPoint = 0;       // Alt added a change point
    bool m_bPointRefused = false;       // Alt asked for a point that found no room

private:
    // Grows the pedal by one point at the pressed slot; false without room.
    bool AddPoint();
};
