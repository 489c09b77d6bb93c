#pragma once

// "Set Ending" (13060, an ending's double-click): the ending dialog edits a
// copy of the ending (which passes it is played in and its text); Done
// writes the copy back after the measure is saved. The dialog's "Font"
// choice is kept in the task and stored into the score's ending font of
// the active font set only when the task runs, after its snapshot, so that
// Cancel drops it and Undo and Redo exchange it with the ending.

#include "items/CEnding.h"
#include "render/TFontInfo.h"
#include "tasks/core/CCruise.h"

#include <juce_core/juce_core.h>

class CEndingTask : public CCruise
{
public:
    // The copy taken and the dialog run; false cancels (no dialog, Cancel,
    // or no live ending of the full record was double-clicked).
    bool PrepareTask() override;
    // The measure saved, the copy written back, the chosen font stored.
    void DoIt() override;
    // The measure's snapshot, and the ending font when the task changed it.
    void SwapUndoState() override;

    // The text the ticked passes give: their numbers in ascending order,
    // separated by ",", and "." after them ("1,2.", "3."); empty without a
    // ticked pass. Bit i of the mask is pass i + 1.
    static juce::String PassText (int passMask);

    CEnding m_ending {};                 // the copy the dialog edits
    CEnding* m_pEnding = nullptr;        // the ending in the score
    bool m_bFontChosen = false;          // "Font" was confirmed
    TFontInfo m_font {};                 // the font chosen, then the one it replaced

private:
    bool m_bFontStored = false;          // the score holds the chosen font
};
