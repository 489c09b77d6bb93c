#pragma once

// "Set Scale Factor": a size percentage of 25 to 250 typed into one field
// that opens for typing. Done writes it to the percentage the dialog is
// bound to (the scale task's gScalePercent) and ends with 1; Cancel leaves
// it and ends with 0.

#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <cstdint>

class CPctDlg : public CDialog
{
public:
    static constexpr int WIDTH = 290;
    static constexpr int HEIGHT = 130;

    explicit CPctDlg (std::int32_t& percent);

    // The frame, Done and Cancel, "Scale to (25%-250%)", the field and "%".
    void BuildControls() override;
    // Done stores the field's value and ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    std::int32_t* m_pPercent = nullptr;
    CNumeric m_field;
    CLabel m_text;
    CLabel m_unit;
};

// The dialog on stack over gScalePercent, titled; true on Done (the scale
// task's dialog link).
bool RunPctDlg();
