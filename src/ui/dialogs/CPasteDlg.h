#pragma once

#include "tasks/edit/PasteOptions.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"

// "Paste Special": which kinds of copied items the paste includes. The
// six boxes show and, with Done, store gPasteOptions.
class CPasteDlg : public CDialog
{
public:
    // The controls are built at once.
    CPasteDlg();

    // 360 x 140: "Include in Paste" and the six boxes in two columns, then
    // Done and Cancel.
    void BuildControls() override;

    // Done stores the boxes in gPasteOptions and ends with 1; Cancel ends
    // with 0.
    void buttonClicked (juce::Button* button) override;

    CLabel m_label;
    CCheckBox m_boxes[NUM_PASTE_OPTIONS];
};

// Runs the dialog: 1 when done (the options stored), 0 when cancelled.
int RunPasteDialog();
