#pragma once

// "Insert Harp Pedal" (13576): a pedal diagram at the press, edited in the
// harp pedal dialog at the release; a cancelled dialog takes the diagram
// away and files nothing.

#include "tasks/core/CEditTool.h"

class CHarpTool : public CEditTool
{
public:
    static constexpr int TOOL_COMMAND = 13576;
    // The diagram's place below the staff's top, percent of its font size.
    static constexpr int V_OFFSET = 500;

    // Begins on gScore at its current position and makes the diagram.
    CHarpTool();

    // The dialog; Done releases as the family does, Cancel removes the diagram.
    void OnMouseUp (TDragInfo& drag) override;

protected:
    void MakeItem() override;
};
