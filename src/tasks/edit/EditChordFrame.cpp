/*
 * Lets the guitar frame dialog change a frame in place, then makes the result undoable or takes it
 * back. A byte copy of the frame and, for a score, a task holding the old state are taken before
 * the dialog opens. Done files the task, while any other answer restores the bytes and finishes
 * the task unfiled.
 */
#include "tasks/edit/EditChordFrame.h"

#include "items/CGuitarFrame.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <cstring>
#include <memory>

// The frame kept, the holder saved, the dialog run.
bool EditChordFrame (CScore* score, CGuitarFrame& frame, juce::Rectangle<int> screenRect)
{
    if (! gPageItemDialogLinks.runGuitarFrameDlg)
        return false;
    CGuitarFrame kept;
    std::memcpy (static_cast<void*> (&kept), &frame, sizeof (CGuitarFrame));

    std::unique_ptr<CScoreTask> task;
    if (score != nullptr)
    {
        task = std::make_unique<CScoreTask>();
        task->BeginTask (score, "Edit Chord");
        int track = -1;
        int bar = -1;
        const bool saved = CLiveItemCopy::FindHolder (*score, frame, track, bar) != nullptr ? task->SaveTrkBar (track, bar)
                                                                                             : task->SavePageItems();
        // Without a saved state there would be nothing to undo to, so the edit stops before the
        // dialog opens and the unique_ptr deletes the task.
        if (! saved)
            return false;
        // track keeps its -1 unless FindHolder sets it, and a negative value selects a full
        // repaint.
        if (track >= 0)
            task->AddUpdateTrkBar (track, bar);
        else
            task->SetRepaintAll (true);
    }

    if (gPageItemDialogLinks.runGuitarFrameDlg (frame, task.get(), screenRect))
    {
        if (score != nullptr)
            score->AddUndoTask (task.release());
        return true;
    }
    std::memcpy (static_cast<void*> (&frame), &kept, sizeof (CGuitarFrame));
    if (task != nullptr)
        task->FinishTask();
    return false;
}

// By the dialog's entry.
bool HasChordFrameDialog()
{
    return static_cast<bool> (gPageItemDialogLinks.runGuitarFrameDlg);
}
