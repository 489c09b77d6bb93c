#include "tasks/edit/CEditExprTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

// Only a live expression whose record fits the edit's copy is taken.
bool CEditExprTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, EXPRESSION_OBJ, CExpression::RECORD_LENGTH, MAX_RECORD_BYTES);
    if (item == nullptr)
        return false;
    m_pExpression = static_cast<CExpression*> (item);
    if (m_pTrack != nullptr)
        m_sound = TItemVoiceSound::Of (*m_pTrack, m_pExpression->GetVoice());
    m_pExpression->GetAttributes (m_attributes);
    return gNoteItemDialogLinks.runEditExprDlg && gNoteItemDialogLinks.runEditExprDlg (*this);
}

// The measure and track-bar saved; a copy with the new settings inserted
// at its level, the old one marked deleted.
void CEditExprTask::DoIt()
{
    if (m_pExpression == nullptr)
        return;
    CScore& score = *m_pScore;
    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (score, *m_pExpression, track, bar);
    if (bar < 0)
        return;
    if (holder == nullptr)
        track = m_curTrack;
    CTrkBar* trkBar = holder != nullptr ? holder : score.GetTrkBar (track, bar);
    CBar* measure = score.GetBar (bar);
    if (trkBar == nullptr || measure == nullptr || ! SaveBar (bar) || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    SetRepaintPage (true);

    // The copy is edited in a list of its own, where it may grow for its text.
    std::unique_ptr<CItemArray> scratch = CItemArray::CreateClosed();
    CBarItem* copy = scratch != nullptr ? scratch->AppendItem (*m_pExpression) : nullptr;
    if (copy == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    const bool wasTempo = m_pExpression->GetExprKind() == CExpression::TEMPO_CHANGE;
    // Marked before the insertion, which may move the records of its list.
    m_pExpression->CBarItem::m_flags |= BAR_ITEM_DELETED;
    m_pExpression = nullptr;
    CExpression* edited = CExpression::SetAttributes (*scratch, *static_cast<CExpression*> (copy), m_attributes);
    if (edited == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    edited->CBarItem::m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_SELECTED);

    const bool barLevel = edited->GetExprKind() == CExpression::TEMPO_CHANGE || edited->HasFlag2 (CExpression::ALL_TRACKS);
    CBarItem* inserted = barLevel ? measure->AddBarItem (*edited) : trkBar->InsertItem (*edited, false);
    if (inserted == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };

    score.GetContext().m_pItem = inserted;

    if (wasTempo || edited->GetExprKind() == CExpression::TEMPO_CHANGE)
    {
        score.RecalcBars();
        SetTempoChanged();
    }
    AddUpdateTrkBar (track, bar);
    trkBar->LinkChain();
}
