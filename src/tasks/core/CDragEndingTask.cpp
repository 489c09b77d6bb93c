#include "tasks/core/CDragEndingTask.h"

#include "items/CEnding.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TDragInfo.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>

namespace
{
    // The ending's own drop where the drag left it.
    void DropEnding (CEnding& ending)
    {
        TDropState drop;
        ending.Drop (drop);
    }
}

// The tool's name for a new ending, the plain one for a pressed ending.
CDragEndingTask::CDragEndingTask (CScoreItem* ending, int toolType) : m_toolType (toolType)
{
    CDragTask::BeginTask (gScore, ending == nullptr && toolType != 0 ? "Drag Ending" : "Drag", nullptr);
    m_pEnding = ending != nullptr && ending->m_type == ENDING_OBJ ? static_cast<CEnding*> (ending) : nullptr;
}

// The ending under the press, or a new one; its end is the pressed part
// of a new ending.
void CDragEndingTask::OnMouseDown (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    m_firstBar = m_bar;
    if (m_pEnding != nullptr)
    {
        if (const int found = IndexOf (gHitBar); found >= 0)
            m_firstBar = m_bar = found;
        if (! SaveBar (m_firstBar))
            ThrowMemoryError();
    }
    else if (m_toolType != 0)
    {
        m_pScore->GetContext().m_pItem = nullptr;
        if (! SaveBar (m_firstBar))
            ThrowMemoryError();
        m_pEnding = MakeNewEnding();
        if (m_pEnding == nullptr)
            ThrowMemoryError();
        gHitPart = CEnding::END_PART;
        if (auto* view = static_cast<juce::Component*> (gDragContext.m_pView))
            juce::Desktop::setMousePosition (view->localPointToGlobal (juce::Point<int> (drag.startPt[0] + 50, drag.startPt[1])));
    }
    if (m_pEnding == nullptr)
        return;
    m_part = gHitPart;
    m_vOffset = m_pEnding->m_vOffset;
    m_lastBar = m_firstBar + std::max (1, static_cast<int> (m_pEnding->m_targetBar)) - 1;
    AddUpdateSystem (m_line);
    drag.pItem = m_pEnding;
    m_pEnding->BeginDrag (drag);
    const bool ends = m_part == CEnding::START_PART || m_part == CEnding::END_PART;
    drag.bHorizontal = ends;
    drag.bVertical = ! ends;
    m_bWaitThreshold = false;
}

// Kind 9 number 1 (or, for the second-ending tool, kind 10 number 2 with
// an open end) in place of the measure's endings and end repeat.
CEnding* CDragEndingTask::MakeNewEnding()
{
    CBar* bar = m_pScore->GetBar (m_firstBar);
    if (bar == nullptr)
        return nullptr;
    alignas (8) std::uint8_t bytes[CEnding::RECORD_LENGTH] {};
    auto& ending = *reinterpret_cast<CEnding*> (bytes);
    ending.m_type = ENDING_OBJ;
    ending.InitType (FIRST_ENDING_KIND);
    if (m_toolType == SECOND_ENDING_TOOL)
    {
        ending.m_kind = SECOND_ENDING_KIND;
        ending.m_numPasses = 2;
        ending.m_textHOffset = 50;
        ending.m_endHeight = 0;
        ending.SetText ("2.");
    }
    ending.m_endHOffset = NEW_END_OFFSET;
    for (const int kind : { FIRST_ENDING_KIND, SECOND_ENDING_KIND, CBar::JUMP_END_REPEAT })
        bar->RemoveJumpKind (kind);
    return static_cast<CEnding*> (bar->AddBarItem (ending));
}

// The ending's own step; with Alt every ending takes its height.
void CDragEndingTask::OnMouseDrag (TDragInfo& drag)
{
    AddUpdateSystem (gDragContext.m_system);
    if (m_pEnding == nullptr)
        return;
    m_pEnding->MoveTo (drag);
    if (gAltDown && (drag.pixelDelta[0] != 0 || drag.pixelDelta[1] != 0))
    {
        m_bRepaintAll = true;
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            if (CBar* bar = m_pScore->GetBar (b); bar != nullptr && bar->FindEnding() != nullptr)
            {
                if (! SaveBar (b))
                    ThrowMemoryError();
                for (int n = 0; CBarItem* jump = bar->GetJump (n); ++n)
                    if (jump->m_type == ENDING_OBJ && jump != m_pEnding)
                        static_cast<CEnding*> (jump)->m_vOffset = m_pEnding->m_vOffset;
            }
    }
    FinishTask();
}

// By the part pressed; then the first measure and the score relinked.
void CDragEndingTask::OnMouseUp (TDragInfo& drag)
{
    if (m_pEnding == nullptr || m_pScore == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    // A click on an ending changes nothing (a new ending is kept as made).
    if (! drag.bMoved && m_toolType == 0)
    {
        m_bAddToUndo = false;
        if (m_pScore->GetContext().m_pItem == m_pEnding)
            AddUpdateSystem (m_line);
        return;
    }
    if (m_part == CEnding::START_HOOK_PART || m_part == CEnding::START_PART)
        DropStart (drag);
    else if (m_part == CEnding::END_PART)
        DropEnd (drag);
    else
        DropEnding (*m_pEnding);
    if (m_pEnding == nullptr)
        ThrowMemoryError();

    if (CBar* first = m_pScore->GetBar (m_firstBar))
    {
        first->CalcAttributes();
        first->LinkChain();
    }
    m_pScore->RelinkAll (false);
    m_pScore->RecalcBars();
    m_pScore->UpdateLayout();
    if (CBar* first = m_pScore->GetBar (m_firstBar))
        first->LinkItems();
    drag.pItem = nullptr;
    m_pCurItem = nullptr;
    m_bAddToUndo = true;
    FinishTask();
}

// The measure under the pointer: before the system by the slack, the one
// before it; past 768 of a measure, the next one.
void CDragEndingTask::DropStart (TDragInfo& drag)
{
    int position = 0;
    bool right = false;
    bool left = false;
    int target = BarUnder ({ drag.curPt[0], drag.curPt[1] }, position, right, left);
    if (! left && position > START_SNAP && m_pScore->GetNumBars() > 1)
        ++target;
    target = std::clamp (target, 0, m_pScore->GetNumBars() - 1);
    DropEnding (*m_pEnding);
    if (target == m_firstBar)
        return;

    CBar* from = m_pScore->GetBar (m_firstBar);
    CBar* to = m_pScore->GetBar (target);
    if (from == nullptr || to == nullptr || ! SaveBar (target))
        ThrowMemoryError();
    alignas (8) std::uint8_t bytes[CEnding::RECORD_LENGTH] {};
    std::memcpy (bytes, static_cast<const void*> (m_pEnding), CEnding::RECORD_LENGTH);
    auto& moved = *reinterpret_cast<CEnding*> (bytes);
    moved.m_targetBar = static_cast<std::int16_t> (std::max (1, m_lastBar - target + 1));
    from->RemoveBarItem (m_pEnding);
    m_pEnding = static_cast<CEnding*> (to->AddBarItem (moved));
    if (m_pEnding == nullptr)
        ThrowMemoryError();
    m_firstBar = target;
    if (CBar* last = m_pScore->GetBar (m_lastBar))
    {
        if (! SaveBar (m_lastBar))
            ThrowMemoryError();
        last->AddRepeat();
    }
    m_pEnding = static_cast<CEnding*> (m_pScore->GetBar (target)->FindEnding());
}

// The end on the measure under the pointer (lowered two font sizes): past
// the system's right edge the measure after it, before its left edge the
// one before it; at 256 or less of a measure the one before.
void CDragEndingTask::DropEnd (TDragInfo& drag)
{
    CStaff* staff = DragStaff();
    const int lower = staff != nullptr ? 2 * static_cast<int> (staff->GetFontSize (0)) : 0;
    int position = 0;
    bool right = false;
    bool left = false;
    const int hit = BarUnder ({ drag.curPt[0], drag.curPt[1] + lower }, position, right, left);
    int end = hit;
    if (! right && ! left)
    {
        end = std::max (hit, m_firstBar);
        if (position <= END_SNAP && end > m_firstBar)
            --end;
    }
    end = std::clamp (end, m_firstBar, m_pScore->GetNumBars() - 1);
    if (! SaveBars (m_firstBar, std::max (end, m_lastBar)))
        ThrowMemoryError();

    if (m_pScore->GetContext().m_pItem != nullptr && end == m_lastBar)
    {
        const CBar* last = m_pScore->GetBar (m_lastBar);
        const CPage* page = m_pPage;
        const int distance = last != nullptr ? drag.curPt[0] - last->GetRight() : 0;
        m_pEnding->m_endHOffset = static_cast<std::int16_t> (page != nullptr ? page->UnscaleSixteenths (distance) : distance);
    }
    else
        m_pEnding->m_endHOffset = static_cast<std::int16_t> (m_pEnding->m_kind == FIRST_ENDING_KIND ? FIRST_END_OFFSET : 0);
    m_pEnding->m_targetBar = static_cast<std::int16_t> (end - m_firstBar + 1);
    DropEnding (*m_pEnding);
    if (m_pEnding != nullptr && m_pEnding->m_kind == FIRST_ENDING_KIND)
    {
        m_pEnding->m_numPasses = 1;
        if (CBar* old = m_pScore->GetBar (m_lastBar))
            old->RemoveJumpKind (CBar::JUMP_END_REPEAT);
        if (CBar* last = m_pScore->GetBar (end))
            last->AddRepeat();
        // The repeats live in the same lists as the ending, which may have
        // moved in its own.
        if (CBar* first = m_pScore->GetBar (m_firstBar))
            m_pEnding = static_cast<CEnding*> (first->FindEnding());
    }
    m_lastBar = end;
}

// The measure's place among the score's measures.
int CDragEndingTask::IndexOf (const CBar* bar) const
{
    if (bar == nullptr || m_pScore == nullptr)
        return -1;
    for (int b = 0; b < m_pScore->GetNumBars(); ++b)
        if (m_pScore->GetBar (b) == bar)
            return b;
    return -1;
}

// The score's hit test of the point, then the edges of the system it names.
int CDragEndingTask::BarUnder (juce::Point<int> point, int& position, bool& beyondRight, bool& beyondLeft)
{
    TScoreContext hit = m_pScore->GetContext();
    m_pScore->HitTest (point, hit);
    int bar = std::max (0, hit.m_measure);
    position = hit.m_hPos;
    beyondRight = beyondLeft = false;
    if (const CLine* line = m_pScore->GetLine (hit.m_system); line != nullptr && line->m_numBars > 0)
    {
        const CBar* first = m_pScore->GetBar (line->m_firstBar);
        const CBar* last = m_pScore->GetBar (line->m_firstBar + line->m_numBars - 1);
        if (last != nullptr && point.x > last->GetRight() + EDGE_SLACK)
        {
            beyondRight = true;
            bar = line->m_firstBar + line->m_numBars;
        }
        else if (first != nullptr && point.x < first->GetLeft() - EDGE_SLACK)
        {
            beyondLeft = true;
            bar = std::max (0, line->m_firstBar - 1);
        }
    }
    return bar;
}
