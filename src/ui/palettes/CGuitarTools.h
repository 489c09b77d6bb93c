#pragma once

#include "ui/palettes/CToolBox.h"

// The guitar box (kind 5): fingers, tap, hammer and pluck, string numbers,
// bends and tremolo, slide, vibrato and barre. A cell publishes a variant
// with the tool: its place in its group (finger, string, bend), 32 for the
// slide, 7 for the vibrato (whose wave shape the wave chooser sets in
// gVibratoWave first), 0 and 1 for the barre and its continuation.
class CGuitarTools : public CToolBox
{
public:
    static constexpr int SLIDE_CELL = 23;
    static constexpr int VIBRATO_CELL = 24;

    // The variant a cell publishes; -1 for a cell outside the box.
    static int VariantOfCell (int cell);

    // CToolBox
    // The variant first (after the wave chooser on the vibrato cell), then
    // the cell is selected as in every box.
    void SelectCell (int cell) override;
};
