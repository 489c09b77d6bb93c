/*
 * Edits the ending held by the task, with the passes as a bit mask and the text beside it. Clicks
 * other than Done regenerate the text from the ticked boxes, so a hand-written text survives only
 * if Done is the next click. Passes and text reach the task on Done, while a chosen font is stored
 * there at once.
 */
#include "ui/itemdialogs/CEndingDlg.h"

#include "render/ChooseFont.h"
#include "tasks/edit/CEndingTask.h"

// Nothing is built before BuildControls.
CEndingDlg::CEndingDlg (CEndingTask& task) : CDialog ({}), m_task (task)
{
}

// Two rows of four boxes, the text and its font below.
void CEndingDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    for (int i = 0; i < NUM_PASSES; ++i)
    {
        CCheckBox& box = m_passes[static_cast<std::size_t> (i)];
        // Box i = 5 lands in column 1 of the second row, at x 66 and y 30, and is labelled 6.
        const int column = i % 4;
        AddButton (box, this, { 16 + 50 * column, i < 4 ? 10 : 30, 50, 16 }, 0, juce::String (i + 1));
        box.setClickingTogglesState (true);
        // Bit i stands for pass i + 1, so a mask of 5 ticks boxes 1 and 3.
        box.setToggleState ((m_task.m_ending.m_numPasses & (1 << i)) != 0, juce::dontSendNotification);
    }
    AddLabel (m_textLabel, { 16, 60, 100, 19 }, true, TRANS ("Text") + ":", juce::Justification::centredLeft);
    AddEditBox (m_text, this, { 16, 80, 140, 19 }, true);
    m_text.setText (m_task.m_ending.GetText(), juce::dontSendNotification);
    AddButton (m_fontBtn, this, { 166, 80, 60, 21 }, 1, TRANS ("Font"));
    m_fontBtn.m_bDlgStyle = true;
    m_pEditLabel = &m_text;
    startTimer (100);
}

// Bit i for each ticked box i.
int CEndingDlg::TickedPasses() const
{
    int mask = 0;
    for (int i = 0; i < NUM_PASSES; ++i)
        if (m_passes[static_cast<std::size_t> (i)].getToggleState())
            mask |= 1 << i;
    return mask;
}

// The font goes into the task, never into the score from here.
void CEndingDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_text.hideEditor (false);
        // Eight boxes fill exactly eight bits, so the cast loses nothing: all ticked gives 255.
        m_task.m_ending.m_numPasses = static_cast<std::uint8_t> (TickedPasses());
        m_task.m_ending.SetText (m_text.getText());
        EndDialog (1);
        return;
    }
    if (button == &m_fontBtn)
    {
        // The chooser works on a copy, so the task's font and its flag change only when a font is
        // accepted.
        TFontInfo font = m_task.m_font;
        if (ChooseFont (TRANS ("Endings"), font))
        {
            m_task.m_font = font;
            m_task.m_bFontChosen = true;
        }
    }
    // Done has already returned. On Cancel the rewritten field is simply dropped with the dialog.
    m_text.setText (CEndingTask::PassText (TickedPasses()), juce::dontSendNotification);
    if (button == &m_cancel)
        EndDialog (0);
}

// Run without a pointer.
bool RunEndingDlg (CEndingTask& task)
{
    if (task.m_pEnding == nullptr)
        return false;
    CEndingDlg dialog (task);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Set Ending")) > 0;
}
