#include "tasks/edit/CBarlineTask.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>

// The type a command stores; commands without one clear the side.
namespace
{
    int TypeOfCommand (int command)
    {
        if (command == CBarlineTask::DOUBLE)
            return 1;
        if (command == CBarlineTask::TYPE_5)
            return 5;
        return 0;
    }
}

// One measure each side is saved: a left bar line also clears the right
// one of the measure before.
void CBarlineTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const TScoreContext& context = score.GetContext();
    const int bar = context.m_measure;
    CBar* measure = score.GetBar (bar);
    if (measure == nullptr)
        return;
    m_doubleBarAtEnd = score.m_settings.doubleBarAtEnd;
    if (! SaveLines() || ! SaveBars (std::max (0, bar - 1), std::min (score.GetNumBars() - 1, bar + 1)))
        ThrowMemoryError();

    const int type = TypeOfCommand (m_cmd);
    const bool secondHalf = context.m_hPos >= HALF_SLOT;

    if (m_cmd == FINAL)
        SetRightBarline (*measure, FINAL_TYPE);
    else if (m_cmd == REPEAT && secondHalf)
        measure->AddRepeat();
    else if (m_cmd == REPEAT)
        measure->SetLeftType (START_REPEAT_TYPE);
    else if (secondHalf)
        SetRightBarline (*measure, type);
    else
        SetLeftBarline (*measure, bar, type);

    // The bar line's room changes the measure's width: its system is
    // spaced and justified again.
    JustifySystemOfBar (*this, score, bar);
    score.LinkJumps();
    score.RecalcBars();
    if (CLine* line = score.GetBar (bar)->GetLine())
        AddUpdateLine (*line);
}

// The normal bar line clears this side and the previous measure's right
// one; on the first measure it is the systems' left edge line instead.
void CBarlineTask::SetLeftBarline (CBar& measure, int bar, int type)
{
    CScore& score = *m_pScore;
    if (m_cmd == NORMAL)
    {
        measure.SetLeftType (0);
        if (CBar* previous = bar > 0 ? score.GetBar (bar - 1) : nullptr)
            previous->SetRightType (0);
        if (bar == 0)
        {
            score.m_settings.leftEdge = score.GetNumTracks() == 1 ? ! score.m_settings.leftEdge : true;
            m_bRepaintAll = true;
        }
        return;
    }
    if (m_cmd == DOUBLE || m_cmd == TYPE_5)
        measure.SetLeftType (type);
}

// A measure's end repeat is a jump item: it goes with the old type.
void CBarlineTask::SetRightBarline (CBar& measure, int type)
{
    measure.RemoveJumpKind (CBar::JUMP_END_REPEAT);
    measure.SetRightType (0);
    if (m_pScore != nullptr && measure.m_number == m_pScore->GetNumBars() - 1)
    {
        m_pScore->m_settings.doubleBarAtEnd = type != FINAL_TYPE;
        if (type == FINAL_TYPE)
            return;
    }
    measure.SetRightType (type);
}

// The score setting the snapshots do not hold goes first: the exchange
// lays the measures out with it.
void CBarlineTask::SwapUndoState()
{
    if (m_pScore != nullptr)
        std::swap (m_doubleBarAtEnd, m_pScore->m_settings.doubleBarAtEnd);
    CScoreTask::SwapUndoState();
    if (m_pScore == nullptr)
        return;
    // The repeats and the measures' room follow the bar lines given back.
    m_pScore->LinkJumps();
    m_pScore->RecalcBars();
}
