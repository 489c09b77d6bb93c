#include "tasks/edit/CMoveTask.h"

#include "model/score/CScore.h"
#include "tasks/edit/CPasteTask.h"

#include <memory>

// The paste runs inside this task and is never filed: this task's
// snapshots, saved before either change, bring back both.
void CMoveTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    const TScoreContext drop = m_pScore->GetContext();
    m_bAutoDeselect = m_param != -1;

    auto paste = std::make_unique<CPasteTask>();
    paste->CommandTask (m_pScore, "Paste", CPasteTask::CMD_PASTE, CPasteTask::PARAM_PASTE);
    if (paste->LoadClipboard (false))
    {
        const CPasteTask::TPasteRange range = paste->GetPasteRange();
        if (! SaveRange (range.firstTrack, range.firstBar, range.lastTrack, range.lastBar))
            return;
    }

    CDeleteTask::DoIt();

    m_pScore->GetContext() = drop;
    paste->DoIt();
    m_bRepaintAll = true;
}
