/*
 * Turns a drag kind into a newly allocated task of the matching class, and hands that function
 * over through gDragTaskLinks.create, so code holding the link needs none of the task headers
 * included here.
 */
#include "tasks/edit/DragTaskMaker.h"

#include "tasks/edit/CDragAccTask.h"
#include "tasks/edit/CDragBeamTask.h"
#include "tasks/edit/CDragMarkTask.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/CDragPedalTask.h"
#include "tasks/edit/CDragStemTask.h"

// One class per kind.
CDragTask* MakeItemDragTask (TDragTaskKind kind)
{
    switch (kind)
    {
        case TDragTaskKind::plain: return new CDragTask;
        case TDragTaskKind::note: return new CDragNoteTask;
        case TDragTaskKind::mark: return new CDragMarkTask;
        case TDragTaskKind::accidental: return new CDragAccTask;
        case TDragTaskKind::stem: return new CDragStemTask;
        case TDragTaskKind::beam: return new CDragBeamTask;
        case TDragTaskKind::pedal: return new CDragPedalTask;
    }
    // Reached only by a value that matches no case above, so a new kind needs its own case there.
    return nullptr;
}

// The items reach the maker through their link.
void InstallDragTaskMaker()
{
    gDragTaskLinks.create = &MakeItemDragTask;
}
