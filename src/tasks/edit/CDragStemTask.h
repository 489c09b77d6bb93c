#pragma once

// Dragging a note's stem: its length follows the pointer, at most 63
// quarter spaces longer than the computed one; dragged through the head it
// flips to the other side.

#include "tasks/core/CDragTask.h"

class CDragStemTask : public CDragTask
{
public:
    static constexpr int MAX_EXTRA = 63;
    static constexpr int NATURAL = 14;    // quarter spaces of a plain stem

    // The stem from the pointer's distance to the note's last head.
    void OnMouseDrag (TDragInfo& drag) override;

    // Quarter spaces e for a distance d (view units, in the stem's
    // direction) on a staff of font size f: (4d + f/2 − 1) / f.
    static int QuarterSpaces (int distance, int fontSize);
};
