/*
 * Edits a copy of the task's playback record, which the playback pane reaches through a pointer,
 * and gives it back to the task at Done. For a slur the copy's duration is lent to the note
 * percent: the constructor puts the percent in, and Done takes it out again and restores the real
 * duration. The line style goes another way, since a click on a radio is shown in the score at
 * once through the task.
 */
#include "ui/itemdialogs/CPlaybackDlg.h"

#include "model/score/CScoreTask.h"
#include "tasks/edit/CEditPlaybackTask.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    constexpr int PLAYBACK_DLG_STYLE_X = 216;
    constexpr int PLAYBACK_DLG_STYLE_GAP = 6;
}

// A copy of the task's record; a slur's duration shows its note percent.
CPlaybackDlg::CPlaybackDlg (CEditPlaybackTask& task) : CDialog (task.m_title), m_task (task), m_playback (task.m_playback)
{
    // A style outside 0-2 would light no radio; 5, for instance, becomes 2.
    m_style = std::clamp (task.m_lineStyle, 0, NUM_STYLES - 1);
    if (task.m_bIsSlur)
        m_playback.m_durValue = static_cast<std::int16_t> (task.m_notePct);
}

// See the header.
void CPlaybackDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    AddButton (m_play, this, { 16, 10, 80, 16 }, 0, TRANS ("Play"));
    AddButton (m_allVoices, this, { 16, 30, 156, 16 }, 0, TRANS ("On All Voices"));
    m_play.setClickingTogglesState (true);
    m_allVoices.setClickingTogglesState (true);
    m_play.setToggleState (m_task.m_bPlay, juce::dontSendNotification);
    m_allVoices.setToggleState (m_task.m_bAllVoices, juce::dontSendNotification);
    if (m_task.m_bIsSlur)
    {
        const juce::String names[NUM_STYLES] = { TRANS ("Solid"), TRANS ("Dashed"), TRANS ("Dotted") };
        int x = PLAYBACK_DLG_STYLE_X;
        for (int s = 0; s < NUM_STYLES; ++s)
        {
            // Each radio starts 6 past the actual right edge of the one before: 216, then 302 if
            // the first keeps its width of 80.
            CRadioBtn& radio = m_styles[static_cast<std::size_t> (s)];
            AddButton (radio, this, { x, 30, 80, 16 }, 0, names[s], &m_font);
            // A click must not toggle the radio by itself; ShowStyle sets all three, which keeps
            // exactly one on.
            radio.setClickingTogglesState (false);
            x = radio.getRight() + PLAYBACK_DLG_STYLE_GAP;
        }
        ShowStyle();
    }
    const int width = FRAME_WIDTH - 20;
    AddChild (&m_playbackPane, 0, PANE_Y, width - PANE_NARROWING, FRAME_HEIGHT - 44 - PANE_Y);
    m_playbackPane.BuildControls (true, true, true);
    // The pane works on the dialog's own record, which is declared before the pane and therefore
    // outlives it.
    m_playbackPane.SetPlayback (&m_playback);
    m_playbackPane.FillMidiLists (m_task.m_track, m_task.m_voice);
    // The pane was added after these buttons and lies above them in the stacking order, so they
    // are raised without taking the focus.
    m_done.toFront (false);
    m_cancel.toFront (false);
}

// See the header.
void CPlaybackDlg::ShowStyle()
{
    for (int s = 0; s < NUM_STYLES; ++s)
        m_styles[static_cast<std::size_t> (s)].setToggleState (s == m_style, juce::dontSendNotification);
}

// See the header.
void CPlaybackDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_task.m_bPlay = m_play.getToggleState();
        m_task.m_bAllVoices = m_allVoices.getToggleState();
        m_task.m_scope = m_playbackPane.GetChangeAllScope();
        TPlayback record = m_playback;
        if (m_task.m_bIsSlur)
        {
            // With a real duration of 40 and a percent of 95 in the controls, the task gets a note
            // percent of 95 and a record whose duration is still 40.
            m_task.m_notePct = m_playback.m_durValue;
            record.m_durValue = m_task.m_playback.m_durValue;
            m_task.m_lineStyle = m_style;
        }
        m_task.m_playback = record;
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    for (int s = 0; s < NUM_STYLES; ++s)
        if (button == &m_styles[static_cast<std::size_t> (s)])
        {
            m_style = s;
            ShowStyle();
            m_task.ShowLineStyle (s);
            if (m_task.m_pItem != nullptr)
                m_task.m_pItem->AddUpdateRect();
            if (gTaskLinks.repaintScoreView != nullptr)
                gTaskLinks.repaintScoreView();
        }
}

// At the item.
bool RunPlaybackDlg (CEditPlaybackTask& task)
{
    // The dialog is placed at the item, so a task without one is answered like a cancel.
    if (task.m_pItem == nullptr)
        return false;
    CPlaybackDlg dialog (task);
    dialog.BuildControls();
    return RunDialogAtItem (dialog, task.m_title, *task.m_pItem) > 0;
}
