#pragma once

// What a double click on a measure's element does and how dragging one of
// its elements (its width, the loop markers) changes the score. It keeps
// nothing of its own; the measure's methods of the same names call it.

struct CBar;
class CDragTask;

class CBarDrag
{
public:
    // The narrowest a measure's widths may become by a drag.
    static constexpr int MIN_WIDTH = 100;

    explicit CBarDrag (CBar& bar) : m_bar (bar) {}

    // A double click on the element last hit (gHitIndex, gHitItem).
    void EditAction();
    // A new drag task for a kind of element; null for the other kinds.
    CDragTask* CreateDragTask (int kind);
    // The drag's start (see CBar::BeginDrag).
    int BeginDrag (int& startWidth);
    // One step: a loop marker follows the pointer, otherwise the width
    // changes by the movement (score units).
    void DragTo (int pointerX, int movement);
    // The drag's end.
    void Drop (bool moved);
    // A part score's widths kept in its main score (see CBar).
    void StoreAlteredWidths();

private:
    // The loop marker of gHitPart follows the pointer over the system's measures.
    void DragLoopMarker (int pointerX);
    // The measure under the pointer among the system's measures (the one
    // before the system when the pointer lies left of it).
    int FindBarAt (int pointerX) const;
    // The width changes by d; the room comes from the following shown
    // measures of the system, or the system's right-edge gap.
    void DragWidth (int d);
    // The indexes of the shown measures after this one on its system.
    int CountFollowingShown (int& firstFollowing) const;

    CBar& m_bar;
};
