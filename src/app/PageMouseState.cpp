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
