#include "tasks/edit/CWrapLineTask.h"

#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <vector>

// A page with one system keeps it: a page without systems is no layout.
void CWrapLineTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int pageIndex = score.m_context.m_page;
    CPage* page = score.GetPage (pageIndex);
    if (page == nullptr || score.GetNumBars() == 0 || score.GetNumLines() == 0
        || (m_cmd == CMD_DECREASE_SYSTEMS && page->m_numLines <= 1))
    {
        m_bAddToUndo = false;
        return;
    }
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    const bool lastPage = pageIndex >= score.GetNumPages() - 1;
    if (! lastPage)
    {
        CPage* next = score.GetPage (pageIndex + 1);
        if (m_cmd == CMD_INCREASE_SYSTEMS)
            ++page->m_numLines;
        else
        {
            --page->m_numLines;
            ++next->m_numLines;
        }
    }
    else if (m_cmd == CMD_DECREASE_SYSTEMS)
        --page->m_numLines;
    else
        AppendSystem();
    score.Paginate (true, true, nullptr);
}

// The new system takes as many measures as the last one holds.
void CWrapLineTask::AppendSystem()
{
    CScore& score = *m_pScore;
    const int numLines = score.GetNumLines();
    const int measures = std::max (1, static_cast<int> (score.GetLine (numLines - 1)->m_numBars));
    const CLine* current = score.GetLine (score.m_context.m_system);
    const int from = current != nullptr ? current->m_firstBar : 0;
    if (! SaveRange (0, from, score.GetNumTracks() - 1, score.GetNumBars() - 1))
        ThrowMemoryError();
    // Adding measures lays the pages out afresh; the pages before the last
    // keep the counts they hold, the last one takes the new systems.
    std::vector<int> pageCounts;
    for (int p = 0; p < score.GetNumPages(); ++p)
        pageCounts.push_back (score.GetPage (p)->m_numLines);
    if (score.NewLine (numLines, score.GetPage (score.GetNumPages() - 1)) == nullptr)
        ThrowMemoryError();
    score.RelinkAll (false);
    if (score.AddBars (score.GetNumBars(), measures) == nullptr)
        ThrowMemoryError();
    pageCounts.back() += score.GetNumLines() - numLines;
    for (int p = 0; p < score.GetNumPages() && p < static_cast<int> (pageCounts.size()); ++p)
        score.GetPage (p)->m_numLines = static_cast<std::int16_t> (pageCounts[static_cast<size_t> (p)]);
}
