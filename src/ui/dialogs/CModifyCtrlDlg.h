#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

struct TModifyCtrlSettings;

// "Modify Controller" (360 x 224 with Done and Cancel): "Reassign
// controller" from one number to another, and "Modify Value" by setting,
// scaling, adding or subtracting. Every control writes its setting at once;
// the settings keep every change after Cancel too.
class CModifyCtrlDlg : public CDialog
{
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 224;
    static constexpr int NUM_OPERATIONS = 4;

    explicit CModifyCtrlDlg (TModifyCtrlSettings& settings);

    // The reassignment row, "Modify Value" and the four operations with
    // their fields, from the settings; then Done and Cancel.
    void BuildControls() override;
    // A box stores its state; an operation also turns "Modify Value" on;
    // Done 1, Cancel 0.
    void buttonClicked (juce::Button* button) override;
    // The changed field into its setting.
    void labelTextChanged (juce::Label* label) override;

    TModifyCtrlSettings& m_settings;
    CCheckBox m_reassign;
    CCheckBox m_modifyValue;
    // Set value to, Scale value by, Add Amount, Subtract Amount.
    std::array<CRadioBtn, NUM_OPERATIONS> m_operations;
    CLabel m_to;
    CNumeric m_from;
    CNumeric m_toController;
    std::array<CNumeric, NUM_OPERATIONS> m_values;

private:
    // Only the radio of the chosen operation on.
    void ShowOperation();
};

// Built, titled "Modify Controller" and run; true for Done.
bool RunModifyCtrlDlg (TModifyCtrlSettings& settings);
