#pragma once

// Stands in for the symbol page that holds the tool boxes: the boxes added
// to the shelf are found by kind through gToolBoxHost, and the one found
// last is the current box (its tool published), as the page does it. The
// host is emptied again when the shelf goes.

#include "ui/palettes/CToolBox.h"

class CScore;

#include <vector>

class CToolBoxShelf
{
public:
    ~CToolBoxShelf();

    // Installs the host over the shelf (after the test has reset the
    // program's globals).
    void Install();

    // A box, already made with InitBox, found by its kind from now on.
    void Add (CToolBox& box);

    // Builds a one-measure score with two quarter notes (72 at 0, 74 at
    // 480) and selects both; the task makers record from now on, their
    // record emptied.
    static void SelectTwoQuarterNotes (CScore& score);

    // The box FindBox made current last; null before.
    CToolBox* m_current = nullptr;
    // How many times a box was asked for.
    int m_finds = 0;

private:
    std::vector<CToolBox*> m_boxes;
};
