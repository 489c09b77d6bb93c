#pragma once

// "Move Measures" (8464, parameter 0): the track view drops dragged bars
// at a new place. The selection is deleted and the clipboard block, which
// the drag filled with it, is pasted at the drop position, both in one
// undo step: the snapshot covers the deleted range and the pasted one.

#include "tasks/edit/CDeleteTask.h"

class CMoveTask : public CDeleteTask
{
public:
    // The drop position kept, the paste's area saved, the selection
    // deleted, then the block pasted at the kept position.
    void DoIt() override;
};
