#include "tasks/edit/CInstrumentChangeTask.h"

#include "tasks/edit/TrackEditLinks.h"

// Without the dialog nothing is chosen.
bool CInstrumentChangeTask::PrepareTask()
{
    return gTrackEditLinks.runInstrumentChangeDialog && gTrackEditLinks.runInstrumentChangeDialog() > 0;
}

// An undo step that restores nothing would only clutter the Edit menu.
void CInstrumentChangeTask::DoIt()
{
    m_bAddToUndo = false;
}
