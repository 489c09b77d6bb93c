#pragma once

// What a measure's hit tests, double clicks and drags reach of the parts of
// the program above the score: the command router, the drag tasks of the
// page view's mouse editing and the film hit-point editor. Each entry is
// installed once by the part that owns it (InstallProgramLinks); until it
// is, the step that needs it is skipped. Also the shell's and transport's
// switches those tests read. Message thread only.

#include <functional>

struct CBar;
class CDragTask;

// The drag task a measure element asks for: a plain one (a barline top, a
// jump item, the bar number), the beat chart's, an ending's or the loop
// markers'.
enum class TBarDragKind
{
    plain,
    beatChart,
    ending,
    loop
};

struct TBarEditLinks
{
    // The command router's DoCommand: a command id and its parameter.
    std::function<void (int id, int parameter)> doCommand;
    // A new drag task of a kind for a measure, owned by the caller; null
    // when none can be made.
    std::function<CDragTask* (CBar& bar, TBarDragKind kind)> createDragTask;
    // Opens the editor of the film hit point of an index.
    std::function<void (int index)> editHitPoint;
};

extern TBarEditLinks gBarEditLinks;

// The transport's loop switch: the score's loop range is played and shown.
extern bool gLoopOn;
// The Ctrl key is held (set from the main component's modifier changes).
extern bool gCtrlHeld;
// The controller drawn over the staves (-1 none).
extern int gShownController;

// The repeat edit command, which a double click on a start repeat or a jump
// item posts (an end repeat posts it too).
constexpr int CMD_EDIT_REPEAT = 0x330D;

// The links empty, the switches off.
void ResetBarEditLinks();
