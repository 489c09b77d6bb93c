#pragma once

// "Insert Slur" drawn by hand (9587 slur, 9588 dashed slur, with the
// "ManualSlurs" preference): a slur from the press whose end and height
// follow the pointer. Released over two or more notes it runs from the
// first of them to the last and takes the shape the slur commands give a
// slur over those notes; over fewer it keeps the drawn shape.

#include "tasks/core/CEditTool.h"

#include <vector>

class CManualSlurTool : public CEditTool
{
public:
    static constexpr int SLUR_COMMAND = 9587;
    static constexpr int DASHED_COMMAND = 9588;
    // The drawn curve before the drag: control points along the span
    // (1/1024) and their height (offset units, negative up).
    static constexpr int CTRL_X0 = 200;
    static constexpr int CTRL_X1 = 800;
    static constexpr int CTRL_Y = -200;
    static constexpr int START_SPAN = 100;
    // The most notes a slur is fitted over.
    static constexpr int MAX_NOTES = 1204;
    // Open bounds of the curve.
    static constexpr int OPEN = 0x7fff;

    // Begins on gScore at its current position and makes the slur.
    explicit CManualSlurTool (int command);

    // The end follows the pointer's staff position, the height the bound.
    void OnMouseDrag (TDragInfo& drag) override;
    // The family's release, then the fit over the notes under the slur.
    void OnMouseUp (TDragInfo& drag) override;

    std::int32_t m_minPos = -OPEN;
    std::int32_t m_maxPos = OPEN;

protected:
    void MakeItem() override;

private:
    // The live notes (every staff and voice) of the track from the slur's
    // bar to its end bar that lie inside it, in order.
    std::vector<std::pair<int, CBarItem*>> NotesUnder (const CBarItem& slur) const;
};
