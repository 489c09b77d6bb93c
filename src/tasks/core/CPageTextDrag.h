#pragma once

// The common part of the drags of the score's own page texts (title
// blocks, headers and footers, the instrument name): records of the score,
// not items, so each task keeps a copy of the one record it moves and
// exchanges it with the score for undo and redo. The move is the pointer's
// movement in score units (sixteenths of a unit scaled by the page). A
// text moved on a part score keeps the part's offset from the main score's
// text in its part record; its step, filed on the main score's list, is a
// copy of the parts list from before the drag (CPartTask), and the drag
// itself, bound to the part score, is not filed.

#include "tasks/core/CDragTask.h"

#include <functional>

// What the page-text drags need of the page view: the position bubble.
// Installed with the main view (InstallMainViewLinks); a missing entry
// skips its step.
struct TPageTextDragLinks
{
    std::function<void()> showBubble;
    // Points the bubble at a page point.
    std::function<void (juce::Point<int> point)> updateBubble;
    std::function<void()> hideBubble;
};

extern TPageTextDragLinks gPageTextDragLinks;

// Removes the installed entries.
void ResetPageTextDragLinks();

class CPageTextDrag : public CDragTask
{
public:
    // The base release, then filed whenever the pointer moved; on a part
    // score the base filed the parts-list step instead.
    void MouseUp (juce::Point<int> point) override;

protected:
    // Begins the drag on gScore under the name with a repaint record.
    void BeginPageText (const juce::String& name, int updateKind, int updateIndex);
    // The step's movement in score units.
    int StepX (const TDragInfo& drag) const;
    int StepY (const TDragInfo& drag) const;
};
