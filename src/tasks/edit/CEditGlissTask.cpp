/*
 * Runs the glissando dialog on the live item: the bounds are taken first, then the track-bar is
 * saved and queued for repaint, and only then can the dialog change anything.
 */
#include "tasks/edit/CEditGlissTask.h"

#include "items/CGlissando.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/NoteItemDialogLinks.h"

// The glissando's track-bar saved first: the dialog changes it live.
bool CEditGlissTask::PrepareTask()
{
    if (m_pScore == nullptr || ! gNoteItemDialogLinks.runGlissDlg)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, GLISSANDO_OBJ, CGlissando::RECORD_LENGTH, CGlissando::RECORD_LENGTH);
    if (item == nullptr)
        return false;
    m_pGlissando = static_cast<CGlissando*> (item);

    juce::Rectangle<int> bounds;
    m_pGlissando->GetBounds (bounds);
    m_targetRect = bounds.expanded (TARGET_MARGIN);

    int track = -1;
    int bar = -1;
    // FindHolder fills in the track and bar that SaveTrkBar takes, so the two tests must keep this
    // order.
    if (CLiveItemCopy::FindHolder (*m_pScore, *m_pGlissando, track, bar) == nullptr || ! SaveTrkBar (track, bar))
        return false;
    AddUpdateTrkBar (track, bar);

    const bool done = m_kept.RunLiveEdit (*m_pGlissando, [this] { return gNoteItemDialogLinks.runGlissDlg (*m_pGlissando, *this); });
    // The page may still show the dialog's changes, so a cancel also finishes the update queued
    // above.
    if (! done)
        FinishTask();
    return done;
}
