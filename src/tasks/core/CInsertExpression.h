#pragma once

// "Insert Expression": an expression of the text panel, a palette key or a
// drop at the press, above the staff (offset -300) or below it (400). A
// tempo expression, or one for all tracks, goes into the measure's own
// list; any other into the track-bar, playing the track's technique of the
// same name when it has one.

#include "items/CExpression.h"
#include "tasks/core/CDragTask.h"

class CInsertExpression : public CDragTask
{
public:
    static constexpr int ABOVE_V_OFFSET = -300;
    static constexpr int BELOW_V_OFFSET = 400;

    // Begins on gScore at its current position and inserts the expression
    // the record describes.
    CInsertExpression (const TExprAttributes& record, bool above);

    // Filed; the expression moved clear of collisions.
    void OnMouseUp (TDragInfo& drag) override;

    // Settles and finishes the insertion without a press (a palette key);
    // true when it made a change that can be filed.
    bool FinishWithoutPress();

    bool m_above = true;

private:
    // The inserted expression clear of collisions, the bars recalculated.
    void SettleInserted (CBarItem* item);

    // Where the expression was put: the track-bar, or null for the measure.
    CTrkBar* m_pHolder = nullptr;
};
