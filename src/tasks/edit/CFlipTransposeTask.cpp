/*
 * Toggles the score between two displays of its tracks, saving what the toggle will move before it
 * touches the flag, and toggling the flag again whenever the saved state is swapped.
 */
#include "tasks/edit/CFlipTransposeTask.h"

#include "model/items/CTrack.h"
#include "model/score/CScore.h"

// Everything saved that the new display moves, then the flip.
void CFlipTransposeTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    // A failed save does not stop the switch; it only marks the undo as not valid.
    if (! SaveAll())
        m_bUndoValid = false;
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        const CTrack* track = score.GetTrack (t);
        if (track == nullptr || track->IsDrumTrack() || track->IsTablature())
            continue;
        // With equal clefs and a transposition of 0 this save is skipped.
        if ((track->GetClef() != track->GetTransposeClef() || track->GetTransposition() != 0)
            && ! SaveTrkBars (t, 0, t, score.GetNumBars() - 1))
            m_bUndoValid = false;
    }
    m_bRepaintAll = true;
    score.m_settings.transposed = ! score.m_settings.transposed;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.SetTrackNotation (t, score.m_settings.transposed);
    score.RecalcBars();
}

// The display switches with the data.
void CFlipTransposeTask::SwapUndoState()
{
    if (m_pScore != nullptr)
        m_pScore->m_settings.transposed = ! m_pScore->m_settings.transposed;
    CCruise::SwapUndoState();
}
