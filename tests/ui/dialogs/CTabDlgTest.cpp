// "Tablature Settings" under Xvfb, opened by "Notes to Tablature" through
// the command router and worked from a timer inside the modal loop: the
// instrument choice of a new tablature track and its string rows, the fret
// position, capo and span handed to the task, and Cancel. The dialog with
// a four-string choice is written as "TablatureSettingsDialog.png" beside
// the test program.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CTablatureTask.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/dialogs/CTabDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    using DialogWork::Click;
    using DialogWork::Type;

    constexpr int TAB_DLG_TEST_BASS_4 = 9;   // "Bass 4 String": 55, 50, 45, 40

    class CTabDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gTrackDialogLinks.runTabDialog = RunTabDialog;
            gAlertLinks.askYesNo = [] (const juce::String&, const juce::String&, const juce::String&) { return true; };
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // Track 0 with two selected notes; track 1 a guitar tablature track
        // when withTab.
        void BuildScore (bool withTab)
        {
            TaskFixture::Build (m_score, withTab ? 2 : 1, 1,
                                { { 0, 0, 0, QUARTER_NOTE_INDEX, 55 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 64 } });
            if (withTab)
            {
                m_score.GetTrack (1)->SetTrackType (CTrack::TYPE_TABLATURE, CTablatureTask::TAB_CLEF, CTablatureTask::TAB_CLEF, true);
                m_score.GetTrack (1)->SetDefaultTuning();
                m_score.RecalcBars();
            }
            TaskFixture::Select (m_score, 0, 0, 0);
            TaskFixture::Select (m_score, 0, 0, 480);
        }

        // The command with the dialog worked by the step once it is open.
        void Run (const std::function<void (CTabDlg&)>& step)
        {
            DialogWork::WhenOpen<CTabDlg> (step);
            DoCommand (gOpenScores, CTablatureTask::COMMAND, 0);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// A new tablature track offers the instruments: a four-string one hides
// the rows of strings 5 to 8 and shortens the "Tuning" group to 136 pixels;
// Done with "Floating" on still hands the fixed fret's field - 1 to the
// task, which makes the track with the chosen strings as one undo step.
TEST_F (CTabDlgTest, InstrumentChoiceOfANewTrack)
{
    BuildScore (false);
    int fretHanded = -1;
    bool floating = false;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Run ([&] (CTabDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Tablature Settings");
            EXPECT_EQ (dialog.getHeight(), CTabDlg::HEIGHT_WITH_INSTRUMENT);
            EXPECT_TRUE (dialog.m_instrument.isShowing());
            EXPECT_EQ (dialog.m_instrument.getNumItems(), CTabDlg::NUM_OFFERED_TUNINGS);
            EXPECT_EQ (dialog.m_tuningBox.getY(), 40);
            EXPECT_TRUE (dialog.m_pitches[5].isVisible());
            EXPECT_TRUE (dialog.m_floating.getToggleState());
            EXPECT_FALSE (dialog.m_fixedFret.isEnabled());

            dialog.m_instrument.setSelectedId (TAB_DLG_TEST_BASS_4 + 1, juce::sendNotificationSync);
            EXPECT_EQ (dialog.m_task.m_numStrings, 4);
            EXPECT_EQ (dialog.m_tuningBox.getHeight(), 136);
            for (int s = 0; s < CTabDlg::MAX_STRINGS; ++s)
            {
                EXPECT_EQ (dialog.m_pitches[static_cast<std::size_t> (s)].isVisible(), s < 4) << "string " << s + 1;
                EXPECT_EQ (dialog.m_stringNumbers[static_cast<std::size_t> (s)].isVisible(), s < 4) << "string " << s + 1;
            }
            EXPECT_EQ (dialog.m_pitches[0].GetValue(), 55);
            EXPECT_EQ (dialog.m_pitches[3].GetValue(), 40);

            Click (dialog, dialog.m_fixed);
            EXPECT_TRUE (dialog.m_fixedFret.isEnabled());
            dialog.repaint();
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "TablatureSettingsDialog.png"));
            EXPECT_FALSE (dialog.m_floating.getToggleState());
            Type (dialog.m_fixedFret, "3");
            Click (dialog, dialog.m_floating);
            EXPECT_FALSE (dialog.m_fixed.getToggleState());
            Click (dialog, dialog.m_done);
            fretHanded = dialog.m_task.m_position;
            floating = dialog.m_task.m_floating;
        });
    });
    EXPECT_EQ (fretHanded, 2);
    EXPECT_TRUE (floating);
    ASSERT_EQ (m_score.GetNumTracks(), 2);
    EXPECT_TRUE (m_score.GetTrack (1)->IsTablature());
    EXPECT_EQ (m_score.GetTrack (1)->GetTuning (0), 55);
}

// Below a tablature track there is no instrument choice; Cancel changes
// nothing and files nothing; Done hands the capo and keeps the span and
// the two boxes for the next opening.
TEST_F (CTabDlgTest, ExistingTrackCancelAndDone)
{
    BuildScore (true);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    Run ([] (CTabDlg& dialog) {
        EXPECT_EQ (dialog.getHeight(), CTabDlg::HEIGHT);
        EXPECT_FALSE (dialog.m_instrument.isShowing());
        EXPECT_EQ (dialog.m_tuningBox.getY(), 10);
        EXPECT_EQ (dialog.m_tuningBox.getHeight(), 184) << "six strings";
        Type (dialog.m_capo, "4");
        Click (dialog, dialog.m_showStems);
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (m_score)), "");
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (gTabShowStems) << "Cancel kept the box's setting";

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Run ([] (CTabDlg& dialog) {
            Type (dialog.m_capo, "99");
            EXPECT_EQ (dialog.m_capo.GetValue(), 15) << "the capo field ends at 15";
            Type (dialog.m_capo, "2");
            Type (dialog.m_span, "6");
            Click (dialog, dialog.m_showStems);
            Click (dialog, dialog.m_includeSpanners);
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetTrack (1)->m_capo, 2);
    EXPECT_EQ (gTabFingerSpan, 6);
    EXPECT_FALSE (gTabShowStems);
    EXPECT_TRUE (gTabIncludeSpanners);

    Run ([] (CTabDlg& dialog) {
        EXPECT_EQ (dialog.m_span.GetValue(), 6);
        EXPECT_FALSE (dialog.m_showStems.getToggleState());
        EXPECT_TRUE (dialog.m_includeSpanners.getToggleState());
        Click (dialog, dialog.m_cancel);
    });
}
