/*
 * Edits an ottava task's values in place through a small modal dialog. RunOttavaDlg builds the
 * dialog on the stack, places it and turns its result into a bool. BuildControls loads the
 * controls from the task; after that buttonClicked writes a click into the task, and ShowRadios
 * sets the radios again from what the task now holds. The dialog keeps no copy of the values, so
 * the task must outlive it.
 */
#include "ui/itemdialogs/CAddOttavaDlg.h"

#include "commands/ScoreAccessors.h"
#include "tasks/edit/CAddOttavaTask.h"

// Nothing is built before BuildControls.
CAddOttavaDlg::CAddOttavaDlg (CAddOttavaTask& task)
    : CDialog ({}), m_task (task)
{
}

// See the header.
void CAddOttavaDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();

    AddGroupBox (m_kindGroup, { 8, 10, 100, 124 }, 1, TRANS ("Type:"));
    const char* const kinds[NUM_KINDS] = { "8va", "8vb", "15ma" };
    for (int i = 0; i < NUM_KINDS; ++i)
        AddButton (m_kinds[static_cast<std::size_t> (i)], this, { 16, 28 + 20 * i, 100, 16 }, 0, TRANS (kinds[i]));

    AddGroupBox (m_showGroup, { 120, 10, 160, 124 }, 1, TRANS ("Show") + ":");
    const char* const boxes[NUM_BOXES] = { "Courtesies (8va)", "va, vb, ma", "Brackets" };
    for (int i = 0; i < NUM_BOXES; ++i)
        AddButton (m_boxes[static_cast<std::size_t> (i)], this, { 128, 28 + 20 * i, 150, 16 }, 0, TRANS (boxes[i]));
    // The line radios carry on the 20-pixel rows of the boxes, whose last one sits at 28 + 20 * 2
    // = 68, and are indented 16 pixels under "Brackets".
    AddButton (m_lines[DASHED], this, { 144, 88, 100, 16 }, 0, TRANS ("Dashed"));
    AddButton (m_lines[DOTTED], this, { 144, 108, 100, 16 }, 0, TRANS ("Dotted"));

    // A radio doesn't flip itself when clicked; ShowRadios alone sets its state, so clicking the
    // one that is on can't turn it off.
    for (auto& radio : m_kinds)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_lines)
        radio.setClickingTogglesState (false);
    // A box does flip itself, and does so before the click is reported, so buttonClicked reads the
    // new state.
    for (auto& box : m_boxes)
        box.setClickingTogglesState (true);
    m_boxes[COURTESY].setToggleState (m_task.m_bCourtesy != 0, juce::dontSendNotification);
    m_boxes[SHOW_VA].setToggleState (m_task.m_bShowVA != 0, juce::dontSendNotification);
    m_boxes[BRACKETS].setToggleState (m_task.m_bBrackets != 0, juce::dontSendNotification);
    ShowRadios();
}

// Kind i on exactly when it is the task's; the line from dashed.
void CAddOttavaDlg::ShowRadios()
{
    for (int i = 0; i < NUM_KINDS; ++i)
        m_kinds[static_cast<std::size_t> (i)].setToggleState (i == m_task.m_kind, juce::dontSendNotification);
    m_lines[DASHED].setToggleState (m_task.m_bDashed != 0, juce::dontSendNotification);
    m_lines[DOTTED].setToggleState (m_task.m_bDashed == 0, juce::dontSendNotification);
}

// See the header.
void CAddOttavaDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done || button == &m_cancel)
    {
        EndDialog (button == &m_done ? 1 : 0);
        return;
    }
    for (int i = 0; i < NUM_KINDS; ++i)
        if (button == &m_kinds[static_cast<std::size_t> (i)])
            m_task.m_kind = i;
    if (button == &m_lines[DASHED])
        m_task.m_bDashed = 1;
    else if (button == &m_lines[DOTTED])
        m_task.m_bDashed = 0;
    // The order must match COURTESY, SHOW_VA, BRACKETS, since one index picks both the box and its
    // flag.
    std::uint8_t* const flags[NUM_BOXES] = { &m_task.m_bCourtesy, &m_task.m_bShowVA, &m_task.m_bBrackets };
    for (int i = 0; i < NUM_BOXES; ++i)
        if (button == &m_boxes[static_cast<std::size_t> (i)])
            *flags[i] = m_boxes[static_cast<std::size_t> (i)].getToggleState() ? 1 : 0;
    ShowRadios();
}

// The edited ottava's rectangle on the screen, or no pointer.
bool RunOttavaDlg (CAddOttavaTask& task)
{
    CAddOttavaDlg dialog (task);
    dialog.BuildControls();
    const juce::String title = TRANS ("Edit Ottava");
    if (task.m_targetRect.isEmpty())
        return dialog.RunWithTitle (title) > 0;
    juce::Rectangle<int> target = task.m_targetRect;
    // Without the link the page rectangle is used as it stands.
    if (gScoreAccessLinks.pageToScreen != nullptr)
        target = gScoreAccessLinks.pageToScreen (target);
    return dialog.RunAtRect (title, target) > 0;
}
