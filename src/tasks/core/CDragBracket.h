#pragma once

// "Drag Bracket" or "Drag Brace": a bracket of a staff moved sideways
// (never nearer the staff than its width; the systems in reach follow) or
// stretched at its bottom to the staff under the pointer (every system).

#include "tasks/core/CDragTask.h"

class CDragBracket : public CDragTask
{
public:
    // Begins on gScore on bracket entry `entry` of the staff of a track in
    // the current system; the score is saved whole.
    CDragBracket (int track, int entry);

    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

    // The offset a sideways drag leaves: moved by dx, at most -width.
    static int ClampedOffset (int offset, int dx, int width);

private:
    int m_track = 0;
    int m_entry = 0;
    int m_system = 0;
};
