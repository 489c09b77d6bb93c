#pragma once

// "Drag" on a staff-group name: its offsets follow the pointer (the full
// name on the first system, the short one elsewhere); the group names are
// the task's undo.

#include "tasks/core/CDragTask.h"

class CDragGroupNameTask : public CDragTask
{
public:
    // Begins on the main score on group name `index`.
    explicit CDragGroupNameTask (int index);

    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    int m_index = 0;
    bool m_full = true;
};
