#include "tasks/core/CDragOssiaTask.h"

#include "model/items/CTrkBarSearch.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>

// The systems are saved whole; no track-bar is dragged.
CDragOssiaTask::CDragOssiaTask (int track, int row) : m_track (track), m_row (std::clamp (row, 0, CStaff::NUM_ROWS - 1))
{
    CDragTask::BeginTask (gScore, "Drag", nullptr);
    gFoundTrkBar = nullptr;
    m_system = m_line;
    if (m_pScore != nullptr && ! SaveLines())
        ThrowMemoryError();
}

// Rows above the staff come nearer as the pointer goes down, rows below it
// go farther.
int CDragOssiaTask::MovedDistance (int distance, bool hidden, int row, int dy)
{
    const int from = hidden ? 0 : distance;
    const int moved = row == 3 || row == 4 ? from - dy : from + dy;
    return std::max (MIN_DISTANCE, moved);
}

// Only vertical moves act.
void CDragOssiaTask::OnMouseDrag (TDragInfo& drag)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr || drag.pixelDelta[1] == 0 || m_row < 3 || m_row > 6)
        return;
    const int dy = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[1]) / 16 : drag.pixelDelta[1];
    staff->m_distance[m_row] = MovedDistance (staff->m_distance[m_row], staff->m_staffHidden[m_row] != 0, m_row, dy);
    line->SpaceStaves();
    m_moved = true;
    FinishTask();
}

// Filed when a row moved.
void CDragOssiaTask::OnMouseUp (TDragInfo&)
{
    m_bAddToUndo = m_moved;
    if (m_moved)
        m_pScore->UpdateLayout();
    FinishTask();
}
