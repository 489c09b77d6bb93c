/*
 * Adds one page beside the current one. PrepareTask resets the choices, lets the dialog change
 * them through the task it is handed, and then notes the current page, refusing to start in linear
 * view. DoIt saves first, then takes one of two branches, a blank page or a page with systems, and
 * both end in the same cursor, layout and redraw calls.
 */
#include "tasks/edit/CInsertPageTask.h"

#include "model/items/TError.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "tasks/edit/LayoutDialogLinks.h"

// The place and contents come from the dialog; the page is the current one.
bool CInsertPageTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    m_bAfter = false;
    m_addTo = ADD_NOTHING;
    if (! gLayoutDialogLinks.runAddPageDlg || ! gLayoutDialogLinks.runAddPageDlg (*this))
        return false;
    m_page = m_pScore->GetContext().m_page;
    return m_pScore->GetPage (m_page) != nullptr && ! m_pScore->IsLinearView();
}

// Every measure may move to another page: the whole structure is saved.
void CInsertPageTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    // The saves run before any change, and the first one that fails ends the task with the pages
    // untouched.
    if (! SavePageItems() || ! SaveAll()
        || ! SaveRange (0, 0, score.GetNumTracks() - 1, score.GetNumBars() - 1))
        ThrowMemoryError();
    m_bRepaintAll = true;
    TScoreContext& context = score.GetContext();
    // Inserting before takes over the current index: from page 3, before gives 3 and after gives
    // 4.
    const int newPage = m_bAfter ? m_page + 1 : m_page;

    if (IsBlankPage())
    {
        CPage* page = score.InsertPage (newPage);
        if (page == nullptr)
            ThrowMemoryError();
        page->m_isBlank = 1;
        if (m_addTo == ADD_TITLE_TEXT || m_addTo == ADD_INSTRUMENTATION)
            score.AddTitleItems (newPage, m_addTo == ADD_INSTRUMENTATION);
        score.Paginate (false, false, nullptr);
    }
    else
    {
        if (! score.InsertPageWithSystems (m_page, m_bAfter))
            ThrowMemoryError();
        if (m_bAfter)
            context.m_measure = score.GetLineOfPage (newPage);
    }

    score.SetCurPosition (context.m_track, context.m_staff, std::max (0, context.m_measure), 0);
    score.RelayoutAllPages();
    if (gTaskLinks.updatePagePanes != nullptr)
        gTaskLinks.updatePagePanes (score);
    score.RecalcBars();
    if (IsBlankPage() && gTaskLinks.scrollToPosition != nullptr)
    {
        // The callback receives just the score and a flag, so the context has to name the new page
        // first.
        context.m_page = newPage;
        gTaskLinks.scrollToPosition (score, true);
    }
}
