#include "tasks/core/CDragBeatChartTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CBeatChart.h"
#include "notation/CTrkBarLayout.h"

#include <algorithm>

// The measure is the task's; the column is the hit's.
CDragBeatChartTask::CDragBeatChartTask (CBar& bar)
{
    CDragTask::BeginTask (gScore, "Drag", nullptr);
    m_column = gHitPart;
    m_barIndex = m_bar;
    if (m_pScore != nullptr)
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            if (m_pScore->GetBar (b) == &bar)
                m_barIndex = b;
}

// The range from 8 pixels right of the previous column's start to 8 left
// of the next one's (the note area's ends for the outer columns).
void CDragBeatChartTask::OnMouseDown (TDragInfo& drag)
{
    CBar* bar = m_pScore != nullptr ? m_pScore->GetBar (m_barIndex) : nullptr;
    CBeatChart* chart = bar != nullptr ? bar->GetBeatChart() : nullptr;
    if (chart == nullptr)
        return;
    // The items of every track are laid out again on the moved columns.
    if (! SaveBar (m_barIndex) || ! SaveTrkBars (0, m_barIndex, m_pScore->GetNumTracks() - 1, m_barIndex))
        ThrowMemoryError();
    const int count = chart->GetNumPulses();
    m_column = std::clamp (m_column, 0, std::max (0, count - 1));
    const int left = m_column > 0 ? bar->PosToX (chart->GetPulse (m_column - 1).slot) : bar->PosToX (0);
    const int right = m_column + 1 < count ? bar->PosToX (chart->GetPulse (m_column + 1).slot) : bar->PosToX (1024);
    m_pageRect[0] = left + MIN_GAP;
    m_pageRect[2] = std::max (0, right - MIN_GAP - m_pageRect[0]);
    drag.itemPt[0] = bar->PosToX (chart->GetPulse (m_column).slot);
    AddUpdateSystem (m_line);
}

// Column i > 0: its start by the clamped movement; column 0: the note
// area's start.
void CDragBeatChartTask::OnMouseDrag (TDragInfo& drag)
{
    CBar* bar = m_pScore != nullptr ? m_pScore->GetBar (m_barIndex) : nullptr;
    CBeatChart* chart = bar != nullptr ? bar->GetBeatChart() : nullptr;
    if (chart == nullptr)
        return;
    // Column 0 is the start of the notes: the measure's note-area offset
    // is worked out again from its opening whenever the score is laid out,
    // so the first column itself moves within the note area.
    const auto [left, right] = GetRange();
    const int now = bar->XToPos (std::clamp (drag.curPt[0], left, right), true);
    const int before = bar->XToPos (std::clamp (drag.prevPt[0], left, right), true);
    TPulse& pulse = chart->GetPulse (m_column);
    const int d = std::clamp (now - before, -pulse.slot, 1024 - pulse.slot);
    pulse.slot = static_cast<std::int16_t> (pulse.slot + d);
    pulse.numSlots = static_cast<std::int16_t> (pulse.numSlots - d);
    if (m_column > 0)
    {
        TPulse& previous = chart->GetPulse (m_column - 1);
        previous.numSlots = static_cast<std::int16_t> (previous.numSlots + d);
    }
    bar->LinkChain();
    ArrangeMeasure();
    AddUpdateSystem (m_line);
    FinishTask();
}

// Filed only when the pointer moved.
void CDragBeatChartTask::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved;
    FinishTask();
}

// All modes, every track.
void CDragBeatChartTask::ArrangeMeasure()
{
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
        if (CTrkBar* trkBar = m_pScore->GetTrkBar (t, m_barIndex))
        {
            trkBar->LinkChain();
            CTrkBarLayout (*trkBar).ArrangeItems (0);
        }
}
