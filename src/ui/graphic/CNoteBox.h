#pragma once

#include "notation/TToolState.h"
#include "ui/palettes/CNoteTools.h"

// The graphic editor's own note box in the info bar: seventeen cells of
// the note box's pictures, four to a row, 27 pixels square: the values from
// the whole note to the 128th, then one, two and three dots, tuplet, grace
// note, sharp, flat, natural and double sharp. A press on a cell makes the
// pencil the editor's tool and runs the palette command of the cell's code
// (0x5000 + code), so the value goes where every note value goes; the box
// lights its cells from the program's tool record. It keeps a note-tool
// record of its own, which the pencil inserts with (GetInsertState).
class CNoteBox : public CNoteTools
{
public:
    static constexpr int NUM_BOX_CELLS = 17;
    static constexpr int BOX_COLUMNS = 4;
    static constexpr int BOX_CELL_SIZE = 27;
    // The first cell that holds an option (the single dot).
    static constexpr int FIRST_OPTION_CELL = 8;
    static constexpr int FIRST_NOTE_COMMAND = 0x5000;

    CNoteBox();

    // The palette command of a cell: 0x5001 + cell for the values, 0x500A
    // + cell for the options; 0 outside the box.
    int CellCommand (int cell) const;
    // The step-input settings of the program's tool record copied into the
    // box's note-tool record, which is answered.
    const TToolState& GetInsertState();

    // Always 27 pixels.
    int GetCellSize() const override;
    // The cell's command, with the pencil as the editor's tool; nothing on
    // a cell whose command nobody answers.
    void mouseDown (const juce::MouseEvent& event) override;
    // Whether anybody answers the cell's command now.
    bool IsCellAnswered (int cell) const override;

    // The record the pencil inserts with: insert tool, note box, the step
    // settings of the tool record as GetInsertState last copied them.
    TToolState m_insertState;
};
