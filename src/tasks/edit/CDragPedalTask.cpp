#include "tasks/edit/CDragPedalTask.h"

#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"

#include <cstring>

// The drag's name by what the press asks for; the point is added after the
// base has saved the track-bar, so that undo takes it away again.
bool CDragPedalTask::BeginTask (CScore* score, const juce::String&, CScoreItem* item)
{
    auto* pedal = item != nullptr && item->GetType() == PEDAL_OBJ ? static_cast<CPedal*> (item) : nullptr;
    const bool add = gAltDown && pedal != nullptr && pedal->PointCount() >= 1 && gHitPart == OFF_POINTS;
    CDragTask::BeginTask (score, add ? "add pedal point" : "drag pedal position", item);
    if (! add)
        return true;
    gAltDown = false;
    if (AddPoint())
        m_bAddPoint = 1;
    else
    {
        m_pCurItem = nullptr;
        m_bPointRefused = true;
    }
    return true;
}

// 10 bytes more, the points one record up, the first one at the pressed slot.
bool CDragPedalTask::AddPoint()
{
    auto* pedal = static_cast<CPedal*> (m_pCurItem);
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr || m_pScore == nullptr)
        return false;
    const int count = pedal->PointCount();
    CBarItem* grown = m_pTrkBar->GetItems()->ResizeItem (pedal, CBend::POINT_LENGTH);
    if (grown == nullptr)
        return false;
    pedal = static_cast<CPedal*> (grown);
    m_pCurItem = pedal;
    auto* points = reinterpret_cast<std::uint8_t*> (&pedal->GetPoint (0));
    std::memmove (points + CBend::POINT_LENGTH, points, static_cast<std::size_t> (count * CBend::POINT_LENGTH));
    std::memset (points, 0, CBend::POINT_LENGTH);
    pedal->m_numPoints = static_cast<std::int16_t> (count + 1);
    const TScoreContext& at = m_pScore->GetContext();
    const int bars = at.m_measure - m_pTrkBar->GetResolvedBarIndex();
    pedal->SetPointSlot (0, at.m_hPos + bars * 1024 - pedal->m_slot);
    AddUpdateTrkBar (*m_pTrkBar);
    return true;
}

// The base step: the pedal's own drag moves the pressed handle.
void CDragPedalTask::OnMouseDrag (TDragInfo& drag)
{
    CDragTask::OnMouseDrag (drag);
}

// The points in order (the end kept 300 slots after the start), then the
// base release; an added point always counts as a change.
void CDragPedalTask::MouseUp (juce::Point<int> point)
{
    if (auto* item = static_cast<CBarItem*> (m_pCurItem); item != nullptr && item->m_type == PEDAL_OBJ)
        static_cast<CPedal*> (item)->SortPoints();
    CDragTask::MouseUp (point);
    if (m_bAddPoint != 0)
        m_bAddToUndo = true;
    // A point that found no room changed nothing: there is nothing to undo.
    if (m_bPointRefused)
        m_bAddToUndo = false;
}
