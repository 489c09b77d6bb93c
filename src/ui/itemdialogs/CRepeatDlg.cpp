#include "ui/itemdialogs/CRepeatDlg.h"

#include "tasks/edit/CEditRepeatTask.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

// Nothing is built before SetupControls.
CRepeatDlg::CRepeatDlg() : CDialog ({})
{
}

// The count only where there is a jump to carry it.
void CRepeatDlg::SetupControls (bool hasJump, bool winged)
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    m_bHasJump = hasJump;
    AddButton (m_winged, this, { 10, 10, 140, 16 }, 0, TRANS ("Winged repeat"));
    m_winged.setClickingTogglesState (true);
    m_winged.setToggleState (winged, juce::dontSendNotification);
    if (! hasJump)
        return;
    AddLabel (m_countLabel, { 10, 40, 100, 19 }, true, TRANS ("Repeat"), juce::Justification::left, &m_font);
    AddNumeric (m_count, this, { m_countLabel.getRight() + 4, 40, 30, 19 }, true, 0);
    m_count.SetRange (CEditRepeatTask::MIN_PASSES, CEditRepeatTask::MAX_PASSES, gRepeatCount);
}

// The count read once more at Done.
void CRepeatDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        if (m_bHasJump)
        {
            m_count.hideEditor (false);
            gRepeatCount = m_count.GetValue();
        }
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// Only the passes field speaks.
void CRepeatDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_count)
        gRepeatCount = m_count.GetValue();
}

// At the measure's start for a start repeat, near its end for an end repeat.
bool RunRepeatDlg (CEditRepeatTask& task)
{
    if (task.GetScore() == nullptr || task.BarIndex() < 0)
        return false;
    CRepeatDlg dialog;
    dialog.SetupControls (task.m_pJumper != nullptr, task.m_bWinged);
    const juce::Point<int> point = MeasureStaffScreenPoint (*task.GetScore(), task.BarIndex(), ! task.m_bLeft);
    if (dialog.RunAtRect (TRANS ("Edit Repeat"), { point.x, point.y, 10, 10 }) == 0)
        return false;
    task.m_bWinged = dialog.m_winged.getToggleState();
    return true;
}
