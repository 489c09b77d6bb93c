#include "tasks/edit/CTrackSetTask.h"

#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <algorithm>

// One byte per possible track.
CTrackSetTask::CTrackSetTask()
    : m_show (MAX_TRACKS, 0)
{
}

// Each id found among the tracks ticks that track's row.
void CTrackSetTask::SetToColumn (CScore& score, const CScore::TTrackSet& set, std::vector<std::uint8_t>& column)
{
    std::fill (column.begin(), column.end(), 0);
    for (const std::int32_t id : set.trackIds)
        for (int t = 0; t < score.GetNumTracks() && t < static_cast<int> (column.size()); ++t)
            if (score.GetTrack (t)->m_uniqueId == id)
                column[static_cast<std::size_t> (t)] = 1;
}

// The ticked rows' unique ids in track order.
void CTrackSetTask::ColumnToSet (CScore& score, const std::vector<std::uint8_t>& column, CScore::TTrackSet& set)
{
    set.trackIds.clear();
    for (int t = 0; t < score.GetNumTracks() && t < static_cast<int> (column.size()); ++t)
        if (column[static_cast<std::size_t> (t)] != 0)
            set.trackIds.push_back (score.GetTrack (t)->m_uniqueId);
}

// The dialog replaces the score's list on "Done"; the list before it is
// kept for Cancel and for Undo.
bool CTrackSetTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return false;
    CScore& score = *m_pScore;
    SaveAll();
    m_otherSets = score.m_trackSets;
    m_currentSet = -1;
    const bool done = gTrackDialogLinks.runTrackSetDialog && gTrackDialogLinks.runTrackSetDialog (*this);
    if (! done)
    {
        score.m_trackSets = m_otherSets;
        return false;
    }
    if (m_currentSet >= static_cast<int> (score.m_trackSets.size()))
        m_currentSet = -1;
    if (m_currentSet >= 0)
    {
        m_cmd = CMD_FIRST_SET + m_currentSet;
        return true;
    }
    // No set is current: only the list changed. Nothing changed at all
    // files nothing.
    const bool same = std::equal (score.m_trackSets.begin(), score.m_trackSets.end(), m_otherSets.begin(), m_otherSets.end(),
                                  [] (const CScore::TTrackSet& a, const CScore::TTrackSet& b) {
                                      return a.name == b.name && a.trackIds == b.trackIds;
                                  });
    return ! same;
}

// Outside the linear view the tracks' hidden flags are set from the set,
// the systems laid out again and the measures re-flowed.
void CTrackSetTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    if (! SaveAll())
        ThrowMemoryError();
    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);

    const int set = m_cmd - CMD_FIRST_SET;
    const bool apply = m_cmd == CMD_ALL_TRACKS || (set >= 0 && set < static_cast<int> (score.m_trackSets.size()));
    if (apply)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            bool hidden = false;
            if (m_cmd != CMD_ALL_TRACKS)
            {
                const auto& ids = score.m_trackSets[static_cast<std::size_t> (set)].trackIds;
                hidden = std::find (ids.begin(), ids.end(), track.m_uniqueId) == ids.end();
            }
            track.m_viewFlags = static_cast<std::uint8_t> (hidden ? (track.m_viewFlags | CTrack::HIDDEN)
                                                                  : (track.m_viewFlags & ~CTrack::HIDDEN));
        }
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->UpdateLayout();
        score.ReflowBars (true, false, 0, nullptr);
    }

    if (linear)
        score.SetLinearView (true, false);
    score.SetCurPosition (0, -1, score.GetContext().m_measure, -1);
}

// The list of sets goes with the snapshots.
void CTrackSetTask::SwapUndoState()
{
    CCruise::SwapUndoState();
    if (m_pScore != nullptr)
        std::swap (m_pScore->m_trackSets, m_otherSets);
}
