#include "app/PageDataMode.h"

#include "app/CPagePane.h"
#include "app/PageMouseState.h"
#include "commands/ScoreAccessors.h"
#include "items/CData.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/PageViewGlobals.h"
#include "tasks/core/CDragTask.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // The five-line staff's line map.
    constexpr int FIVE_LINE_MAP = 0x7C0;
    constexpr int MAX_VALUE = 127;

    // The item being dragged, its track-bar and its task (filed at once,
    // not owned), and the press point.
    CData* gDataItem = nullptr;
    CTrkBar* gDataItemTrkBar = nullptr;
    CDragTask* gDataDragTask = nullptr;
    juce::Point<int> gDataPress;

    // The shown score when it has music; none on a part, whose copy of the
    // music is built again from the main score at each showing, out of
    // Edit > Undo's reach: the data mode neither drags nor draws there.
    CScore* DataScore()
    {
        CScore* score = gScore;
        return score != nullptr && ! score->IsPartScore() && score->GetNumTracks() > 0 && score->GetNumBars() > 0 ? score : nullptr;
    }

    int Controller()
    {
        return gToolState.m_cursorState;
    }

    bool IsControllerItem (const CBarItem& item)
    {
        return item.m_type == CONTROLLER_OBJ && ! item.IsDeleted()
            && CData::Ops::MatchesController (static_cast<const CData&> (item), Controller());
    }

    // The measure and track-bar of the staff's track under a page x, in
    // the system of the mouse context.
    bool FindBarAt (CScore& score, juce::Point<int> point, int& measure)
    {
        CLine* line = gMouseContext.GetLine (score);
        if (line == nullptr)
            return false;
        TScoreContext at = gMouseContext;
        if (! line->HitStaff (point, at))
            return false;
        measure = at.m_measure;
        return measure >= 0 && measure < score.GetNumBars();
    }

    // The curve's point held to the system's start, the staff's right edge
    // and the row's band.
    juce::Point<int> ClampToRow (CScore& score, juce::Point<int> point)
    {
        if (gDataStaff == nullptr)
            return point;
        if (const CLine* line = gMouseContext.GetLine (score))
            point.x = std::max (point.x, line->GetStartX());
        juce::Rectangle<int> bounds;
        CStaff::Ops::GetBounds (*gDataStaff, bounds);
        point.x = std::min (point.x, bounds.getRight());
        const int bottom = PageDataMode::BandBottom (*gDataStaff, gDataStaffRow);
        point.y = std::clamp (point.y, bottom - PageDataMode::BandSpan (*gDataStaff), bottom);
        return point;
    }

    // The y of a value in the band of a row.
    int ValueToY (const CStaff& staff, int row, int value)
    {
        return PageDataMode::BandBottom (staff, row) - value * PageDataMode::BandSpan (staff) / 128;
    }

    // A data item of the controller near the point in the context's track-bar.
    CData* FindItemAt (CScore& score, juce::Point<int> point)
    {
        CTrkBar* trkBar = gMouseContext.GetTrkBar (score);
        CBar* bar = gMouseContext.GetBar (score);
        const CStaff* staff = gMouseContext.GetStaff (score);
        if (trkBar == nullptr || bar == nullptr || staff == nullptr)
            return nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
        {
            if (! IsControllerItem (*cursor))
                continue;
            auto& data = static_cast<CData&> (*cursor);
            const int x = bar->ClockToX (data.m_clock);
            const int y = ValueToY (*staff, gMouseContext.m_staff, CData::Ops::GetValue (data));
            if (std::abs (x - point.x) <= PageDataMode::ITEM_REACH && std::abs (y - point.y) <= PageDataMode::ITEM_REACH)
            {
                gDataItemTrkBar = trkBar;
                return &data;
            }
        }
        return nullptr;
    }

    // The hit test of the point into the mouse context on the pane's page.
    void HitIntoMouseContext (CScore& score, CPagePane& pane, juce::Point<int> point)
    {
        gMouseContext = score.m_context;
        gMouseContext.m_page = pane.GetPageIndex();
        gMouseContext.m_pView = &pane;
        score.HitTest (point, gMouseContext);
    }

    // A new curve from the press point.
    void StartCurve (CScore& score, CPagePane& pane, juce::Point<int> point)
    {
        score.m_context.m_page = pane.GetPageIndex();
        score.HitTest (point, score.m_context);
        gDataStraight = gShiftDown;
        gDataOrigin = point;
        HitIntoMouseContext (score, pane, point);
        gDataStaff = gMouseContext.GetStaff (score);
        score.SetCurPosition (gMouseContext.m_track, gMouseContext.m_staff, gMouseContext.m_measure, -1);
        gDataPoints.clear();
        gDataStaffRow = gMouseContext.m_staff;
        gDataPoints.add (ClampToRow (score, point));
    }

    // The dragged item's value from the row under the pointer and, once
    // the pointer has moved sideways, its clock.
    void DragItem (CScore& score, CPagePane& pane, juce::Point<int> point)
    {
        HitIntoMouseContext (score, pane, point);
        score.m_context = gMouseContext;
        if (gDataDragTask == nullptr)
        {
            gDataItemTrkBar->LinkChain();
            auto* task = new CDragTask();
            if (! task->BeginTask (&score, "Drag Data Value", gDataItem))
            {
                delete task;
                gDataItem = nullptr;
                return;
            }
            score.AddUndoTask (task);
            gDataDragTask = task;
        }
        if (const CStaff* staff = gMouseContext.GetStaff (score))
            CData::Ops::SetValue (*gDataItem, PageDataMode::ValueAt (*staff, gMouseContext.m_staff, point.y));
        if (std::abs (point.x - gDataPress.x) > PageDataMode::DRAG_CLOCK_DISTANCE)
            if (const CBar* bar = gMouseContext.GetBar (score))
            {
                const int clock = bar->XToClock (point.x);
                if (clock >= 0 && clock <= bar->GetLength())
                    gDataItem->SetClock (clock);
            }
        pane.repaint();
    }

    // Every other item of the controller at the dragged item's clock goes;
    // the track-bar is put in clock order again.
    void SettleItem (CPagePane& pane)
    {
        if (gDataItem != nullptr && gDataItemTrkBar != nullptr)
        {
            const int clock = gDataItem->m_clock;
            CBarItem* cursor = nullptr;
            while (gDataItemTrkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
                if (cursor != gDataItem && IsControllerItem (*cursor) && cursor->m_clock == clock)
                    cursor->MarkDeleted();
            gDataItemTrkBar->PurgeDeletedItems();
            gDataItemTrkBar->SortItems();
        }
        PageDataMode::ResetPageDataMode();
        pane.m_pClickedItem = nullptr;
        pane.repaint();
    }
}

// From the top line (G spaces above the middle line of row 0) to the
// bottom line of row 0.
int PageDataMode::BandSpan (const CStaff& staff)
{
    const int space = static_cast<int> (staff.GetSpaceSize (0) + 0.499f);
    const int lines = staff.m_lineMap == FIVE_LINE_MAP ? 2 : staff.GetTopLineIndex() - 8;
    const int top = static_cast<int> (staff.GetTop (0) - lines * space);
    return std::max (1, staff.GetBottomLineY (0) - top);
}

// The row's bottom line.
int PageDataMode::BandBottom (const CStaff& staff, int row)
{
    return staff.GetBottomLineY (row);
}

// ((B - y) << 7) / span, held to 0..127.
int PageDataMode::ValueAt (const CStaff& staff, int row, int y)
{
    const int value = ((BandBottom (staff, row) - y) * 128) / BandSpan (staff);
    return std::clamp (value, 0, MAX_VALUE);
}

// A controller chosen, and not the eraser.
bool PageDataMode::IsActive()
{
    return gToolState.m_cursorState != -1 && gToolState.m_tool != 2;
}

// An item of the controller is taken; otherwise a curve begins (not while
// playing).
void PageDataMode::Press (CPagePane& pane, const juce::MouseEvent& event)
{
    CScore* score = DataScore();
    if (score == nullptr)
        return;
    const juce::Point<int> point = event.getPosition();
    const CMeasureGraphics::Scope measuring;
    pane.HoverHitTest (point);
    HitIntoMouseContext (*score, pane, point);
    ResetPageDataMode();
    gDataPress = point;
    if (CData* item = FindItemAt (*score, point))
    {
        gDataItem = item;
        pane.m_pClickedItem = item;
        return;
    }
    if (gPlaying)
        return;
    StartCurve (*score, pane, point);
}

// The clicked item follows the pointer; otherwise the curve does.
void PageDataMode::Drag (CPagePane& pane, const juce::MouseEvent& event)
{
    CScore* score = DataScore();
    if (score == nullptr)
        return;
    const CMeasureGraphics::Scope measuring;
    if (gDataItem != nullptr)
    {
        DragItem (*score, pane, event.getPosition());
        return;
    }
    if (gPlaying || gDataPoints.isEmpty())
        return;
    ExtendCurve (event.getPosition());
    pane.repaint();
}

// The item settled, or the curve committed.
void PageDataMode::Release (CPagePane& pane, const juce::MouseEvent&)
{
    CScore* score = DataScore();
    if (score == nullptr)
        return;
    const CMeasureGraphics::Scope measuring;
    if (gDataItem != nullptr)
    {
        SettleItem (pane);
        return;
    }
    if (gPlaying || gDataPoints.isEmpty())
        return;
    CommitCurve();
    pane.repaint();
}

// Left of the origin the points between go and the new one leads; right
// of it the points between stay and the new one ends the curve.
void PageDataMode::ExtendCurve (juce::Point<int> raw)
{
    CScore* score = DataScore();
    if (score == nullptr)
        return;
    const juce::Point<int> point = ClampToRow (*score, raw);
    const int a = point.x;
    const int e = gDataOrigin.x;
    juce::Array<juce::Point<int>> kept;
    if (a == e)
    {
        gDataPoints.clearQuick();
        gDataPoints.add (point);
        return;
    }
    if (a < e)
    {
        kept.add (point);
        for (const auto& p : gDataPoints)
            if (p.x > a && p.x <= e)
                kept.add (p);
    }
    else
    {
        for (const auto& p : gDataPoints)
            if (p.x >= e && p.x < a)
                kept.add (p);
        kept.add (point);
    }
    gDataPoints.swapWith (kept);
}

// The items of the controller between the curve's ends replaced by one
// item per point (snapped to the quantize step after the first), each made
// only where clock and value both change or a new measure starts.
void PageDataMode::CommitCurve()
{
    CScore* score = DataScore();
    if (score == nullptr || gPlaying || gDataStaff == nullptr)
    {
        gDataPoints.clear();
        return;
    }
    juce::Array<juce::Point<int>> points;
    for (const auto& p : gDataPoints)
        if (points.isEmpty() || points.getLast().x != p.x)
            points.add (p);
    gDataPoints.clear();
    if (points.isEmpty())
        return;

    const int track = gMouseContext.m_track;
    int firstBar = 0;
    int lastBar = 0;
    if (! FindBarAt (*score, points.getFirst(), firstBar) || ! FindBarAt (*score, points.getLast(), lastBar))
        return;
    CScoreTask* task = CreateUndoTask ("Insert Data", track, firstBar, track, lastBar);
    if (task == nullptr)
        return;

    const int firstX = points.getFirst().x;
    const int lastX = points.getLast().x;
    for (int measure = firstBar; measure <= lastBar; ++measure)
    {
        CTrkBar* trkBar = score->GetTrkBar (track, measure);
        const CBar* bar = score->GetBar (measure);
        if (trkBar == nullptr || bar == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
            if (IsControllerItem (*cursor))
            {
                const int x = bar->ClockToX (cursor->m_clock);
                if (x >= firstX && x <= lastX)
                    cursor->MarkDeleted();
            }
        trkBar->PurgeDeletedItems();
    }

    const int step = std::max (1, static_cast<int> (gNoteDurations[std::clamp (gPrefs.m_quantizeIndex, 0, NUM_NOTE_VALUES - 1)]));
    const double firstY = points.getFirst().y;
    const double slope = lastX != firstX ? (points.getLast().y - firstY) / static_cast<double> (lastX - firstX) : 0.0;
    const double intercept = points.getLast().y - lastX * slope;
    int previousClock = -1;
    int previousValue = -1;
    int previousBar = -1;

    for (int i = 0; i < points.size(); ++i)
    {
        const juce::Point<int> point = points[i];
        int measure = 0;
        if (! FindBarAt (*score, point, measure))
            continue;
        const CBar* bar = score->GetBar (measure);
        int clock = bar->XToClock (point.x);
        if (i > 0)
        {
            clock = clock + step / 2 - 1;
            clock -= clock % step;
        }
        const int nominal = bar->m_meter.m_barClocks;
        if (clock >= nominal)
        {
            // Past the score's last measure there is no measure to move the
            // point into: it is dropped.
            if (measure + 1 >= score->GetNumBars())
                continue;
            ++measure;
            bar = score->GetBar (measure);
            clock = 0;
        }
        int y = point.y;
        if (gDataStraight)
        {
            const int x = bar->ClockToX (clock);
            if (lastX == firstX)
                y = x == firstX ? points.getFirst().y : points.getLast().y;
            else
                y = static_cast<int> (x * slope + intercept);
        }
        const int value = ValueAt (*gDataStaff, gDataStaffRow, y);
        if (! ((clock != previousClock && value != previousValue) || measure != previousBar))
            continue;

        if (lastBar + 1 < score->GetNumBars())
            task->SaveTrkBar (track, lastBar + 1);
        CTrkBar* trkBar = score->GetTrkBar (track, measure);
        if (trkBar == nullptr)
            continue;
        alignas (CData) std::uint8_t storage[CData::RECORD_LENGTH] = {};
        auto& data = *reinterpret_cast<CData*> (storage);
        data.Init (CONTROLLER_OBJ, CData::RECORD_LENGTH);
        data.IBarItem (std::max (0, score->m_context.m_voice), std::max (0, clock), 0);
        data.SetStaff (0);
        data.SetData (Controller(), value);
        trkBar->InsertItem (data, true);
        previousClock = clock;
        previousValue = value;
        previousBar = measure;
    }
}

// No item, no task, no press.
void PageDataMode::ResetPageDataMode()
{
    gDataItem = nullptr;
    gDataItemTrkBar = nullptr;
    gDataDragTask = nullptr;
    gDataPress = {};
}
