#pragma once

#include "ui/palettes/CToolBox.h"

// The drum box (kind 6): grace notes, ghost notes and the attached drum
// marks. Its "Insert Grace Note" cell, once selected, asks how many grace
// notes the tool inserts (ChooseGraceCount, gGraceCount).
class CDrumTools : public CToolBox
{
public:
    static constexpr int GRACE_CELL = 0;

    // CToolBox
    // The cell is selected as in every box, then the grace cell opens the
    // grace-note menu.
    void SelectCell (int cell) override;
};
