#pragma once

// "Pen Task" (13591-13611, from the pen menus of the tool panel): the
// drawing pen of the selected line items. Graphics take the line style,
// the thickness, the fill and the arrow heads; pedal lines the thickness
// and dashed or solid (dotted is drawn solid on a pedal line); slurs only
// the line style. Other items, and the choices an item has no use for,
// are left alone. The selection stays.

#include "tasks/core/CCruise.h"

class CPenTask : public CCruise
{
public:
    // "Solid", "Dashed", "Dotted": line style 0, 1, 2.
    static constexpr int FIRST_STYLE = 13591;
    static constexpr int LAST_STYLE = 13593;
    // "None", ".25 point", ".50 point", ".75 point": 0, 4, 8, 12 sixteenths.
    static constexpr int FIRST_THIN = 13594;
    static constexpr int LAST_THIN = 13597;
    // "1 points" ... "8 points": 16 ... 128 sixteenths.
    static constexpr int FIRST_POINTS = 13598;
    static constexpr int LAST_POINTS = 13605;
    static constexpr int TRANSPARENT = 13606;
    static constexpr int OPAQUE = 13607;
    // "Plain line", "Arrow at start", "Arrow at end", "Arrow at Both Ends".
    static constexpr int FIRST_ARROWS = 13608;
    static constexpr int LAST_ARROWS = 13611;

    // The walk with the selection kept.
    void DoIt() override;
    // The command applied to the current item by its type.
    void DoItem() override;

    // The thickness of a thickness command in 1/16 point; -1 for others.
    static int ThicknessOf (int command);
};
