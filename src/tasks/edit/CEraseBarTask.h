#pragma once

// "Delete Measure Item" (13315) and "Delete Ending" (13317): the eraser
// pressed on a measure's own element. What goes is chosen by the kind of
// the last hit (gHitIndex, the CBarHitTest kinds) in the hit measure
// (gHitBar): a film hit point ("Remove Hit Point"), a bar-level item, the
// bar number, a system break, or else the current measure's right barline.

#include "tasks/core/CCruise.h"

struct CBar;
struct CBarItem;

class CEraseBarTask : public CCruise
{
public:
    static constexpr int CMD_ERASE_BAR_ITEM = 13315;
    static constexpr int CMD_ERASE_ENDING = 13317;

    // The right barline code a measure that ends its system takes when its
    // code is erased from 0: a plain final line stays drawn.
    static constexpr std::uint8_t SYSTEM_END_CODE = 0x60;

    void DoIt() override;

private:
    // The hit point at gHitPart leaves the score's marker list; an index
    // outside the list removes nothing and files nothing.
    void EraseHitPoint();
    // A bar-level item of the hit measure with the measures it spans saved.
    void EraseBarItem (CBar& bar, CBarItem& item);
    // The hit measure's own bar number.
    void EraseBarNumber (CBar& bar);
    // The break after the current measure.
    void EraseBreak();
    // The right barline code of the current measure by the erase rule; the
    // previous measure is laid out again.
    void EraseBarline();
    // The index of a measure in the score, -1 when it is none of its measures.
    int IndexOfBar (const CBar* bar) const;
};
