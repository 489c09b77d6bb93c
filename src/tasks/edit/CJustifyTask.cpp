#include "tasks/edit/CJustifyTask.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

namespace
{
    // The value of a range field nothing set.
    constexpr int UNSET = 0x7fff;
}

// Limited to the score; the saved snapshots keep no selection.
void CJustifyTask::CruiseSelection()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_range[LAST_BAR] = std::min (m_range[LAST_BAR], score.GetNumBars() - 1);
    m_range[LAST_TRACK] = std::min (m_range[LAST_TRACK], score.GetNumTracks() - 1);
    if (! SaveRange (m_range[FIRST_TRACK], m_range[FIRST_BAR], m_range[LAST_TRACK], m_range[LAST_BAR]))
        ThrowMemoryError();
    if (m_bAutoDeselect)
        DeselectRange();
    DeselectSnapshots();
}

// A system is justified once for each range measure it holds; the result
// is the same each time.
void CJustifyTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const TScoreContext& context = score.GetContext();
    CopyRange();
    m_range[FIRST_TRACK] = 0;
    m_range[LAST_TRACK] = score.GetNumTracks() - 1;
    if (m_range[FIRST_BAR] == UNSET || m_range[FIRST_BAR] < 0)
    {
        m_range[FIRST_LINE] = m_range[LAST_LINE] = context.m_system;
        m_range[FIRST_BAR] = m_range[LAST_BAR] = context.m_measure;
    }
    m_bAutoDeselect = true;
    CruiseSelection();

    for (int bar = m_range[FIRST_BAR]; bar <= m_range[LAST_BAR]; ++bar)
    {
        CBar* measure = score.GetBar (bar);
        if (measure == nullptr || measure->IsLocked() || ! measure->BuildBeatChart())
            continue;
        JustifySystemOf (bar);
    }
    m_bRepaintAll = true;
}

// Every measure of the system, not only the range's, loses its manual width.
void CJustifyTask::JustifySystemOf (int bar)
{
    CScore& score = *m_pScore;
    CLine* line = score.GetBar (bar)->GetLine();
    if (line == nullptr)
        return;
    for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars; ++b)
        if (CBar* measure = score.GetBar (b))
            measure->m_userWidth = measure->m_bcWidth;
    line->JustifyBars();
    line->Relayout();
    AddUpdateLine (*line);
}
