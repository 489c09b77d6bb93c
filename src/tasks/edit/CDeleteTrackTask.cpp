/*
 * Deletes one track and makes that reversible. DoIt saves first, then removes the track, paginates
 * and moves the cursor; SwapTracks later exchanges the live and saved track arrays, with m_deleted
 * telling it which index has no counterpart. Only the array swapped out gives up item lists.
 */
#include "tasks/edit/CDeleteTrackTask.h"

#include "model/items/CArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>

// Each save is required: a partial snapshot could not give the track back.
void CDeleteTrackTask::SaveForDelete()
{
    CScore& score = *m_pScore;
    // The last bar is clamped to 0, so a score without bars still asks for a valid range.
    if (! SaveTracks() || ! SaveAll()
        || ! SaveTrkBars (m_deleted, 0, m_deleted, std::max (0, score.GetNumBars() - 1)))
        ThrowMemoryError();
    m_bUndoValid = true;
}

// The track is the one asked for, or the one current at the task's start.
void CDeleteTrackTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_deleted = m_track == -1 ? m_context.m_track : m_track;
    if (score.GetTrack (m_deleted) == nullptr)
    {
        // Nothing has been saved or changed yet, so an index without a track leaves no undo entry.
        m_bAddToUndo = false;
        return;
    }
    SaveForDelete();
    score.DeleteTrack (m_deleted);
    score.ClearPageLineCounts();
    score.Paginate (true, false, nullptr);
    m_bRepaintAll = true;
    if (m_deleted > 0)
        score.SetCurPosition (m_deleted - 1, 0, m_context.m_measure, -1);
    if (score.GetNumTracks() > 0 && score.GetNumBars() > 0 && gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
}

// The mixer strips follow the track list back and forth.
void CDeleteTrackTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (m_pScore != nullptr)
        m_pScore->RecalcBars();
    if (gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
}

// The array with one track more holds the deleted one, which has no partner.
void CDeleteTrackTask::SwapTracks()
{
    std::swap (m_pScore->m_pTracks, m_pSavedTracks);
    if (m_pScore->m_pTracks == nullptr || m_pSavedTracks == nullptr)
        return;
    CArray<CTrack>& incoming = *m_pScore->m_pTracks;
    CArray<CTrack>& outgoing = *m_pSavedTracks;
    // With track 1 of 4 deleted, undo brings in 4 against 3 and pairs 0-0, 2-1, 3-2; redo pairs
    // 0-0, 1-2, 2-3.
    const bool incomingHoldsIt = incoming.GetCount() > outgoing.GetCount();
    const int numBars = m_pScore->GetNumBars();
    int in = 0;
    int out = 0;
    while (in < incoming.GetCount() && out < outgoing.GetCount())
    {
        if (m_deleted >= 0 && incomingHoldsIt && in == m_deleted)
        {
            ++in;
            continue;
        }
        // Equal counts also make incomingHoldsIt false; the count test then keeps the pairing one
        // to one.
        if (m_deleted >= 0 && ! incomingHoldsIt && incoming.GetCount() != outgoing.GetCount() && out == m_deleted)
        {
            ++out;
            continue;
        }
        CTrack& mine = incoming[in];
        CTrack& theirs = outgoing[out];
        const int count = std::min ({ numBars, mine.GetNumTrkBars(), theirs.GetNumTrkBars() });
        for (int b = 0; b < count; ++b)
        {
            CTrkBar& live = *mine.GetTrkBar (b);
            CTrkBar& other = *theirs.GetTrkBar (b);
            // A list already present stays; otherwise it moves over and the source is nulled, so
            // two track-bars never hold the same list.
            if (live.GetItems() == nullptr)
            {
                live.m_pItems = other.GetItems();
                other.m_pItems = nullptr;
            }
        }
        ++in;
        ++out;
    }
}
