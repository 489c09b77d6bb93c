#include "tasks/edit/CBreaksTask.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <memory>

namespace
{
    // The indent kept after the shortened system's last measure, score units.
    constexpr int SPLIT_END_GAP = 600;

    // The index of the system holding a measure, -1 when none.
    int SystemOfBar (CScore& score, int bar)
    {
        CBar* measure = score.GetBar (bar);
        CLine* line = measure != nullptr ? measure->GetLine() : nullptr;
        return line != nullptr ? line->m_number : -1;
    }
}

bool CBreaksTask::BeginTask (CScore* score, const juce::String& name)
{
    const bool begun = CCruise::BeginTask (score, name);
    if (score != nullptr && score->IsPartScore())
    {
        m_pShadowScore = score->GetMainScore();
        m_pShadowTask = std::make_unique<CScoreTask>();
        m_pShadowTask->BeginTask (m_pShadowScore, name);
    }
    return begun;
}

// A split needs a measure after the cursor's in its system; a combine needs
// a next system.
bool CBreaksTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    const int bar = score.GetContext().m_measure;
    const int system = SystemOfBar (score, bar);
    CLine* line = system >= 0 ? score.GetLine (system) : nullptr;

    if (m_cmd == SPLIT_SYSTEM)
    {
        SetName ("Split System");
        return line != nullptr && ! score.IsLinearView() && bar < line->m_firstBar + line->m_numBars - 1;
    }
    if (m_cmd == COMBINE_SYSTEMS)
    {
        SetName ("Combine Systems");
        return line != nullptr && ! score.IsLinearView() && system + 1 < score.GetNumLines();
    }
    return score.GetBar (bar) != nullptr;
}

// The whole layout may change: every array is saved.
void CBreaksTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    if (m_cmd == COMBINE_SYSTEMS)
        CombineSystems();
    else if (m_cmd == SPLIT_SYSTEM)
        SplitSystem();
    else
        SetBreak();

    // The part is built again from the main score when that is undone.
    if (m_pShadowTask != nullptr && m_pShadowScore != nullptr && m_cmd != COMBINE_SYSTEMS && m_cmd != SPLIT_SYSTEM)
    {
        if (m_pShadowTask->IsUndoValid())
            m_pShadowScore->AddUndoTask (m_pShadowTask.release());
        m_pShadowTask.reset();
        m_bAddToUndo = false;
    }
}

// Page and system breaks toggle; a made system spans the marked measures
// (at most 255) and clears the breaks inside it.
void CBreaksTask::SetBreak()
{
    CScore& score = *m_pScore;
    const TScoreContext& context = score.GetContext();
    const int bar = context.m_measure;
    if (! SaveBar (bar) || ! SaveTrkBar (context.m_track, bar))
        ThrowMemoryError();

    int kind = m_cmd == PAGE_BREAK ? PAGE_BREAK_KIND : m_cmd == SYSTEM_BREAK ? SYSTEM_BREAK_KIND : MAKE_SYSTEM_KIND;
    int first = bar;
    int last = bar;
    if (kind == MAKE_SYSTEM_KIND)
    {
        int markedFirst = 0;
        int markedLast = 0;
        if (CSelect::Of (score).GetMarkedBarRange (markedFirst, markedLast))
        {
            first = markedFirst;
            last = markedLast;
        }
    }

    const int system = SystemOfBar (score, bar);
    if (system >= 0 && system + 1 < score.GetNumLines())
        if (CLine* next = score.GetLine (system + 1))
        {
            next->m_split = 0;
            next->UpdateLayout();
        }

    if (kind != MAKE_SYSTEM_KIND && score.GetBar (bar)->m_lineBreak == kind)
        kind = 0;
    if (m_pShadowTask != nullptr)
    {
        const int mainTrack = CScore::GetPartTrack (score, context.m_track);
        if (! m_pShadowTask->SaveBar (first) || (mainTrack >= 0 && ! m_pShadowTask->SaveTrkBar (mainTrack, first)))
            ThrowMemoryError();
    }
    const int count = kind == MAKE_SYSTEM_KIND ? std::min (last - first + 1, MAX_MADE_SYSTEM) : 0;
    score.SetBarBreak (kind, context.m_track, first, count);
}

// The new system starts where the cursor's measure ends, at the same
// height: its left indent is that measure's right edge and the shortened
// system keeps the rest of the page's width as its right indent.
void CBreaksTask::SplitSystem()
{
    CScore& score = *m_pScore;
    const TScoreContext& context = score.GetContext();
    const int bar = context.m_measure;
    const int system = SystemOfBar (score, bar);
    CBar* measure = score.GetBar (bar);
    CLine* line = score.GetLine (system);
    if (measure == nullptr || line == nullptr)
        return;

    const int page = score.GetPageOfLine (bar);
    const float perScoreUnit = score.ScoreToViewF (1.0f);
    const int right = measure->GetRight();
    const int x = static_cast<int> (static_cast<float> (right - score.GetPageLeftMargin (page)) / perScoreUnit);
    const int w = static_cast<int> (static_cast<float> (score.GetPageRightEdge (page) - right) / perScoreUnit);
    const int firstBar = line->m_firstBar;
    const int numBars = line->m_numBars;

    CLine* added = score.NewLine (system + 1, score.GetPage (page));
    if (added == nullptr)
        ThrowMemoryError();
    line = score.GetLine (system);
    line->m_numBars = bar - firstBar + 1;
    line->m_numPhysicalBars = line->m_numBars;
    line->m_endHOffset = w + SPLIT_END_GAP;
    added->m_hOffset = x;
    added->m_rightEdgeGap = 0;
    added->m_firstBar = bar + 1;
    added->m_numBars = numBars - line->m_numBars;
    added->m_numPhysicalBars = added->m_numBars;
    added->m_split = 1;
    score.GetBar (bar + 1)->m_flags |= CBar::SPLIT_SYSTEM;

    score.RelinkAll (false);
    score.RecalcBars();
    score.Paginate (false, false, nullptr);
    for (const int l : { system, system + 1 })
        if (CLine* relaid = score.GetLine (l))
        {
            relaid->Relayout();
            relaid->SpaceStaves();
        }
    for (int p = std::max (0, page); p < score.GetNumPages(); ++p)
        score.RelayoutPage (p);
}

// The next system's measures come back to the current one, which loses its
// right indent.
void CBreaksTask::CombineSystems()
{
    CScore& score = *m_pScore;
    const int bar = score.GetContext().m_measure;
    const int system = SystemOfBar (score, bar);
    CLine* line = score.GetLine (system);
    CLine* next = score.GetLine (system + 1);
    if (line == nullptr || next == nullptr)
        return;
    const int page = score.GetPageOfLine (bar);

    line->m_numBars += next->m_numBars;
    line->m_numPhysicalBars += next->m_numPhysicalBars;
    line->m_endHOffset = 0;
    line->Relayout();
    if (CBar* first = score.GetBar (next->m_firstBar))
        first->m_flags = static_cast<std::uint8_t> (first->m_flags & ~CBar::SPLIT_SYSTEM);

    score.DeleteLine (system + 1, false);
    score.RelinkAll (false);
    score.RecalcBars();
    score.Paginate (true, false, nullptr);
    for (int p = std::max (0, page); p < score.GetNumPages(); ++p)
        score.RelayoutPage (p);
}
