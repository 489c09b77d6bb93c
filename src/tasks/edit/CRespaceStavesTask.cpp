/*
 * Sets staff and system distances back to the engraver settings for the range in gRespaceOptions,
 * then optionally re-paginates and fills pages. PrepareTask runs the dialog, and DoIt saves the
 * whole score before it changes anything. The touched flags, one per page, carry the pages of the
 * first step over to the later ones.
 */
#include "tasks/edit/CRespaceStavesTask.h"

#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <vector>

TRespaceOptions gRespaceOptions;

// Start values.
void ResetRespaceOptions()
{
    gRespaceOptions = {};
}

// The choices stay as the dialog leaves them, even when it is cancelled.
bool CRespaceStavesTask::PrepareTask()
{
    // An empty score cancels before the dialog opens.
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || m_pScore->GetNumTracks() == 0)
        return false;
    return gLayoutDialogLinks.runRespaceDlg != nullptr && gLayoutDialogLinks.runRespaceDlg();
}

// The distances by the chosen range, then the re-flow and the filling.
void CRespaceStavesTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    const int numPages = score.GetNumPages();
    std::vector<bool> touched (static_cast<size_t> (std::max (numPages, 0)), false);
    // With no pages this gives 0, which is no valid index into touched; the empty() test further
    // down guards that case.
    const int currentPage = std::clamp (score.m_context.m_page, 0, std::max (0, numPages - 1));
    CLine* line = score.GetLine (score.m_context.m_system);
    TEngraverSettings engraver;
    score.GetEngraverSettings (engraver);

    switch (gRespaceOptions.range)
    {
        case TRespaceOptions::CURRENT_STAFF:
            if (line != nullptr)
                line->SetStaffDistances (score.m_context.m_track);
            break;
        case TRespaceOptions::CURRENT_SYSTEM:
            if (line != nullptr)
            {
                // The first system keeps its distance from the page's top.
                if (score.m_context.m_system > 0)
                    line->m_vOffset = engraver.systemSpace;
                // -1 in place of a track number resets all staves of the system.
                line->SetStaffDistances (-1);
            }
            break;
        case TRespaceOptions::CURRENT_PAGE:
            if (CPage* page = score.GetPage (currentPage))
                page->LayoutLines();
            break;
        // Any range value other than the three above is handled as the entire score.
        default:
            for (int p = 0; p < numPages; ++p)
            {
                score.GetPage (p)->LayoutLines();
                touched[static_cast<size_t> (p)] = true;
            }
            break;
    }
    if (gRespaceOptions.range != TRespaceOptions::ENTIRE_SCORE && ! touched.empty())
        touched[static_cast<size_t> (currentPage)] = true;

    if (gRespaceOptions.reflow)
    {
        if (gPrefs.m_space)
            for (int l = 0; l < score.GetNumLines(); ++l)
                JustifySystemOfBar (*this, score, score.GetLine (l)->m_firstBar);
        // The counts must be cleared before Paginate runs; the second bound keeps p within the
        // score's present pages.
        for (int p = 0; p < numPages && p < score.GetNumPages(); ++p)
            if (touched[static_cast<size_t> (p)])
                score.GetPage (p)->m_numLines = 0;
        score.Paginate (true, false, nullptr);
    }
    // Paginate may have changed the number of pages, so p is checked against both the new count
    // and the size of touched.
    if (gRespaceOptions.fillToBottom)
        for (int p = 0; p < score.GetNumPages() && p < static_cast<int> (touched.size()); ++p)
            if (touched[static_cast<size_t> (p)])
                score.GetPage (p)->JustifyVertically();
}
