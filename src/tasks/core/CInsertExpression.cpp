#include "tasks/core/CInsertExpression.h"

#include "items/CTrkBarCollisions.h"
#include "items/ExpressionTechnique.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstring>

// The record at the press, then the dialog's values taken in.
CInsertExpression::CInsertExpression (const TExprAttributes& record, bool above) : m_above (above)
{
    CDragTask::BeginTask (gScore, "Insert Expression", nullptr);
    gFoundTrkBar = m_pTrkBar;
    gHitPart = WHOLE_ITEM;
    if (m_pScore == nullptr || m_pTrkBar == nullptr || m_pBar == nullptr)
        return;

    alignas (8) std::uint8_t bytes[CExpression::RECORD_LENGTH] {};
    auto& expression = *reinterpret_cast<CExpression*> (bytes);
    expression.m_type = EXPRESSION_OBJ;
    expression.m_length = CExpression::RECORD_LENGTH;
    expression.IBarItem (m_voice, std::max (0, static_cast<int> (m_context.m_clock)), std::clamp (m_context.m_hPos, 0, 1023));
    expression.SetStaff (std::clamp (m_context.m_staff, 0, 7));
    expression.m_startTempo = record.startTempo;
    expression.m_endTempo = record.endTempo;

    // A tempo change or an expression of every track belongs to the measure.
    const bool barLevel = record.kind == CExpression::TEMPO_CHANGE || record.allTracks != 0;
    CItemArray* items = barLevel ? m_pBar->GetItems() : m_pTrkBar->GetItems();
    if (barLevel && ! SaveBar (m_bar))
        ThrowMemoryError();
    CBarItem* placed = barLevel ? m_pBar->AddBarItem (expression) : m_pTrkBar->InsertItem (expression, false);
    if (placed == nullptr || items == nullptr)
        ThrowMemoryError();
    CExpression* made = CExpression::SetAttributes (*items, static_cast<CExpression&> (*placed), record);
    if (made == nullptr)
        ThrowMemoryError();
    made->m_endSlot = 0;
    made->SetFlag (CExpression::PLAY_ALL_VOICES, record.playAllVoices != 0);
    made->m_unisonType = record.unisonType;
    made->m_vOffset = static_cast<std::int16_t> (m_above ? ABOVE_V_OFFSET : BELOW_V_OFFSET);
    if (m_pTrack != nullptr)
        ApplyTechniqueToExpression (*made, *m_pTrack);
    if (barLevel)
    {
        m_pBar->LinkItems();
        m_bRepaintAll = true;
    }
    else
        m_pHolder = m_pTrkBar;
    m_pCurItem = made;
    AddUpdateTrkBar (*m_pTrkBar);
}

// Always filed; collisions are avoided whatever the preference says.
void CInsertExpression::OnMouseUp (TDragInfo& drag)
{
    CBarItem* item = static_cast<CBarItem*> (m_pCurItem);
    CDragTask::OnMouseUp (drag);
    m_bAddToUndo = item != nullptr;
    SettleInserted (item);
}

// A key insertion has no press: the inserted expression is settled and the
// task finished as the release would; false when nothing was inserted.
bool CInsertExpression::FinishWithoutPress()
{
    CBarItem* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return false;
    m_bAddToUndo = true;
    SettleInserted (item);
    FinishTask();
    return IsAddToUndo() && IsUndoValid();
}

// Clear of collisions in its track-bar, then the bars recalculated.
void CInsertExpression::SettleInserted (CBarItem* item)
{
    if (item != nullptr && m_pHolder != nullptr)
    {
        const bool collisions = gPrefs.m_collisions;
        gPrefs.m_collisions = true;
        m_pHolder->LinkChain();
        CTrkBarCollisions (*m_pHolder).AvoidCollisions (*item);
        gPrefs.m_collisions = collisions;
    }
    if (m_pScore != nullptr)
        m_pScore->RecalcBars();
}
