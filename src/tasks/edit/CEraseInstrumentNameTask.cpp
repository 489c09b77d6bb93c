#include "tasks/edit/CEraseInstrumentNameTask.h"

#include "model/score/CScore.h"

// The copy takes the score's record; the score keeps an empty one.
void CEraseInstrumentNameTask::EraseName()
{
    if (m_pScore == nullptr)
        return;
    m_pScore->GetInstrumentNameText (m_savedName);
    m_bRepaintPage = true;
    m_pScore->SetInstrumentNameText (TTitleText {});
}

// Undo and redo both exchange, so a second call gives the first state back
// (the undo list repaints afterwards).
void CEraseInstrumentNameTask::SwapUndoState()
{
    if (m_pScore != nullptr)
    {
        TTitleText live;
        m_pScore->GetInstrumentNameText (live);
        m_pScore->SetInstrumentNameText (m_savedName);
        m_savedName = live;
    }
    m_bRepaintPage = true;
}
