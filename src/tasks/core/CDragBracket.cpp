/*
 * Moves or stretches one staff bracket while the mouse drags it, writing the result straight into
 * the score's staves. The constructor starts the task and saves the score, each drag step edits
 * the bracket and lays out the systems it visits, and the release decides whether the change is
 * filed. The bracket is found again at each step from its system, track and entry indices, so no
 * pointer to it is held between events.
 */
#include "tasks/core/CDragBracket.h"

#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "tasks/core/SystemSpan.h"

#include <algorithm>

// A brace is named as one.
CDragBracket::CDragBracket (int track, int entry) : m_track (track), m_entry (std::clamp (entry, 0, CStaff::NUM_BRACKETS - 1))
{
    CDragTask::BeginTask (gScore, "Drag Bracket", nullptr);
    m_system = m_line;
    if (m_pScore == nullptr)
        return;
    // The whole score is saved because a drag can write to systems other than the pressed one.
    if (! SaveAll())
        ThrowMemoryError();
    if (const CLine* line = m_pScore->GetLine (m_system))
        if (const CStaff* staff = line->GetStaff (m_track); staff != nullptr && staff->m_brackets[m_entry].type == TBracket::BRACE)
            SetName ("Drag Brace");
}

// Left of the staff by at least its width.
int CDragBracket::ClampedOffset (int offset, int dx, int width)
{
    // With offset -20, dx 15 and width 10 the sum -5 is too near, so the result is -10.
    return std::min (offset + dx, -width);
}

// Sideways the offset, up and down the bracket's bottom staff.
void CDragBracket::OnMouseDrag (TDragInfo& drag)
{
    CLine* line = m_pScore != nullptr ? m_pScore->GetLine (m_system) : nullptr;
    CStaff* staff = line != nullptr ? line->GetStaff (m_track) : nullptr;
    if (staff == nullptr)
        return;
    TBracket& bracket = staff->m_brackets[m_entry];
    if (drag.bHorizontal)
    {
        const int dx = m_pPage != nullptr ? m_pPage->UnscaleSixteenths (16 * drag.pixelDelta[0]) / 16 : drag.pixelDelta[0];
        bracket.hOffset = static_cast<std::int16_t> (ClampedOffset (bracket.hOffset, dx, bracket.width));
        const int last = SystemSpan::LastSystem (*m_pScore, m_system, gCtrlDown, gAltDown);
        for (int l = m_system; l <= last; ++l)
            if (CLine* each = m_pScore->GetLine (l))
            {
                // The others take the resulting offset, not the movement, so they line up even if
                // they differed before.
                if (CStaff* same = each->GetStaff (m_track); same != nullptr && l != m_system)
                    same->m_brackets[m_entry].hOffset = bracket.hOffset;
                each->UpdateLayout();
            }
    }
    else
    {
        // The bottom reaches the staff under the pointer, in every system.
        int under = m_track;
        // The last staff starting at or above the pointer wins: with tops 100, 200 and 300, y 250
        // gives staff 1, a span of 1 from track 0.
        for (int s = 0; s < line->m_numStaves; ++s)
            if (const CStaff* each = line->GetStaff (s); each != nullptr && each->GetTop (0) <= drag.curPt[1])
                under = s;
        const int span = std::max (0, under - m_track);
        for (int l = 0; l < m_pScore->GetNumLines(); ++l)
            if (CLine* each = m_pScore->GetLine (l))
            {
                if (CStaff* same = each->GetStaff (m_track))
                    same->m_brackets[m_entry].staffSpan = static_cast<std::uint8_t> (span);
                each->UpdateLayout();
            }
    }
    m_bRepaintAll = true;
    FinishTask();
}

// Filed only when the pointer moved.
void CDragBracket::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved;
    FinishTask();
}
