#pragma once

// "Insert Guitar Bend": a bend (the guitar palette's codes 16-22, the
// slide 23 and the vibrato 24) or a barre (25 on) from the note before the
// press to the note after it; the drag moves its end. A release at the press leaves the item attached to
// its notes (a drop at the press would place it there again).

#include "tasks/core/CEditTool.h"

class CBendTool : public CEditTool
{
public:
    static constexpr int TOOL_COMMAND = 5;
    static constexpr int FIRST_BEND_CODE = 16;
    static constexpr int SLIDE_CODE = 23;
    static constexpr int VIBRATO_CODE = 24;
    static constexpr int FIRST_BARRE_CODE = 25;
    // The offsets that clear the start note's head and stop short of the
    // end note's (score units), and the lift of a slide's higher end.
    static constexpr int START_H_OFFSET = 160;
    static constexpr int END_H_OFFSET = -60;
    static constexpr int SLIDE_LIFT = 25;

    // Begins on gScore at its current position and makes the bend or barre.
    CBendTool();

    // The bend kind a palette code below the barres makes: 0-6 for the
    // bends, the slide's 32, the first vibrato (whose wave is added later).
    static int KindOfCode (int code);

protected:
    void MakeItem() override;

private:
    // The start at the note before the press in this measure and the end
    // at the note after it, no later than the next measure.
    void AttachToNotes (CBarItem& item);
};
