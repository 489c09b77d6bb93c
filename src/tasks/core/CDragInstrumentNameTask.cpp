#include "tasks/core/CDragInstrumentNameTask.h"

#include "model/score/CScore.h"

// The record's copy is the undo.
CDragInstrumentNameTask::CDragInstrumentNameTask()
{
    BeginPageText ("Drag Header Item", UPDATE_HEADER_BLOCK, 0);
    if (m_pScore != nullptr)
        m_pScore->GetInstrumentNameText (m_saved);
}

// The copy and the score's record change places.
void CDragInstrumentNameTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    TTitleText live;
    m_pScore->GetInstrumentNameText (live);
    m_pScore->SetInstrumentNameText (m_saved);
    m_saved = live;
}

// Both offsets follow the pointer.
void CDragInstrumentNameTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    TTitleText record;
    m_pScore->GetInstrumentNameText (record);
    record.m_xOffset += StepX (drag);
    record.m_yOffset += StepY (drag);
    m_pScore->SetInstrumentNameText (record);
    FinishTask();
}

// A part keeps its offset from the main score's record.
void CDragInstrumentNameTask::OnMouseUp (TDragInfo& drag)
{
    CDragTask::OnMouseUp (drag);
    m_bRepaintAll = true;
    if (m_pScore != nullptr && m_pScore->IsPartScore())
    {
        TTitleText record;
        m_pScore->GetInstrumentNameText (record);
        const std::int16_t position[2] = { static_cast<std::int16_t> (record.m_xOffset),
                                           static_cast<std::int16_t> (record.m_yOffset) };
        m_pScore->SetPartItemOffset (227, 0, 2, position, 0);
    }
}
