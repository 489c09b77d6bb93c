/*
 * Shows the program-wide gRespaceOptions and writes each click straight back to them, so the
 * dialog holds no choices of its own. BuildControls loads the controls from the options,
 * buttonClicked stores into them, and ShowScope redraws the radios from the stored range.
 */
#include "ui/itemdialogs/CRespaceDlg.h"

#include "tasks/edit/CRespaceStavesTask.h"

// Untitled until it runs.
CRespaceDlg::CRespaceDlg() : CDialog ({})
{
}

// The radios 20 apart, the boxes under them.
void CRespaceDlg::BuildControls()
{
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();
    // The position in this list is the value kept in gRespaceOptions.range, so changing the order
    // changes what a stored range means.
    const char* const scopes[] = { "Current staff", "Current system", "Current page", "Entire score" };
    for (int i = 0; i < 4; ++i)
    {
        CRadioBtn& radio = m_scopes[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 20 + 20 * i, 240, 16 }, 0, TRANS (scopes[i]));
        // The radios follow ShowScope alone; if a click toggled them, a second click on the chosen
        // one would switch it off.
        radio.setClickingTogglesState (false);
    }
    AddButton (m_reflow, this, { 16, 120, 250, 16 }, 0, TRANS ("Reflow score"));
    AddButton (m_fillPage, this, { 16, 140, 250, 16 }, 0, TRANS ("Fill to bottom of page"));
    m_reflow.setToggleState (gRespaceOptions.reflow, juce::dontSendNotification);
    m_fillPage.setToggleState (gRespaceOptions.fillToBottom, juce::dontSendNotification);
    ShowScope();
}

// See the header.
void CRespaceDlg::ShowScope()
{
    for (std::size_t i = 0; i < m_scopes.size(); ++i)
        m_scopes[i].setToggleState (static_cast<int> (i) == gRespaceOptions.range, juce::dontSendNotification);
}

// See the header.
void CRespaceDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // Nothing is stored here, as the options are already up to date; the result just tells the
        // caller to go ahead.
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_reflow)
    {
        gRespaceOptions.reflow = m_reflow.getToggleState();
        return;
    }
    if (button == &m_fillPage)
    {
        gRespaceOptions.fillToBottom = m_fillPage.getToggleState();
        return;
    }
    for (std::size_t i = 0; i < m_scopes.size(); ++i)
        if (button == &m_scopes[i])
            gRespaceOptions.range = static_cast<std::int32_t> (i);
    ShowScope();
}

// Built and run titled.
bool RunRespaceDlg()
{
    CRespaceDlg dialog;
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Re-space Staves")) > 0;
}
