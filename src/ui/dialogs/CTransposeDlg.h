#pragma once

#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CRadioBtn.h"

#include <cstdint>

// The Transpose dialog (340 x 170 with Done and Cancel): "Type" (Diatonic,
// Chromatic) and "Direction" (Up, Down) as radio buttons, and the
// interval: the eight diatonic names (ids 1-8) or the nineteen qualified
// intervals (ids 1-19). It edits copies of the four transpose settings.
class CTransposeDlg : public CDialog
{
public:
    static constexpr int WIDTH = 340;
    static constexpr int HEIGHT = 170;
    static constexpr int RADIO_GROUP = 16;

    CTransposeDlg();

    // Group boxes, radio buttons, the label "Interval:" and its combo box,
    // then the base's Done and Cancel.
    void BuildControls() override;
    // Return or the keypad Enter end with 1, Escape with 0 (no modifier);
    // never consumed.
    bool keyPressed (const juce::KeyPress& key) override;
    // Done 1, Cancel 0; the radio buttons set the type or direction.
    void buttonClicked (juce::Button* button) override;
    // The chosen position into the index the type edits.
    void comboBoxChanged (juce::ComboBox* box) override;
    // The names of the current type, the current index selected.
    void FillIntervals();

    std::uint8_t m_up = 1;
    std::uint8_t m_diatonic = 1;
    std::int16_t m_steps = 7;
    std::int16_t m_interval = 7;
    std::int16_t* m_pIndex = &m_steps;   // the index the combo box edits

    CGroupBox m_typeBox;
    CGroupBox m_directionBox;
    CRadioBtn m_diatonicBtn;
    CRadioBtn m_chromaticBtn;
    CRadioBtn m_upBtn;
    CRadioBtn m_downBtn;
    CComboBox m_intervalCombo;
    CLabel m_intervalLabel;

private:
    // The four radio buttons from the copies.
    void ShowChoices();
};

// Copies the four settings in, runs the dialog titled "Transpose" and, on
// Done, copies them back; true on Done.
bool RunTransposeDlg (CTransposeDlg& dialog);

// The dialog made on the stack and run (the transpose task's link).
bool RunTransposeDialog();
