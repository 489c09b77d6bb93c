#include "ui/dialogs/CTransposeDlg.h"

#include "tasks/edit/CTransposeTask.h"

// A dialog without controls until BuildControls.
CTransposeDlg::CTransposeDlg() : CDialog ({})
{
}

// The layout of the dialog's area.
void CTransposeDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    AddGroupBox (m_typeBox, { 8, 10, 120, 62 }, 1, TRANS ("Type"));
    AddButton (m_diatonicBtn, this, { 18, 28, 90, 16 }, 0, TRANS ("Diatonic"));
    AddButton (m_chromaticBtn, this, { 18, 48, 90, 16 }, 0, TRANS ("Chromatic"));
    AddGroupBox (m_directionBox, { 132, 10, 96, 62 }, 1, TRANS ("Direction"));
    AddButton (m_upBtn, this, { 142, 28, 90, 16 }, 0, TRANS ("Up"));
    AddButton (m_downBtn, this, { 142, 48, 90, 16 }, 0, TRANS ("Down"));
    // The four buttons form the program's radio group 16 but work as two
    // pairs: each click sets its own pair (ShowChoices). The framework's
    // radio groups would clear the other pair, so they are not used.
    for (CRadioBtn* radio : { &m_diatonicBtn, &m_chromaticBtn, &m_upBtn, &m_downBtn })
    {
        radio->setClickingTogglesState (false);
        radio->getProperties().set ("radioGroup", RADIO_GROUP);
    }
    AddComboBox (m_intervalCombo, this, { 70, 90, 156, 20 }, true);
    AddLabel (m_intervalLabel, { 14, 90, 54, 19 }, true, TRANS ("Interval") + ":", juce::Justification::centredRight);
    FillIntervals();
    ShowChoices();
    CDialog::BuildControls();
}

// Both pairs from the copies.
void CTransposeDlg::ShowChoices()
{
    m_diatonicBtn.setToggleState (m_diatonic != 0, juce::dontSendNotification);
    m_chromaticBtn.setToggleState (m_diatonic == 0, juce::dontSendNotification);
    m_upBtn.setToggleState (m_up != 0, juce::dontSendNotification);
    m_downBtn.setToggleState (m_up == 0, juce::dontSendNotification);
}

// The eight or nineteen names; the current index selected when in range.
void CTransposeDlg::FillIntervals()
{
    m_intervalCombo.clear (juce::dontSendNotification);
    if (m_diatonic != 0)
    {
        m_pIndex = &m_steps;
        for (int i = 0; i < NUM_DIATONIC_INTERVALS; ++i)
            m_intervalCombo.addItem (TRANS (gDiatonicIntervalNames[i]), i + 1);
    }
    else
    {
        m_pIndex = &m_interval;
        for (int i = 0; i < NUM_QUALIFIED_INTERVALS; ++i)
            m_intervalCombo.addItem (TRANS (gQualifiedIntervals[i].name), i + 1);
    }
    if (*m_pIndex >= 0 && *m_pIndex < m_intervalCombo.getNumItems())
        m_intervalCombo.setSelectedItemIndex (*m_pIndex, juce::dontSendNotification);
}

namespace
{
    // The key code of the keypad's Enter key.
    constexpr int KEYPAD_ENTER = 0x50003;
}

// Return and Enter end with 1, Escape with 0.
bool CTransposeDlg::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isAnyModifierKeyDown())
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == KEYPAD_ENTER)
            EndDialog (1);
        else if (key.getKeyCode() == juce::KeyPress::escapeKey)
            EndDialog (0);
    }
    return false;
}

// Done, Cancel, or one of the radio pairs.
void CTransposeDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_diatonicBtn || button == &m_chromaticBtn)
    {
        m_diatonic = button == &m_diatonicBtn ? 1 : 0;
        ShowChoices();
        FillIntervals();
    }
    else if (button == &m_upBtn || button == &m_downBtn)
    {
        m_up = button == &m_upBtn ? 1 : 0;
        ShowChoices();
    }
    else if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The chosen position.
void CTransposeDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_intervalCombo && m_intervalCombo.getSelectedItemIndex() >= 0)
        *(m_diatonic != 0 ? &m_steps : &m_interval) = static_cast<std::int16_t> (m_intervalCombo.getSelectedItemIndex());
}

// In, run, out on Done.
bool RunTransposeDlg (CTransposeDlg& dialog)
{
    dialog.m_up = gTransposeUp;
    dialog.m_diatonic = gTransposeDiatonic;
    dialog.m_steps = gTransposeSteps;
    dialog.m_interval = gTransposeInterval;
    dialog.BuildControls();
    if (dialog.RunWithTitle (TRANS ("Transpose")) < 1)
        return false;
    gTransposeUp = dialog.m_up;
    gTransposeDiatonic = dialog.m_diatonic;
    gTransposeSteps = dialog.m_steps;
    gTransposeInterval = dialog.m_interval;
    return true;
}

// On the stack.
bool RunTransposeDialog()
{
    CTransposeDlg dialog;
    return RunTransposeDlg (dialog);
}
