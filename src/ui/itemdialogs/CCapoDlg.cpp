#include "ui/itemdialogs/CCapoDlg.h"

#include "prefs/PreferencesStore.h"
#include "tasks/edit/CCapoTask.h"

#include <algorithm>

// The pair copied in.
CCapoDlg::CCapoDlg (int fret, int suffixMode) : CDialog ({}), m_suffixMode (suffixMode), m_fret (fret)
{
}

// 40 wider for the three languages of the longer texts.
int CCapoDlg::FrameWidth (int language)
{
    const bool wide = language == LANGUAGE_FRENCH || language == LANGUAGE_GERMAN || language == LANGUAGE_SPANISH;
    return wide ? WIDE_FRAME_WIDTH : FRAME_WIDTH;
}

// The label fitted to its text with the field 2 pixels after it, then the
// radios 22 apart.
void CCapoDlg::BuildControls()
{
    m_frame.centreWithSize (FrameWidth (gLanguage), FRAME_HEIGHT);
    CDialog::BuildControls();
    AddLabel (m_fretLabel, { 16, 30, 150, 19 }, true, TRANS ("Set capo on fret"), juce::Justification::centredLeft, &m_font);
    AddNumeric (m_fretField, this, { m_fretLabel.getRight() + 2, 30, 30, 19 }, true, 0);
    m_fretField.SetRange (0, MAX_FRET, std::clamp (m_fret, 0, MAX_FRET));
    const char* const modes[NUM_MODES] = { "Don't show original suffix", "Show original suffix above frame",
                                           "Show altered suffix below frame" };
    for (int i = 0; i < NUM_MODES; ++i)
    {
        CRadioBtn& radio = m_modes[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 60 + 22 * i, 300, 16 }, 0, TRANS (modes[i]));
        radio.setClickingTogglesState (false);
    }
    ShowMode();
    m_pEditLabel = &m_fretField;
    startTimer (100);
}

// See the header.
void CCapoDlg::ShowMode()
{
    for (int i = 0; i < NUM_MODES; ++i)
        m_modes[static_cast<std::size_t> (i)].setToggleState (i == m_suffixMode, juce::dontSendNotification);
}

// See the header.
void CCapoDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_fretField.hideEditor (false);   // a fret still being typed counts
        m_fret = m_fretField.GetValue();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    for (int i = 0; i < NUM_MODES; ++i)
        if (button == &m_modes[static_cast<std::size_t> (i)])
            m_suffixMode = i;
    ShowMode();
}

// Built over a copy, run titled; the copy goes back on Done.
bool RunCapoDlg (CCapoTask& task)
{
    CCapoDlg dialog (task.m_fret, task.m_mode);
    dialog.BuildControls();
    if (dialog.RunWithTitle (TRANS ("Set Capo Position")) <= 0)
        return false;
    task.m_fret = dialog.m_fret;
    task.m_mode = dialog.m_suffixMode;
    return true;
}
