/*
 * Plays a mouse tool against a laid-out score without a window. A test passes the point PressAt
 * answers to Drive as the press, then can look at the outcome with ItemsOf.
 */
#include "support/ToolPress.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/core/CDragTask.h"

// The fields the page view's hit test fills for a press.
juce::Point<int> ToolPress::PressAt (CScore& score, int bar, int slot, int staffPos, int track)
{
    score.SetCurPosition (track, 0, bar, 0);
    TScoreContext& context = score.GetContext();
    CBar& measure = *score.GetBar (bar);
    // The staff comes from the line the measure was laid out on, so the score must have its layout
    // before a press.
    const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (track);
    context.m_hPos = slot;
    context.m_clock = measure.PosToClock (slot);
    context.m_staff = 0;
    context.m_hitValues[0] = staffPos;
    // The measure gives x from the slot and the staff gives y from the staff position.
    const juce::Point<int> point { measure.PosToX (slot), staff.PosToY (staffPos, 0, 0) };
    context.m_point[0] = point.x;
    context.m_point[1] = point.y;
    return point;
}

// The release where the last move left the pointer.
bool ToolPress::Drive (CDragTask* task, juce::Point<int> press, const std::vector<juce::Point<int>>& moves)
{
    task->MouseDown (press);
    // Starts at the press, so with no moves the release falls on the pressed point, as in a plain
    // click.
    juce::Point<int> last = press;
    for (const juce::Point<int> point : moves)
    {
        task->MouseDrag (point);
        last = point;
    }
    task->MouseUp (last);
    // The task is filed or deleted here, so the caller must not use the pointer afterwards.
    return CDragTask::FileReleasedTask (task);
}

// The measure's live records of the type, in their order.
std::vector<CBarItem*> ToolPress::ItemsOf (CScore& score, int bar, TItemType type, int track)
{
    std::vector<CBarItem*> found;
    for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
        if (item->m_type == type)
            found.push_back (item);
    return found;
}
