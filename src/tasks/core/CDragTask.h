#pragma once

// The base of every edit made by pressing the mouse on the page, dragging
// and releasing. The page view creates the task at the press, calls
// MouseDown with the press point, MouseDrag for every move and MouseUp at
// the release, then files it in the main score's undo list when both
// m_bAddToUndo and m_bUndoValid are set, and otherwise deletes it and runs
// its click command (FileReleasedTask). Points are page view units. The
// dragging flag (gDragging, render/CArtist) is set from the end of the press
// to the release.
//
// The pointer must leave a 2-unit dead zone before anything moves; Shift
// held at the press locks the drag to the axis it left the dead zone on;
// Ctrl at the press drags a duplicate (copy mode). The item moves itself in
// its begin-drag, drag and drop operations, which the three hooks call.

#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "model/items/TDragInfo.h"

#include <functional>


// What a drag needs of the page view: the viewport's auto-scroll for a
// pointer near its edge (view point, border, maximum speed) and the
// removal of a drag overlay a tool shows. Installed by the page view; a
// missing entry skips its step.
struct TDragLinks
{
    std::function<void (CScore& score, juce::Point<int> point, int border, int speed)> autoScroll;
    std::function<void()> removeOverlay;
};

extern TDragLinks gDragLinks;
// The drag position record that CScore::HitTest fills for the pointer.
extern TScoreContext gDragContext;

// Removes the links and clears the drag state.
void ResetDragTaskGlobals();

class CDragTask : public CScoreTask
{
public:
    // The dead zone around the press point, view units.
    static constexpr int DEAD_ZONE = 2;
    // Auto-scroll border (view units) and maximum speed.
    static constexpr int SCROLL_BORDER = 3;
    static constexpr int SCROLL_SPEED = 50;
    // The hit part that means the whole item.
    static constexpr int WHOLE_ITEM = -0x7fff;

    CDragTask();

    // Begins on the score with the item under the pointer (null: none):
    // the shadow task of a part score, copy mode, the repaint flags and the
    // save of the current track-bar. Always true.
    bool BeginTask (CScore* score, const juce::String& name, CScoreItem* item);
    using CScoreTask::BeginTask;
    using CScoreTask::MouseDown;
    using CScoreTask::MouseDrag;
    using CScoreTask::MouseUp;
    // The base save, with the drag cases: a clef or key signature saves to
    // the score's last measure; a track, page item or staff renames the task.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;

    // The press: fills the drag record, calls OnMouseDown, sets gDragging.
    virtual void MouseDown (juce::Point<int> point);
    // One move: dead zone, axis lock, deltas, following into another system,
    // track or staff, auto-scroll, then OnMouseDrag.
    virtual void MouseDrag (juce::Point<int> point);
    // The release: whether it moved decides m_bAddToUndo; OnMouseUp, the
    // cursor, collisions and clock recalculation, FinishTask.
    virtual void MouseUp (juce::Point<int> point);

    // Hook after the press: the item's begin-drag and a repaint.
    virtual void OnMouseDown (TDragInfo& drag);
    // Hook for every step outside the dead zone: the copy of copy mode, the
    // item's drag operation, a repaint.
    virtual void OnMouseDrag (TDragInfo& drag);
    // Hook at the release: the item's drop.
    virtual void OnMouseUp (TDragInfo& drag);
    // The pointer moved into another system; nothing here.
    virtual void OnSystemChange() {}

    // After the release: files the task in the main score's undo list when
    // it changed something and its snapshot is whole, else deletes it (a
    // failed snapshot reports "Memory Error!") and runs its click command
    // through the command router: 13319 always, any other only while the
    // main score's selection is not empty. A task of a part score is never
    // filed (its shadow carried the step to the main score's list); one
    // that still asks to be is put back. Answers whether it was filed.
    static bool FileReleasedTask (CDragTask* task);

    // The items' reading of the pointer of a drag on the shown score: the
    // measure under the drag's current point, the slot there and the
    // pointer's distance from that slot's x in item units; false over no
    // measure. Installed as gItemLinks.barUnderPointer.
    static bool BarUnderPointer (const TDragInfo& drag, int& bar, int& slot, int& offset);

    const TDragInfo& GetDrag() const { return m_drag; }
    bool IsCopy() const { return m_bCopy; }

    // The click command that runs even without a selection.
    static constexpr int ALWAYS_RUN_COMMAND = 13319;

    bool m_bBarItem = false;
    bool m_bCanConstrain = false;
    bool m_bWaitThreshold = false;
    bool m_bCopy = false;
    bool m_bAutoScroll = false;
    std::int32_t m_lastSystem = 0;
    std::int32_t m_toolCmd = 0;
    std::int32_t m_pageRect[4] {};
    TDragInfo m_drag;
    std::int32_t m_hitState[7] {};
    void* m_hitPointers[3] {};

protected:
    // Item units of a point: the page x of the slot under it and its staff
    // position for a bar item, the point itself otherwise.
    juce::Point<int> UnitsAt (juce::Point<int> point) const;
    // The running slot of a page x over the system's measures: its position
    // in the measure under it plus 1024 per measure passed.
    int RunningSlot (int x) const;
    // Fills gDragContext for the point and follows into another system,
    // track or staff when the pointer is more than 3 positions into it.
    void FollowPointer (juce::Point<int> point);
    // The item as a bar item, or null.
    CBarItem* BarItem() const;
    // The staff under which the drag runs (the task's staff record).
    CStaff* DragStaff() const;

    bool m_bHitWhole = false;   // the hit part was 0 at the press
};
