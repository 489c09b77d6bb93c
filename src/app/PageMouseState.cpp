#include "app/PageMouseState.h"

#include "tasks/core/CDragTask.h"

CDragTask* gDragTask = nullptr;
TScoreContext gMouseContext {};
bool gPageCommandRunning = false;
TPageMouseLinks gPageMouseLinks;

// A task still held is deleted with its snapshots; everything else back to
// its start value.
void ResetPageMouseState()
{
    delete gDragTask;
    gDragTask = nullptr;
    gMouseContext = TScoreContext {};
    gPageCommandRunning = false;
    gPageMouseLinks = TPageMouseLinks {};
}

// The held task, when its score is the one going; the release that comes
// later then finds no task and does nothing.
void DropPressTaskOf (const CScore& score)
{
    if (gDragTask != nullptr && gDragTask->GetScore() == &score)
    {
        delete gDragTask;
        gDragTask = nullptr;
    }
}
