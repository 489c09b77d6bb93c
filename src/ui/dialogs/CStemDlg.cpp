/*
 * Edits a stem height, kept in quarter spaces, through a field in hundredths of a space. The
 * constructor binds the caller's height and builds the controls; the two choices only change
 * button states, and Done alone writes the height through that reference, so Cancel leaves the
 * caller's value as it was.
 */
#include "ui/dialogs/CStemDlg.h"

#include "prefs/PreferencesStore.h"
#include "ui/controls/ControlFonts.h"

// The dialog shows the height as it is.
CStemDlg::CStemDlg (std::int32_t& height) : CDialog ({}), m_height (height)
{
    BuildControls();
}

// The wider interface language needs room for its longer texts.
void CStemDlg::BuildControls()
{
    SetDialogSize (gLanguageIndex == 1 ? 310 : 280, 140);

    AddButton (m_default, this, { 16, 40, 150, 16 }, 1, TRANS ("Set to default height"));
    AddButton (m_setTo, this, { 16, 64, 150, 16 }, 1, TRANS ("Set to"));
    m_default.setToggleState (true, juce::dontSendNotification);
    m_setTo.setToggleState (false, juce::dontSendNotification);

    const juce::Font font = InterfaceFont (15.0f);
    const int fieldX = 16 + 24 + juce::roundToInt (font.getStringWidthFloat (TRANS ("Set to"))) + 8;
    AddNumeric (m_value, nullptr, { fieldX, 62, 30, 19 }, true, 1);
    // A height of 14 shows as (1400 + 1) / 4 = 350, that is 3.50 spaces.
    m_value.SetRange (MIN_HUNDREDTHS, MAX_HUNDREDTHS, HundredthsOfHeight (m_height));
    AddLabel (m_spaces, { fieldX + 34, 62, 50, 19 }, true, TRANS ("spaces"), juce::Justification::centredLeft);

    CDialog::BuildControls();
}

// The choice decides what Done stores.
void CStemDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_default)
    {
        m_default.setToggleState (true, juce::dontSendNotification);
        m_setTo.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &m_setTo)
    {
        m_setTo.setToggleState (true, juce::dontSendNotification);
        m_default.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &m_done)
    {
        // A typed value counts only with "Set to" on: 363 gives (1452 + 49) / 100 = 15, 360 gives
        // 14.
        m_height = m_default.getToggleState() ? DEFAULT_HEIGHT : HeightOfHundredths (m_value.GetValue());
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// Made, titled, run and gone.
int RunStemDialog (std::int32_t& height)
{
    CStemDlg dialog (height);
    return dialog.RunWithTitle (TRANS ("Set Stem Height"));
}
