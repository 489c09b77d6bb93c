#pragma once

// "Re-space Staves": which staves are spaced again ("Current staff",
// "Current system", "Current page", "Entire score") and whether the score
// is reflowed and its systems spread to the bottom of their pages. The
// controls write the program-wide gRespaceOptions at once, so the choices
// stay even when the dialog is cancelled.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CRespaceDlg : public CDialog
{
public:
    static constexpr int WIDTH = 340;
    static constexpr int HEIGHT = 210;

    CRespaceDlg();

    // The frame, Done and Cancel, the four scope radios and the two boxes
    // from gRespaceOptions.
    void BuildControls() override;
    // A radio sets the scope, a box its option; Done ends with 1, Cancel
    // with 0.
    void buttonClicked (juce::Button* button) override;

    std::array<CRadioBtn, 4> m_scopes;
    CCheckBox m_reflow;
    CCheckBox m_fillPage;

private:
    // Exactly the scope's radio on.
    void ShowScope();
};

// The dialog on the stack in the middle of the screen; true on Done (the
// re-space task's dialog link).
bool RunRespaceDlg();
