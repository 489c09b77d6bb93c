#pragma once

// "Drag Header Item" on the score's instrument-name text: moved with the
// mouse, its record exchanged for undo and redo.

#include "model/score/TTitleText.h"
#include "tasks/core/CPageTextDrag.h"

class CDragInstrumentNameTask : public CPageTextDrag
{
public:
    // Begins on gScore.
    CDragInstrumentNameTask();

    void SwapUndoState() override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    TTitleText m_saved {};
};
