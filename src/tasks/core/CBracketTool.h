#pragma once

// The bracket tool of the Bar Lines palette: a rectangle dragged over
// staves of one system brackets (or, for the cross-staff barline item,
// joins the barlines of) that range of staves in every system of the score.
// The direction of the drag does not matter. A click files nothing.

#include "tasks/core/CDragSelect.h"

class CBracketTool : public CDragSelect
{
public:
    // The bracket kind that joins barlines instead of drawing a bracket.
    static constexpr int JOIN_BARLINES = 127;

    // Begins "Insert Bracket" on gScore for a palette item code (9-13).
    explicit CBracketTool (int itemCode);
    // Brackets the staves the rectangle spans; does not select.
    void OnMouseUp (TDragInfo& drag) override;

    // The bracket kind of a palette item: 9 -> 3 (group as system),
    // 10 -> 2 (hooked), 11 -> 1 (brace), 12 -> 4 (thin), others -> 127.
    static int KindOfItem (int itemCode);

private:
    int m_itemCode = 0;
};
