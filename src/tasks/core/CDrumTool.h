#pragma once

// "Insert Percussion Mark": the percussion palette's tool. Pressed away
// from notes it draws a rectangle whose selection the page view then gives
// the palette's command (0 a grace note 13582, 1 a ghost note 13579, 2-7 a
// mark 13585-13590); a press on a note or rest inserts nothing of its own,
// so nothing is filed for it.

#include "tasks/core/CDragSelect.h"

class CDrumTool : public CDragSelect
{
public:
    // The palette's click command of an item code (0 for none).
    static int ClickCommandOf (int itemCode);

    // Begins on gScore with the pressed note or rest (null: none).
    explicit CDrumTool (CScoreItem* pressed);

    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    bool m_onNote = false;
};
