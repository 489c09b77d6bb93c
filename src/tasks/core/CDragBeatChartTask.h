#pragma once

// "Drag" on a column of a measure's beat chart: the column's start moves
// (the previous column taking up the difference), never nearer than 8
// pixels to either neighbour; column 0, whose start is the start of the
// measure's notes, moves them from the note area's left edge.

#include "tasks/core/CDragTask.h"

class CDragBeatChartTask : public CDragTask
{
public:
    // The closest a column comes to its neighbours, view units.
    static constexpr int MIN_GAP = 8;

    // Begins on gScore for the pressed measure (its beat chart's column gHitPart).
    explicit CDragBeatChartTask (CBar& bar);

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

    // The allowed range of the column's page x (left, right).
    std::pair<int, int> GetRange() const { return { m_pageRect[0], m_pageRect[0] + m_pageRect[2] }; }

private:
    // Every track's items of the measure laid out again.
    void ArrangeMeasure();

    int m_barIndex = 0;
    int m_column = 0;
};
