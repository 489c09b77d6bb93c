#include "tasks/edit/CEditHeaderTask.h"

#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/SixteenthOffsets.h"

#include <algorithm>
#include <utility>

// Saved, repaint record of kind 6, the dialog; Cancel stores the saved
// record back.
bool CEditHeaderTask::PrepareTask()
{
    if (m_pScore == nullptr || m_param < 0 || m_param > 3)
        return false;
    m_saved = Read();
    m_record = m_saved.record;
    AddUpdateRecord ({ UPDATE_HEADER, m_param, 0 });

    const bool done = gPageItemDialogLinks.runHeaderItemDlg && gPageItemDialogLinks.runHeaderItemDlg (*this);
    if (done)
    {
        m_bUndoValid = true;
        return true;
    }
    Write (m_saved);
    m_bRepaintAll = true;
    FinishTask();
    m_bRepaintAll = false;
    return false;
}

// Nothing further: the dialog stored the record.
void CEditHeaderTask::DoIt() {}

// The score's record and entry for the saved ones; calling it twice gives
// the first state back.
void CEditHeaderTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    TStored current = Read();
    Write (m_saved);
    m_saved = std::move (current);
}

// See the header.
void CEditHeaderTask::StoreRecord()
{
    if (m_pScore == nullptr)
        return;
    m_pScore->SetHeaderFooter (m_param, m_record);
    m_bRepaintAll = true;
    FinishTask();
    m_bRepaintAll = false;
}

// See the header.
void CEditHeaderTask::SetOffsets (int x, int y)
{
    m_record.m_xOffset = ShownOffsetToRecord (x);
    m_record.m_yOffset = ShownOffsetToRecord (y);
}

// The score's record and its entry of the active set.
CEditHeaderTask::TStored CEditHeaderTask::Read() const
{
    TStored stored;
    m_pScore->GetHeaderFooter (m_param, stored.record);
    stored.font = m_pScore->GetActiveFont (TFontSet::HEADER + m_param);
    return stored;
}

// The record stored, its entry put back as it was read.
void CEditHeaderTask::Write (const TStored& stored)
{
    m_pScore->SetHeaderFooter (m_param, stored.record);
    m_pScore->m_fontSets[std::clamp<int> (m_pScore->m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[TFontSet::HEADER + m_param] = stored.font;
}
