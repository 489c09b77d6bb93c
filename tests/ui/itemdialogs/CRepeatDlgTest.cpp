// "Edit Repeat" under Xvfb, opened by the repeat task through the command
// router on a start repeat and on an end repeat with its jump, and worked
// from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CJumper.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CRepeatDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int REPEAT_DLG_EDIT_REPEAT = 0x330D;

    class CRepeatDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPageItemDialogLinks.runRepeatDlg = RunRepeatDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int bar = 0; bar < 3; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 3, notes);
            CBar& bar = *m_score.GetBar (1);
            bar.SetLeftType (CEditRepeatTask::START_REPEAT);
            EXPECT_TRUE (bar.AddRepeat());
            bar.FindRepeat()->SetRecordByte (JumperField::NUM_PASSES, 2);
            m_score.RelinkAll (false);
            m_score.RecalcBars();
            m_score.UpdateLayout();
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The start repeat of measure 1 double-clicked, or its end repeat.
        void HitRepeat (bool start)
        {
            CBar& bar = *m_score.GetBar (1);
            TScoreContext& context = m_score.GetContext();
            context.m_track = 0;
            context.m_measure = 1;
            context.m_pItem = start ? static_cast<CScoreItem*> (&bar) : bar.FindRepeat();
            gHitBar = &bar;
            gHitItem = start ? static_cast<CScoreItem*> (&bar) : bar.FindRepeat();
            gHitIndex = start ? CBarHitTest::KIND_START_REPEAT : CBarHitTest::KIND_JUMP;
        }

        static void Edit (const std::function<void (CRepeatDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CRepeatDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, REPEAT_DLG_EDIT_REPEAT, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// A start repeat has no jump: only "Winged repeat" shows; ticked and Done,
// the measure's left bar line becomes the winged one (9), the right one
// stays an end repeat.
TEST_F (CRepeatDlgTest, StartRepeatShowsOnlyWinged)
{
    HitRepeat (true);
    TaskFixture::ExpectUndoRedoExact (m_score, [] {
        Edit ([] (CRepeatDlg& dialog) {
            EXPECT_FALSE (dialog.m_winged.getToggleState());
            EXPECT_EQ (dialog.m_count.getParentComponent(), nullptr);
            EXPECT_EQ (dialog.m_countLabel.getParentComponent(), nullptr);
            dialog.m_winged.setToggleState (true, juce::sendNotificationSync);
            dialog.PressDone();
        });
    });
    EXPECT_EQ (m_score.GetBar (1)->GetLeftType(), CEditRepeatTask::WINGED_START_REPEAT);
    EXPECT_EQ (m_score.GetBar (1)->GetRightType(), CEditRepeatTask::END_REPEAT);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Repeat");
}

// An end repeat with its jump shows the passes it plays; a count typed
// (held to 99) and "Winged repeat" reach the measure with Done; Cancel
// leaves the score as it was.
TEST_F (CRepeatDlgTest, EndRepeatTakesItsPasses)
{
    HitRepeat (false);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    Edit ([] (CRepeatDlg& dialog) {
        dialog.m_count.setText ("7", juce::sendNotificationSync);
        dialog.m_winged.setToggleState (true, juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    const TaskFixture::TState afterCancel = TaskFixture::Capture (m_score);
    EXPECT_TRUE (before == afterCancel) << TaskFixture::Describe (before, afterCancel);

    HitRepeat (false);
    int shown = 0;
    TaskFixture::ExpectUndoRedoExact (m_score, [&shown] {
        Edit ([&shown] (CRepeatDlg& dialog) {
            ASSERT_NE (dialog.m_count.getParentComponent(), nullptr);
            shown = dialog.m_count.GetValue();
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "EditRepeatDialog.png");
            dialog.m_count.setText ("150", juce::sendNotificationSync);
            dialog.m_winged.setToggleState (true, juce::sendNotificationSync);
            dialog.PressDone();
        });
    });
    EXPECT_EQ (shown, 2);
    EXPECT_EQ (gRepeatCount, CEditRepeatTask::MAX_PASSES);
    EXPECT_EQ (m_score.GetBar (1)->GetRightType(), CEditRepeatTask::WINGED_END_REPEAT);
    EXPECT_EQ (m_score.GetBar (1)->FindRepeat()->GetRecordByte (JumperField::NUM_PASSES), CEditRepeatTask::MAX_PASSES);
}
