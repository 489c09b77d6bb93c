/*
 * Runs the insert and delete forms of one dialog over a task that the caller owns. RunAddBarDlg
 * constructs the dialog, has BuildControls make the fields for the task's mode, and then shows it.
 * The start values go into the task at once, and changed counts and ranges follow as the callbacks
 * report them, while the before/after choice is held in the dialog until Done. Cancel does not
 * restore the task, so the caller has to go by the returned result.
 */
#include "ui/itemdialogs/CAddBarDlg.h"

#include "model/score/CScore.h"
#include "tasks/edit/CInsertMeasureTask.h"

#include <algorithm>

namespace
{
    constexpr int ADD_BAR_FIELD_WIDTH = 40;
    constexpr int ADD_BAR_ROW_HEIGHT = 19;

    // The rounded width of a text in a font, as the labels are fitted.
    int AddBarTextWidth (const juce::Font& font, const juce::String& text)
    {
        return juce::roundToInt (font.getStringWidthFloat (text));
    }
}

// The form and its bounds from the task: up to 100 measures inserted, or
// the score's measures deleted.
CAddBarDlg::CAddBarDlg (CInsertMeasureTask& task, int numBars)
    : CDialog ({}), m_bInsert (task.IsInsert())
{
    m_pTask = &task;
    m_bAfter = task.IsAfter();
    m_upper = m_bInsert ? CInsertMeasureTask::MAX_INSERTED : numBars;
    m_startCount = m_bInsert ? 1 : task.GetEndBar() - task.GetAtBar() + 1;
}

// One row of fields under the buttons' left; the field that opens for
// typing is the first of the row.
void CAddBarDlg::BuildControls()
{
    m_frame.centreWithSize (m_bInsert ? INSERT_WIDTH : DELETE_WIDTH, m_bInsert ? INSERT_HEIGHT : DELETE_HEIGHT);
    CDialog::BuildControls();

    if (m_bInsert)
    {
        const juce::String lead = TRANS ("Insert");
        const int w = AddBarTextWidth (m_font, lead);
        AddLabel (m_lead, { 10, 10, w, ADD_BAR_ROW_HEIGHT }, true, lead, juce::Justification::centredLeft);
        // The lead starts at 10 and a gap of 4 follows it, hence w + 14. With a lead 40 pixels
        // wide, the field starts at 54 and the next label at 98, so longer translations push the
        // row to the right.
        AddNumeric (m_count, this, { w + 14, 10, ADD_BAR_FIELD_WIDTH, ADD_BAR_ROW_HEIGHT }, true, 0);
        m_count.SetRange (1, m_upper, m_startCount);
        AddLabel (m_between, { w + 14 + ADD_BAR_FIELD_WIDTH + 4, 10, 100, ADD_BAR_ROW_HEIGHT }, true, TRANS ("measure(s)"),
                  juce::Justification::centredLeft, &m_font);
        AddButton (m_before, this, { 10, 40, 180, 16 }, 0, TRANS ("Before current measure"));
        AddButton (m_after, this, { 10, 60, 180, 16 }, 0, TRANS ("After current measure"));
        // A click must not flip a radio by itself: buttonClicked sets the flag and ShowAfter sets
        // both states from it, so clicking the radio that is already on leaves it on.
        m_before.setClickingTogglesState (false);
        m_after.setClickingTogglesState (false);
        ShowAfter();
        m_pTask->SetCount (m_startCount);
        m_pEditLabel = &m_count;
    }
    else
    {
        const juce::String lead = TRANS ("Delete measure(s)");
        const int w = AddBarTextWidth (m_font, lead);
        AddLabel (m_lead, { 10, 10, w, ADD_BAR_ROW_HEIGHT }, true, lead, juce::Justification::centredLeft);
        const int firstX = w + 14;
        AddNumeric (m_first, this, { firstX, 10, ADD_BAR_FIELD_WIDTH, ADD_BAR_ROW_HEIGHT }, true, 0);
        const juce::String to = TRANS ("to");
        const int toWidth = AddBarTextWidth (m_font, to) + 2;
        // Each position builds on the one before. With w = 100 and toWidth = 12, the first field
        // is at 114, the "to" label at 158 and the last field at 174.
        const int toX = firstX + ADD_BAR_FIELD_WIDTH + 4;
        AddLabel (m_between, { toX, 10, toWidth, ADD_BAR_ROW_HEIGHT }, true, to, juce::Justification::centredLeft);
        const int lastX = toX + toWidth + 4;
        AddNumeric (m_last, this, { lastX, 10, ADD_BAR_FIELD_WIDTH, ADD_BAR_ROW_HEIGHT }, true, 0);
        m_endOfScore.SetImageStrip ("EOS_png", this, this, 1, 0);
        m_endOfScore.setBounds (lastX + ADD_BAR_FIELD_WIDTH + 10, 9, 25, 23);
        m_endOfScore.setTooltip (TRANS ("End of score"));

        // The last measure of the score is never the first deleted, so a
        // score of one measure has nothing to offer.
        const int firstMax = std::max (1, m_upper - 1);
        // The task counts measures from 0 and the fields from 1: a task range of 4 to 6 shows as 5
        // to 7, and 1 is taken off again on the way back.
        const int first = m_pTask->GetAtBar() + 1;
        const int last = m_pTask->GetEndBar() + 1;
        m_first.SetRange (1, firstMax, first);
        m_last.SetRange (1, std::max (1, m_upper), last);
        // Read back from the fields rather than from the task, so the task holds the range that is
        // on screen.
        m_pTask->SetDeleteRange (m_first.GetValue() - 1, m_last.GetValue() - 1);
        m_pEditLabel = &m_first;

        if (m_upper <= 1)
        {
            AddLabel (m_refusal, { 10, 40, DELETE_WIDTH - 40, ADD_BAR_ROW_HEIGHT }, true,
                      TRANS ("The only measure of a score cannot be deleted."), juce::Justification::centredLeft);
            m_first.setEnabled (false);
            m_last.setEnabled (false);
            m_endOfScore.setEnabled (false);
            m_done.setEnabled (false);
            // Without a field to open for typing, the timer below is not started.
            m_pEditLabel = nullptr;
        }
    }
    if (m_pEditLabel != nullptr)
        startTimer (1);
}

// See the header.
void CAddBarDlg::ShowAfter()
{
    // Both states are set without notification, so showing the flag does not come back as another
    // click.
    m_before.setToggleState (! m_bAfter, juce::dontSendNotification);
    m_after.setToggleState (m_bAfter, juce::dontSendNotification);
}

// See the header.
void CAddBarDlg::StoreRange()
{
    m_pTask->SetDeleteRange (m_first.GetValue() - 1, m_last.GetValue() - 1);
}

// See the header.
void CAddBarDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // Text still being typed counts.
        for (CNumeric* field : { &m_count, &m_first, &m_last })
            field->hideEditor (false);
        // Checked only after the editors have closed: committing typed text can run
        // labelTextChanged, which disables Done for a count out of range. The dialog then stays
        // open.
        if (! m_done.isEnabled())
            return;
        if (m_bInsert)
            m_pTask->SetCount (m_count.GetValue());
        else
            StoreRange();
        // The delete form always stores false here, whatever flag the task came with.
        m_pTask->SetAfter (m_bInsert && m_bAfter);
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
    else if (button == &m_before || button == &m_after)
    {
        m_bAfter = button == &m_after;
        ShowAfter();
    }
    else if (button == &m_endOfScore)
    {
        // The first field stops at m_upper - 1 when there are two or more measures, so this jump
        // cannot put last before first.
        m_last.SetValue (m_upper);
        StoreRange();
    }
}

// See the header.
void CAddBarDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_count)
    {
        // Done is judged by the text as typed, not by the field's value. Empty text or letters
        // read as 0 and disable it, as does 101 in the insert form.
        const int value = m_count.getText().trim().getIntValue();
        m_pTask->SetCount (m_count.GetValue());
        m_done.setEnabled (value >= 1 && value <= m_upper);
    }
    else if (label == &m_first || label == &m_last)
    {
        // A typed measure past the field's range shows as its bound.
        auto* field = static_cast<CNumeric*> (label);
        if (field->getText() != field->FormatValue (field->GetValue()))
            field->SetValue (field->GetValue());
        // The first field wins: with 8 typed as first and 5 as last, last becomes 8 and the task
        // gets 7 to 7. A last typed below first is raised in the same way.
        if (m_last.GetValue() < m_first.GetValue())
            m_last.SetValue (m_first.GetValue());
        StoreRange();
    }
}

// Titled by the form and run in the middle of the screen.
bool RunAddBarDlg (CInsertMeasureTask& task)
{
    CScore* score = task.GetScore();
    // Without a score there is no measure count to bound the fields, so no dialog opens and the
    // answer is the same as for Cancel.
    if (score == nullptr)
        return false;
    CAddBarDlg dialog (task, score->GetNumBars());
    dialog.BuildControls();
    const int result = dialog.RunWithTitle (dialog.IsInsert() ? TRANS ("Insert Measure") : TRANS ("Delete Measure"));
    return result > 0;
}
