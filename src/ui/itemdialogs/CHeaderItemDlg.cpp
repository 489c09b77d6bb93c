/*
 * Wraps a CHeaderPane in a dialog with Done and Cancel; the pane does the editing on the task, and
 * the result only says which button closed it.
 */
#include "ui/itemdialogs/CHeaderItemDlg.h"

#include "tasks/edit/CEditHeaderTask.h"

// Nothing is built before BuildControls.
CHeaderItemDlg::CHeaderItemDlg (CEditHeaderTask& task)
    : CDialog ({}), m_pane (task)
{
}

// See the header.
void CHeaderItemDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // Adding the pane gives it its bounds, which must precede its own BuildControls.
    AddChild (&m_pane, { 0, 10, getWidth() - 70, getHeight() - 10 });
    m_pane.BuildControls();
}

// See the header.
void CHeaderItemDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// See the header.
bool RunHeaderItemDlg (CEditHeaderTask& task)
{
    CHeaderItemDlg dialog (task);
    dialog.BuildControls();
    return dialog.RunAtRect (task.GetName(), task.m_target) == 1;
}
