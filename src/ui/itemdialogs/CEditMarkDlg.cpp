/*
 * Runs a modal edit of one mark's playback record. The controls work on the dialog's own copy, and
 * the run functions carry that copy back to the caller, or to the task's mark, only when the
 * dialog ends above 0. The scope travels beside the record by the same rule.
 */
#include "ui/itemdialogs/CEditMarkDlg.h"

#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/TNoteMark.h"
#include "tasks/edit/CEditMarkTask.h"

#include <algorithm>

namespace
{
    constexpr int SYMBOL_X = 150;
    constexpr int SYMBOL_Y = 10;
    constexpr int SYMBOL_WIDTH = 266;
    constexpr int SYMBOL_HEIGHT = 40;
    constexpr int PANE_Y = 50;
    constexpr int PANE_NARROWING = 60;
}

// The copy and the list context.
CEditMarkDlg::CEditMarkDlg (const TPlayback& record, int code, const TScoreContext& context)
    : CDialog ({}), m_record (record), m_code (code), m_track (context.m_track), m_voice (std::max (context.m_voice, 0))
{
}

// See the header.
void CEditMarkDlg::BuildControls()
{
    SetDialogSize (WIDTH, HEIGHT);
    CDialog::BuildControls();
    m_scope = 0;
    AddChild (&m_markPane, SYMBOL_X, SYMBOL_Y, SYMBOL_WIDTH, SYMBOL_HEIGHT);
    m_markPane.SetCode (m_code);
    AddChild (&m_playbackPane, 0, PANE_Y, WIDTH - PANE_NARROWING, HEIGHT);
    m_playbackPane.BuildControls (true, false, true);
    // The pane gets a pointer to m_record, so Done has nothing to collect from it but the scope.
    // m_record is declared before the pane and so outlives it.
    m_playbackPane.SetPlayback (&m_record);
    m_playbackPane.FillMidiLists (m_track, m_voice);
    // The playback pane is added after the buttons and runs from y 50 to 452, past the 402-pixel
    // frame, so the buttons are raised above it.
    m_done.toFront (false);
    m_cancel.toFront (false);
}

// See the header.
void CEditMarkDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_scope = m_playbackPane.GetChangeAllScope();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// Made, built, titled and run; the copy back on Done.
bool RunEditMarkDlg (TPlayback& record, int code, const TScoreContext& context, int* scope)
{
    CEditMarkDlg dialog (record, code, context);
    dialog.BuildControls();
    if (dialog.RunWithTitle (TRANS ("Edit Articulation")) <= 0)
        return false;
    record = dialog.m_record;
    if (scope != nullptr)
        *scope = dialog.m_scope;
    return true;
}

// The mark of the task's copy.
bool RunEditMarkDlgForTask (CEditMarkTask& task)
{
    TNoteMark* mark = task.GetMark();
    if (mark == nullptr || task.GetScore() == nullptr)
        return false;
    // A local copy keeps the mark unchanged until the dialog has returned true.
    TPlayback record = mark->m_playback;
    if (! RunEditMarkDlg (record, mark->m_code, task.GetScore()->GetContext(), &task.m_record.scope))
        return false;
    mark->m_playback = record;
    return true;
}
