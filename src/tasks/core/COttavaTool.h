#pragma once

// "Insert Ottava" (13568 up, 13569 down): an ottava from the press to a
// little past the measure's last note, above its highest note (or below
// its lowest), on the pressed track and staff.

#include "tasks/core/CEditTool.h"

class COttavaTool : public CEditTool
{
public:
    static constexpr int UP_COMMAND = 13568;
    static constexpr int DOWN_COMMAND = 13569;
    // The ottava's end past the press before the notes are looked at.
    static constexpr int DEFAULT_SPAN = 250;
    // The starting vertical offset above (negative) or below the staff,
    // percent of the staff's font size from its top.
    static constexpr int DEFAULT_V_OFFSET = 500;
    // The gap past the last note while printing, view units.
    static constexpr int PRINT_GAP = 112;

    // Begins on gScore at its current position and makes the ottava.
    explicit COttavaTool (int command);

    // The gap past a note in slots for a gap in view units over a note
    // area of a width; 0 for an empty note area.
    static int GapInSlots (int gap, int notesWidth);

    // The line moved clear of the notes it spans in each system, then the
    // family's release.
    void OnMouseUp (TDragInfo& drag) override;

protected:
    void MakeItem() override;

private:
    // The ottava offset (percent of the font size from the staff's top)
    // of a staff position on the task's staff.
    int OffsetOfPos (int staffPos) const;
};
