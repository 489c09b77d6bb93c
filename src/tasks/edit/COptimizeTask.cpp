/*
 * Shows or hides the staves of systems and lays the pages out again. PrepareTask copies the
 * current system's visibility into m_show, lets the dialog change m_show and m_mode, and saves the
 * score after that; DoIt then turns those two members into visibility flags. The current system is
 * read from the score's context in both steps, so it must not change between them.
 */
#include "tasks/edit/COptimizeTask.h"

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <algorithm>

// One byte per possible track.
COptimizeTask::COptimizeTask()
    : m_show (MAX_TRACKS, 0)
{
}

// The column mirrors the current system; nothing is saved before "Done".
bool COptimizeTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return false;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    m_mode = MODE_CURRENT_SYSTEM;
    std::fill (m_show.begin(), m_show.end(), 0);
    if (const CLine* line = score.GetLine (std::clamp (score.GetContext().m_system, 0, score.GetNumLines() - 1)))
        for (int s = 0; s < std::min (line->m_numStaves, MAX_TRACKS); ++s)
            m_show[static_cast<std::size_t> (s)] = line->GetStaff (s)->IsVisible() ? 1 : 0;
    if (! gTrackDialogLinks.runOptimizeDialog || ! gTrackDialogLinks.runOptimizeDialog (*this))
        return false;
    return SaveAll();
}

// Mode 0 acts on the current system, modes 1 and 2 on it and every system
// after it.
void COptimizeTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    // std::clamp needs an upper bound that is not below the lower one, so the -1 of a score
    // without systems is raised to 0.
    const int first = std::clamp (score.GetContext().m_system, 0, std::max (0, score.GetNumLines() - 1));
    if (m_mode == MODE_CURRENT_SYSTEM)
    {
        if (CLine* line = score.GetLine (first))
        {
            bool any = false;
            for (int s = 0; s < line->m_numStaves; ++s)
            {
                CStaff& staff = *line->GetStaff (s);
                // A staff past the 128 bytes of the column has no entry to read and counts as
                // hidden.
                const bool shown = s < MAX_TRACKS && m_show[static_cast<std::size_t> (s)] != 0;
                any = any || shown;
                staff.m_flagsA = static_cast<std::uint8_t> (shown ? (staff.m_flagsA | CStaff::FLAGA_VISIBLE)
                                                                  : (staff.m_flagsA & ~CStaff::FLAGA_VISIBLE));
            }
            // If the column hides everything, the first staff is switched back on, so a system
            // that has staves is never left blank.
            if (! any && line->m_numStaves > 0)
                line->GetStaff (0)->m_flagsA |= CStaff::FLAGA_VISIBLE;
            line->SpaceStaves();
        }
    }
    else
    {
        for (int l = first; l < score.GetNumLines(); ++l)
        {
            CLine& line = *score.GetLine (l);
            if (m_mode == MODE_HIDE_EMPTY)
                line.HideEmptyStaves();
            else
                line.ShowAllStaves();
            line.SpaceStaves();
        }
    }
    // The pages come last because the spacing above settles how much room the systems take.
    score.Paginate (true, false, nullptr);
    const TScoreContext& context = score.GetContext();
    score.SetCurPosition (context.m_track, context.m_staff, context.m_measure, -1);
}
