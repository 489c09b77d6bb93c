#pragma once

// "Insert Bar Line" (13344-13353): the bar line at the cursor's side of the
// current measure. In the measure's first half (slot below 512) the left
// bar line changes, in the second half the right one; the final bar line
// (13347) always goes to the right. The repeat command puts a start repeat
// on the left or an end repeat on the right. On the score's last measure
// the right bar line is the score's "doubleBarAtEnd" switch: the final bar
// line switches it off and is not stored, any other type switches it on.
// The normal left bar line on the first measure switches the systems' left
// edge line (toggled with one track, on with several). The measure's
// system is laid out again.

#include "tasks/core/CCruise.h"

class CBarlineTask : public CCruise
{
public:
    static constexpr int FIRST_COMMAND = 0x3420;
    static constexpr int NORMAL = 0x3421;
    static constexpr int DOUBLE = 0x3422;
    static constexpr int FINAL = 0x3423;
    static constexpr int REPEAT = 0x3424;
    static constexpr int TYPE_5 = 0x3425;
    // Bar line types the commands store.
    static constexpr int FINAL_TYPE = 4;
    static constexpr int START_REPEAT_TYPE = 2;
    // The first slot of a measure's second half.
    static constexpr int HALF_SLOT = 512;

    // Saves the measures around the cursor's, sets the bar line and lays
    // the system out again.
    void DoIt() override;
    // The base exchange, and the score's "doubleBarAtEnd" with it.
    void SwapUndoState() override;

    // The right bar line of a measure: its end repeat removed, the type
    // stored, the score's last measure keeping the final bar line in the
    // score's switch instead.
    void SetRightBarline (CBar& measure, int type);

private:
    // The left side of the measure in its first half.
    void SetLeftBarline (CBar& measure, int bar, int type);

    bool m_doubleBarAtEnd = true;
};
