#pragma once

// The scale tool ("Scale Items"): its rectangle selects as the select tool's
// does, and the page view then runs the Edit command "Scale" (8547) on the
// selection. A rectangle that selects nothing marks instead the staves
// whose top-left corner it holds (or, pressed on a staff, that staff) and
// runs "Scale Item" (13319), which acts without a selection on the staves
// so marked (their records' selected bit). The tool itself files nothing.

#include "tasks/core/CDragSelect.h"

class CDragScaleTask : public CDragSelect
{
public:
    static constexpr int SCALE_COMMAND = 8547;
    static constexpr int SCALE_ITEM_COMMAND = 13319;

    // Begins "Scale Items" on gScore with the pressed item.
    explicit CDragScaleTask (CScoreItem* item);
    // Selects by the rectangle; with nothing selected, marks staves.
    void OnMouseUp (TDragInfo& drag) override;

private:
    // The staves of the page's systems marked by the rectangle or the press.
    int MarkStaves();
};
