#include "tasks/core/CDragTrackNameTask.h"

#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"

#include <algorithm>

// The main score's track of the shown one, saved.
CDragTrackNameTask::CDragTrackNameTask (int track) : m_shownTrack (track), m_track (track)
{
    CScore* shown = gScore;
    m_pShown = shown;
    CScore* main = shown != nullptr ? shown->GetMainScore() : nullptr;
    CDragTask::BeginTask (main, "Drag Track Name", nullptr);
    if (main == nullptr)
        return;
    m_full = (shown != nullptr ? shown->GetContext().m_system : 0) == 0;
    if (shown != nullptr && shown != main)
    {
        const CTrack* partTrack = shown->GetTrack (track);
        m_track = main->GetContext().m_track;
        for (int t = 0; partTrack != nullptr && t < main->GetNumTracks(); ++t)
            if (main->GetTrack (t)->m_uniqueId == partTrack->m_uniqueId)
                m_track = t;
    }
    if (! SaveTrackRange (m_track, m_track))
        ThrowMemoryError();
}

// With Ctrl every track's names of the kind start from their places.
void CDragTrackNameTask::OnMouseDown (TDragInfo&)
{
    if (m_pScore == nullptr || ! gCtrlDown)
        return;
    if (! SaveTrackRange (0, m_pScore->GetNumTracks() - 1))
        ThrowMemoryError();
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
    {
        m_pScore->GetTrack (t)->ResetNameHOffset (m_full);
        m_pScore->GetTrack (t)->ResetNameVOffset (m_full);
    }
}

// The shown track's name moves: on a part, the part's own track.
void CDragTrackNameTask::OnMouseDrag (TDragInfo& drag)
{
    CTrack* track = m_pShown != nullptr ? m_pShown->GetTrack (m_shownTrack) : nullptr;
    if (track == nullptr)
        return;
    const int dx = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[0]) / 16 : drag.pixelDelta[0];
    const int dy = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[1]) / 16 : drag.pixelDelta[1];
    (m_full ? track->m_nameHOffset : track->m_abbrHOffset) += dx;
    (m_full ? track->m_nameVOffset : track->m_abbrVOffset) += dy;
    m_bRepaintAll = true;
    FinishTask();
}

// Every system spaced again for the name column; a part's name offsets
// are kept in the main score's track for the next time the part is made.
void CDragTrackNameTask::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved;
    if (m_pScore != nullptr && drag.bMoved)
    {
        m_pScore->RespaceLines();
        if (m_pShown != nullptr && m_pShown != m_pScore)
        {
            m_pShown->RespaceLines();
            const CTrack* partTrack = m_pShown->GetTrack (m_shownTrack);
            CTrack* mainTrack = m_pScore->GetTrack (m_track);
            if (partTrack != nullptr && mainTrack != nullptr)
            {
                mainTrack->m_partNameHOffset = partTrack->m_nameHOffset;
                mainTrack->m_partNameVOffset = partTrack->m_nameVOffset;
            }
        }
    }
    FinishTask();
}
