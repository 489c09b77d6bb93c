/*
 * Moves one measure into or out of the current system and lays the score out again. DoIt works on
 * a list of shown measures per system, from CountShownMeasures, in which hidden measures don't
 * appear. It changes the current entry and balances that at the end of the list, so systems in
 * between keep their counts while their measures shift. ToMeasureCounts then turns the list into
 * real measure counts for SetLineCount.
 */
#include "tasks/edit/CWrapBarTask.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>

// The counts changed around the current system, then the systems rebuilt.
void CWrapBarTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int system = score.m_context.m_system;
    const CPage* page = score.GetPage (score.m_context.m_page);
    const CLine* line = score.GetLine (system);
    if (page == nullptr || page->m_numLines <= 0 || line == nullptr || line->m_numBars <= 0
        || system < 0 || system >= score.GetNumLines()
        || (m_cmd == CMD_DECREASE_MEASURES && line->m_numBars == 1))
    {
        m_bAddToUndo = false;
        return;
    }
    // Saved before the first change, so undo has the old layout.
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    const int track = score.m_context.m_track;
    const int staff = score.m_context.m_staff;
    const int measure = score.m_context.m_measure;

    std::vector<int> shown = CountShownMeasures();
    const bool increase = m_cmd == CMD_INCREASE_MEASURES;
    shown[static_cast<size_t> (system)] += increase ? 1 : -1;
    if (shown[static_cast<size_t> (system)] == 0)
        return;
    TEngraverSettings engraver;
    score.GetEngraverSettings (engraver);
    const bool lastSystem = system == static_cast<int> (shown.size()) - 1;
    if (lastSystem)
    {
        // The new measure must exist before ToMeasureCounts runs, since that walk stops at the
        // score's last measure.
        if (increase)
        {
            if (! SaveRange (0, std::max (0, line->m_firstBar), score.GetNumTracks() - 1, score.GetNumBars() - 1))
                ThrowMemoryError();
            score.InsertBar (score.GetNumBars());
        }
        else
            shown.push_back (1);
    }
    else if (increase)
    {
        // With 4, 4, 4 shown, an increase on the first system gives 5, 4, 3; a last system that
        // reaches zero is dropped.
        if (--shown.back() <= 0)
            shown.pop_back();
    }
    else if (shown.back() < engraver.barsPerLine)
        ++shown.back();
    else
        shown.push_back (1);

    score.SetLineCount (true, ToMeasureCounts (shown));
    // The clamp keeps the position inside the score.
    score.SetCurPosition (track, staff, std::min (measure, score.GetNumBars() - 1), -1);
}

// Hidden measures (under a multi-measure rest) are not counted.
std::vector<int> CWrapBarTask::CountShownMeasures()
{
    CScore& score = *m_pScore;
    std::vector<int> counts;
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine& line = *score.GetLine (l);
        int count = 0;
        for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars && b < score.GetNumBars(); ++b)
            if (b >= 0 && ! score.GetBar (b)->IsHidden())
                ++count;
        counts.push_back (count);
    }
    return counts;
}

// Each shown measure takes the hidden ones after it; counting ends with
// the measures.
std::vector<int> CWrapBarTask::ToMeasureCounts (const std::vector<int>& shown)
{
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    std::vector<int> counts;
    int bar = 0;
    for (int count : shown)
    {
        if (bar >= numBars)
            break;
        const int start = bar;
        for (int i = 0; i < count && bar < numBars; ++i)
        {
            ++bar;
            // A count of 2 over two shown measures followed by two hidden ones becomes 4, so a
            // multi-measure rest is never split between systems.
            while (bar < numBars && score.GetBar (bar)->IsHidden())
                ++bar;
        }
        if (bar > start)
            counts.push_back (bar - start);
    }
    // Measures the counts did not reach go to the last system, so the sum covers the whole score.
    if (bar < numBars && ! counts.empty())
        counts.back() += numBars - bar;
    return counts;
}
