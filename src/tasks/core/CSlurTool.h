#pragma once

// The slur tool: its rectangle selects the notes to slur, and the page view
// then runs the slur command (plain or dashed) on that selection. The tool
// itself files nothing, so a rectangle over no note leaves no slur and no
// undo entry.

#include "tasks/core/CDragSelect.h"

class CSlurTool : public CDragSelect
{
public:
    static constexpr int SLUR_COMMAND = 9587;
    static constexpr int DASHED_SLUR_COMMAND = 9588;

    // Begins "Insert Slur" on gScore with the slur command to run.
    explicit CSlurTool (int command);
    // Selects by the rectangle; never filed.
    void OnMouseUp (TDragInfo& drag) override;
};
