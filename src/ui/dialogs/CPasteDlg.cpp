#include "ui/dialogs/CPasteDlg.h"

// The dialog shows the options as the last Done left them.
CPasteDlg::CPasteDlg() : CDialog ({})
{
    BuildControls();
}

// Notes, chords and lyrics on the left; meters, tempo and measure text on
// the right.
void CPasteDlg::BuildControls()
{
    SetDialogSize (360, 140);
    AddLabel (m_label, { 10, 10, 100, 19 }, true, TRANS ("Include in Paste"), juce::Justification::centredLeft);

    const char* const texts[NUM_PASTE_OPTIONS] = { "Notes", "Chords", "Lyrics", "Meters/Beat Charts", "Tempo Changes",
                                                   "Measure Text" };
    for (int i = 0; i < NUM_PASTE_OPTIONS; ++i)
    {
        const bool left = i < 3;
        const juce::Rectangle<int> bounds { left ? 10 : 110, 29 + 16 * (i % 3), left ? 100 : 130, 16 };
        AddButton (m_boxes[i], this, bounds, 1, TRANS (texts[i]));
        m_boxes[i].setToggleState (gPasteOptions[i] != 0, juce::dontSendNotification);
    }

    CDialog::BuildControls();
}

// The boxes in their order into the options.
void CPasteDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        for (int i = 0; i < NUM_PASTE_OPTIONS; ++i)
            gPasteOptions[i] = m_boxes[i].getToggleState() ? 1 : 0;
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// Made, titled, run and gone.
int RunPasteDialog()
{
    CPasteDlg dialog;
    return dialog.RunWithTitle (TRANS ("Paste Special"));
}
