#pragma once

// The base of the insert tools that make one score item at the pressed
// place when the mouse goes down and let the user drag it (its end, line or
// curve) until the release. The page view has made the pressed place the
// score's current position before it constructs a tool; the tool begins
// itself on gScore, makes its item (MakeItem) and is then driven like any
// drag (MouseDown, MouseDrag, MouseUp, FileReleasedTask). An item that
// finds no room swaps the snapshots back and throws TError 2 out of the
// constructor, so no task survives.

#include "tasks/core/CDragTask.h"

class CEditTool : public CDragTask
{
public:
    // The family's release: filed, the item dropped, then moved clear of
    // collisions.
    void OnMouseUp (TDragInfo& drag) override;

protected:
    // Makes the tool's item at the pressed place (every constructor calls it).
    virtual void MakeItem() = 0;
    // The common begin: the drag task on gScore, the found track-bar, the
    // hit part 3, the bar-item flag and the tool's command.
    void BeginTool (const juce::String& name, int toolCmd);
    // Gives the snapshots back and throws the memory error.
    [[noreturn]] void AbortTool();
    // Inserts a record into the task's track-bar at its clock; aborts when
    // the buffer cannot grow. The record where it lies.
    CBarItem* InsertOrAbort (CBarItem& record);

    // The pressed place (the task's copy of the context): measure, slot,
    // staff of the track and staff position.
    int PressedSlot() const;
    int PressedStaffPos() const { return m_context.m_hitValues[0]; }
};
