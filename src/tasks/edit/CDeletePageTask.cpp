#include "tasks/edit/CDeletePageTask.h"

#include "model/items/TError.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>

// A score keeps at least one page, and the linear view shows none to delete.
bool CDeletePageTask::PrepareTask()
{
    return m_pScore != nullptr && ! m_pScore->IsLinearView() && m_pScore->GetNumPages() > 1
        && m_pScore->GetPage (m_pScore->GetContext().m_page) != nullptr;
}

// The cursor stays on the measure index it had, kept inside the score.
void CDeletePageTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    if (! SavePageItems() || ! SaveAll()
        || ! SaveRange (0, 0, score.GetNumTracks() - 1, score.GetNumBars() - 1))
        ThrowMemoryError();
    m_bRepaintAll = true;
    TScoreContext& context = score.GetContext();
    const int page = context.m_page;
    const bool blank = score.GetPage (page)->m_isBlank != 0;

    score.DeletePage (page);
    score.RelayoutAllPages();
    if (gTaskLinks.updatePagePanes != nullptr)
        gTaskLinks.updatePagePanes (score);
    score.RecalcBars();
    const int bar = std::clamp (static_cast<int> (context.m_measure), 0, std::max (0, score.GetNumBars() - 1));
    score.SetCurPosition (context.m_track, context.m_staff, bar, 0);
    if (blank && gTaskLinks.scrollToPosition != nullptr)
    {
        context.m_page = std::min (page, score.GetNumPages() - 1);
        gTaskLinks.scrollToPosition (score, true);
    }
}
