#include "tasks/core/CDragStaffTask.h"

#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/SystemSpan.h"

#include <algorithm>

// The staff of the track in the current system; the systems and pages are
// saved whole.
CDragStaffTask::CDragStaffTask (int track, int row) : m_track (track), m_row (row)
{
    CDragTask::BeginTask (gScore, "Drag Staff", nullptr);
    m_system = m_line;
    if (m_pScore != nullptr && (! SavePages() || ! SaveLines()))
        ThrowMemoryError();
}

// Near the staff's left end the drag changes the left indent.
void CDragStaffTask::OnMouseDown (TDragInfo& drag)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr || m_pPage == nullptr)
        return;
    juce::Rectangle<int> bounds;
    CStaff::Ops::GetBounds (*staff, bounds);
    juce::Rectangle<int> page;
    CPage::Ops::GetBounds (*m_pPage, page);
    m_indentHandle = drag.startPt[0] < (page.getX() + bounds.getX()) / 2;
    drag.itemPt[1] = staff->GetTop (0);
    m_bRepaintPage = true;
}

// Score units of a pointer movement, through the page's scale.
int CDragStaffTask::PageUnits (int pixels) const
{
    return m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * pixels) / 16 : pixels;
}

// Sideways the indents, up and down the distances.
void CDragStaffTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    if (drag.bHorizontal)
        MoveIndent (PageUnits (drag.pixelDelta[0]));
    else
        MoveVertically (PageUnits (drag.pixelDelta[1]));
    FinishTask();
}

// The left indent near the staff's start, the right one elsewhere.
void CDragStaffTask::MoveIndent (int dx)
{
    if (dx == 0)
        return;
    const int last = SystemSpan::LastSystem (*m_pScore, m_system, gCtrlDown, gAltDown);
    for (int l = m_system; l <= last; ++l)
        if (CLine* line = m_pScore->GetLine (l))
        {
            if (m_indentHandle)
                line->m_hOffset = std::max (0, line->m_hOffset + dx);
            else
                line->m_endHOffset = std::max (0, line->m_endHOffset - dx);
            line->Relayout();
        }
}

// A text row's distance, the system's distance on its first staff, or the
// staff's own distance, the same change reaching the systems in reach.
void CDragStaffTask::MoveVertically (int dy)
{
    CLine* line = m_pScore->GetLine (m_system);
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr || dy == 0 || staff->IsLocked())
        return;
    m_movedVertically = true;
    const int last = SystemSpan::LastSystem (*m_pScore, m_system, gCtrlDown, gAltDown);
    const int defaultStaff = m_pScore->m_engraver.staffSpace;
    const int defaultSystem = m_pScore->m_engraver.systemSpace;

    if (m_row > 0 && m_row < CStaff::NUM_ROWS && staff->m_staffHidden[m_row - 1] == 0)
    {
        const int value = std::max (MIN_ROW_DISTANCE, staff->m_distance[m_row - 1] + dy);
        for (int l = m_system; l <= last; ++l)
            if (CStaff* each = m_pScore->GetLine (l)->GetStaff (m_track))
                each->m_distance[m_row - 1] = value;
    }
    else if (m_track == 0)
    {
        const int result = line->m_vOffset + dy;
        const bool pageTop = line->m_firstOnPage != 0;
        if ((pageTop && result < MIN_PAGE_TOP) || (! pageTop && result < defaultSystem - BELOW_DEFAULT))
            return;
        for (int l = m_system; l <= last; ++l)
            m_pScore->GetLine (l)->m_vOffset += dy;
    }
    else
    {
        const int result = staff->m_vOffset + dy;
        if (result < defaultStaff - BELOW_DEFAULT && dy < 0)
            return;
        for (int l = m_system; l <= last; ++l)
            if (CStaff* each = m_pScore->GetLine (l)->GetStaff (m_track))
                each->m_vOffset += dy;
    }
    for (int l = m_system; l < m_pScore->GetNumLines(); ++l)
        m_pScore->GetLine (l)->SpaceStaves();
    if (m_pPage != nullptr)
        m_pPage->Relayout();
}

// A vertical drag of a locked staff changed nothing; else the layout is
// worked out again as undo and redo will.
void CDragStaffTask::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved && (m_movedVertically || drag.bHorizontal);
    if (m_bAddToUndo && m_pScore != nullptr)
    {
        m_pScore->RecalcBars();
        m_pScore->UpdateLayout();
    }
    m_bRepaintAll = true;
    FinishTask();
}
