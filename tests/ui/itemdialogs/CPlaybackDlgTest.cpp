// "Edit Slur" and "Edit Playback" under Xvfb through the playback edit,
// worked from a timer inside the modal loop: a slur's style shown live and
// put back on Cancel, and Done writing the style, the note percent, the
// mute and the scope, undone and redone exactly.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CSlur.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CPlaybackDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int PLAYBACK_TEST_EDIT_SLUR = 0x3310;

    class CPlaybackDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPlaybackEditDialogLinks.runPlaybackDlg = RunPlaybackDlg;
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 74 } });
            NoteItemEditing::Insert (m_score, 0, 0, SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
                auto& slur = static_cast<CSlur&> (item);
                slur.m_endSlot = 512;
                slur.m_style = 0;
                slur.m_notePct = 0;
            });
            m_slur = static_cast<CSlur*> (NoteItemEditing::ItemsOf (m_score, 0, 0, SLUR_OBJ).at (0));
            NoteItemEditing::MakeCurrent (m_score, 0, 0, *m_slur);
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        void EditSlur (const std::function<void (CPlaybackDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CPlaybackDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, PLAYBACK_TEST_EDIT_SLUR, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        CSlur* m_slur = nullptr;
    };
}

// "Dashed" is drawn from the dialog's copy at once while the slur's own
// bytes stay as they were, the preview shown and after Cancel; Cancel
// files nothing and the preview ends with the dialog.
TEST_F (CPlaybackDlgTest, CancelRestoresTheSlurStyle)
{
    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (m_slur->GetRecordSize()));
    std::memcpy (bytes.data(), m_slur, bytes.size());
    TSlurStylePreview shown;
    bool untouchedWhileShown = false;
    EditSlur ([&] (CPlaybackDlg& dialog) {
        EXPECT_TRUE (dialog.m_styles[0].getToggleState());
        EXPECT_EQ (dialog.m_playbackPane.m_duration.GetValue(), 102) << "a slur's 0 plays as 102";
        dialog.buttonClicked (&dialog.m_styles[1]);
        shown = gSlurStylePreview;
        untouchedWhileShown = std::memcmp (bytes.data(), m_slur, bytes.size()) == 0;
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (shown.slur, m_slur);
    EXPECT_EQ (shown.style, 1);
    EXPECT_TRUE (untouchedWhileShown) << "the preview wrote into the slur";
    EXPECT_EQ (gSlurStylePreview.slur, nullptr);
    EXPECT_EQ (std::memcmp (bytes.data(), m_slur, bytes.size()), 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// Done after "Dotted", a duration of 80, "Play" off and "Change all in
// track": the slur is dotted, plays 80 % of its notes and is muted, filed
// as "Edit Playback"; Undo and Redo restore exactly.
TEST_F (CPlaybackDlgTest, DoneWritesStyleDurationAndMute)
{
    juce::String title;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EditSlur ([&] (CPlaybackDlg& dialog) {
            title = dialog.m_frame.getName();
            dialog.buttonClicked (&dialog.m_styles[2]);
            dialog.m_playbackPane.m_duration.setText ("80", juce::sendNotificationSync);
            dialog.m_play.setToggleState (false, juce::dontSendNotification);
            dialog.m_playbackPane.m_changeInTrack.setToggleState (true, juce::dontSendNotification);
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Playback");
    EXPECT_EQ (m_slur->m_style, 2);
    EXPECT_EQ (m_slur->m_notePct, 80);
    EXPECT_NE (m_slur->m_flags & BAR_ITEM_MUTE, 0);
}
