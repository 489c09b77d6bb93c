#pragma once

// "Drag Header Item": a page header (0, 1) or footer (2, 3) moved with the
// mouse.

#include "model/score/THeaderFooter.h"
#include "tasks/core/CPageTextDrag.h"

class CDragHeaderTask : public CPageTextDrag
{
public:
    // Begins on gScore with the record (the hit part).
    explicit CDragHeaderTask (int index);

    void SwapUndoState() override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    std::int32_t m_index = 0;
    THeaderFooter m_saved {};
};
