#include "tasks/core/CDragHeaderTask.h"

#include "model/score/CScore.h"

#include <algorithm>

// The record's copy is the undo.
CDragHeaderTask::CDragHeaderTask (int index)
{
    m_index = std::clamp (index, 0, 3);
    BeginPageText ("Drag Header Item", UPDATE_HEADER, m_index);
    if (m_pScore != nullptr)
        m_pScore->GetHeaderFooter (m_index, m_saved);
}

// The copy and the score's record change places.
void CDragHeaderTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    THeaderFooter live;
    m_pScore->GetHeaderFooter (m_index, live);
    m_pScore->SetHeaderFooter (m_index, m_saved);
    m_saved = live;
}

// Both offsets follow the pointer.
void CDragHeaderTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    THeaderFooter record;
    m_pScore->GetHeaderFooter (m_index, record);
    record.m_xOffset += StepX (drag);
    record.m_yOffset += StepY (drag);
    m_pScore->SetHeaderFooter (m_index, record);
    FinishTask();
}

// A part keeps its offset from the main score's record.
void CDragHeaderTask::OnMouseUp (TDragInfo& drag)
{
    CDragTask::OnMouseUp (drag);
    m_bRepaintAll = true;
    if (m_pScore != nullptr && m_pScore->IsPartScore())
    {
        THeaderFooter record;
        m_pScore->GetHeaderFooter (m_index, record);
        const std::int16_t position[2] = { static_cast<std::int16_t> (record.m_xOffset),
                                           static_cast<std::int16_t> (record.m_yOffset) };
        m_pScore->SetPartItemOffset (226, m_index, 2, position, 0);
    }
}
