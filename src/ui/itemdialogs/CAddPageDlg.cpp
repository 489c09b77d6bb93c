/*
 * Asks where a new page goes and, for a blank one, what it holds, then passes the answers to the
 * insert-page task. Clicks change only the dialog's own m_bAfter and m_addTo, and ShowChoices
 * draws the radios from them. RunAddPageDlg copies both to the task after the run has ended with
 * Done, so a cancelled dialog leaves the task's choices untouched.
 */
#include "ui/itemdialogs/CAddPageDlg.h"

#include "tasks/edit/CInsertPageTask.h"

#include <algorithm>

namespace
{
    constexpr int PAGE_RADIO_WIDTH = 100;
    constexpr int PAGE_RADIO_HEIGHT = 16;
}

// Before the current page, holding nothing.
CAddPageDlg::CAddPageDlg (bool blankPage) : CDialog ({}), m_bBlank (blankPage)
{
}

// Each radio at least 100 wide, wider when its text needs it.
void CAddPageDlg::BuildControls()
{
    m_frame.centreWithSize (m_bBlank ? BLANK_WIDTH : PAGE_WIDTH, m_bBlank ? BLANK_HEIGHT : PAGE_HEIGHT);
    CDialog::BuildControls();

    const auto addRadio = [this] (CRadioBtn& radio, int y, const juce::String& text) {
        // The extra 20 pixels leave room beside the text: a text 130 wide gives 150, while one 60
        // wide gives 80 and is raised to 100.
        const int w = std::max (PAGE_RADIO_WIDTH, juce::roundToInt (m_font.getStringWidthFloat (text)) + 20);
        AddButton (radio, this, { 16, y, w, PAGE_RADIO_HEIGHT }, 0, text);
        // ShowChoices alone sets the state, so a second click on the chosen radio leaves it on.
        radio.setClickingTogglesState (false);
    };

    const char* const places[] = { "Before Current Page", "After Current Page" };
    if (m_bBlank)
    {
        AddGroupBox (m_locationBox, { 8, 10, 200, 60 }, 1, TRANS ("Location"));
        for (int i = 0; i < 2; ++i)
            addRadio (m_location[static_cast<std::size_t> (i)], 28 + 20 * i, TRANS (places[i]));
        AddGroupBox (m_addToBox, { 8, 90, 200, 80 }, 1, TRANS ("Add to Page"));
        const char* const contents[] = { "Nothing", "Title Page Text", "Instrumentation" };
        for (int i = 0; i < 3; ++i)
            addRadio (m_addToPage[static_cast<std::size_t> (i)], 108 + 20 * i, TRANS (contents[i]));
    }
    else
    {
        for (int i = 0; i < 2; ++i)
            addRadio (m_location[static_cast<std::size_t> (i)], 10 + 20 * i, TRANS (places[i]));
    }
    // The choices are set before ShowChoices, which reads them.
    m_bAfter = false;
    m_addTo = 0;
    ShowChoices();
}

// See the header.
void CAddPageDlg::ShowChoices()
{
    m_location[0].setToggleState (! m_bAfter, juce::dontSendNotification);
    m_location[1].setToggleState (m_bAfter, juce::dontSendNotification);
    // This also runs for "Insert Page", where these radios were not added to the dialog; m_addTo
    // then stays 0.
    for (std::size_t i = 0; i < m_addToPage.size(); ++i)
        m_addToPage[i].setToggleState (static_cast<int> (i) == m_addTo, juce::dontSendNotification);
}

// See the header.
void CAddPageDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    // A button belongs to one group at most, so the other group's choice is kept.
    for (std::size_t i = 0; i < m_location.size(); ++i)
        if (button == &m_location[i])
            m_bAfter = i == 1;
    for (std::size_t i = 0; i < m_addToPage.size(); ++i)
        if (button == &m_addToPage[i])
            m_addTo = static_cast<int> (i);
    ShowChoices();
}

// Run in the middle of the screen; the task takes the choices on Done.
bool RunAddPageDlg (CInsertPageTask& task)
{
    CAddPageDlg dialog (task.IsBlankPage());
    dialog.BuildControls();
    const int result = dialog.RunWithTitle (dialog.IsBlankPage() ? TRANS ("Insert Blank Page") : TRANS ("Insert Page"));
    if (result <= 0)
        return false;
    task.SetAfter (dialog.m_bAfter);
    // The radio's index is itself the value the task gets, so the order of the texts in
    // BuildControls must agree with the task's numbering. A page that isn't blank passes
    // ADD_NOTHING.
    task.SetAddTo (dialog.IsBlankPage() ? dialog.m_addTo : CInsertPageTask::ADD_NOTHING);
    return true;
}
