#pragma once

// "Drag Title Item": one of the four title-page blocks (0 title,
// 1 instructions, 2 composer, 3 copyright) moved with the mouse. On a part
// score a pressed line other than the first moves alone.

#include "model/score/TTextBlock.h"
#include "tasks/core/CPageTextDrag.h"

class CDragTitleTask : public CPageTextDrag
{
public:
    // Begins on gScore with the block and the pressed line (the hit part).
    CDragTitleTask (int block, int line);

    void SwapUndoState() override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    std::int32_t m_block = 0;
    std::int32_t m_line = 0;
    TTextBlock m_saved {};
};
