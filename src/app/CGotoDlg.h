#pragma once

#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

// "Go to Bar" and "Go to Page": one number field, limited to the bars or
// pages of the current score, that moves the cursor there.
class CGotoDlg : public CDialog
{
public:
    // For a bar (true) or a page; the controls are built at once.
    explicit CGotoDlg (bool bar);

    // 250 x 130: the label, the field 1 to the count showing 1, Done and Cancel.
    void BuildControls() override;
    // Done ends with the field's value, Cancel with 0, the typing kept.
    void buttonClicked (juce::Button* button) override;
    // Return in the field ends with its value.
    void labelTextChanged (juce::Label* label) override;

    // The field's upper limit: the bars, or the pages (1 in linear view).
    static int GetLimit (bool bar);
    // Runs the dialog at a component: the number chosen, 0 when cancelled.
    static int Run (bool bar, juce::Component* near);
    // Moves the cursor to bar n (counted from 1) or the first bar of page
    // n, clock 0, and shows it; 0 changes nothing.
    static void GoTo (bool bar, int n);

    CLabel m_label;
    CNumeric m_number;
    bool m_bBar;
};
