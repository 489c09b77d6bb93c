#pragma once

// "Drag Staff": a staff's distance from the staff above (on the system's
// first staff, the system's distance from what lies above it), a text
// row's distance, or, dragged sideways, the system's left indent (near the
// staff's left end) or right indent. With Ctrl the change reaches every
// later system of the score, with Alt those of the page.

#include "tasks/core/CDragTask.h"

class CDragStaffTask : public CDragTask
{
public:
    // The least a text row lies from the one before it, hundredths of a space.
    static constexpr int MIN_ROW_DISTANCE = 800;
    // How far below the default distances a staff or system may be pulled,
    // and the least distance of a system at a page's top (page units).
    static constexpr int BELOW_DEFAULT = 400;
    static constexpr int MIN_PAGE_TOP = 400;

    // Begins on gScore on the staff of a track in the current system and
    // the pressed text row (0 the staff itself).
    CDragStaffTask (int track, int row);

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    // The vertical change on the staff of every system in reach.
    void MoveVertically (int dy);
    // The horizontal change of the indents.
    void MoveIndent (int dx);
    // A page-unit step from view units.
    int PageUnits (int pixels) const;

    int m_track = 0;
    int m_row = 0;
    int m_system = 0;
    bool m_indentHandle = false;
    bool m_movedVertically = false;
};
