// "Humanize" under Xvfb, opened by the humanize task through the command
// router and worked from a timer inside its modal loop: Done stores the
// ticked rows' amounts (0 for a box left off) and hands them to the task;
// Cancel changes nothing.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/CHumanizeDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int HUMANIZE_ID = 0x2504;
    using DialogWork::Click;
    using DialogWork::Type;

    // The amounts the task drew with.
    std::vector<int> gDrawn;

    class CHumanizeDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gPlaybackEditDialogLinks.runHumanizeDlg = [] (CHumanizeTask&) { return RunHumanizeDlg (gHumanizeAmounts); };
            gDrawn.clear();
            gHumanizeDeviation = [] (int amount) {
                gDrawn.push_back (amount);
                return 3;
            };
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 74 } });
        }

        THeadPart& Head (int clock) { return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, clock))->GetPart (0); }

        // The command with the dialog worked by the step once it is open.
        void Humanize (const std::function<void (CHumanizeDlg&)>& step)
        {
            DialogWork::WhenOpen<CHumanizeDlg> (step);
            DoCommand (gOpenScores, HUMANIZE_ID, -1);
        }

        CScore m_score;
    };
}

// Unticking "Randomize tempos with" and Done leave the tempo amount 0, the
// next opening shows that box off; the start amount typed reaches the
// task's draws.
TEST_F (CHumanizeDlgTest, DoneStoresTheTickedRows)
{
    TaskFixture::Select (m_score, 0, 0, 0);
    const int velocity = Head (0).m_onVelocity;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Humanize ([] (CHumanizeDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Humanize");
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_TRUE (dialog.m_boxes[i].getToggleState()) << i;
            EXPECT_EQ (dialog.m_fields[3].getText(), "4");
            EXPECT_EQ (dialog.m_boxes[3].getButtonText(), "Randomize tempos with");
            EXPECT_EQ (dialog.m_fields[0].getX(), dialog.m_boxes[0].getWidth() + 16);
            Click (dialog, dialog.m_boxes[3]);
            Type (dialog.m_fields[0], "20");
            Type (dialog.m_fields[2], "5000");   // past the range: 1000
            EXPECT_EQ (gHumanizeAmounts.start, 10) << "nothing is stored before Done";
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (gHumanizeAmounts.start, 20);
    EXPECT_EQ (gHumanizeAmounts.velocity, 1000);
    EXPECT_EQ (gHumanizeAmounts.tempo, 0);
    EXPECT_EQ (gDrawn, (std::vector<int> { 20, 10, 1000 })) << "start, end and velocity of the one head, no tempo";
    EXPECT_EQ (Head (0).m_offsetTime, 3);
    EXPECT_EQ (Head (0).m_onVelocity, velocity + 3);

    const int tasks = m_score.GetNumUndoTasks();
    TaskFixture::Select (m_score, 0, 0, 0);
    const auto selected = TaskFixture::Capture (m_score);
    Humanize ([] (CHumanizeDlg& dialog) {
        EXPECT_FALSE (dialog.m_boxes[3].getToggleState());
        EXPECT_EQ (dialog.m_fields[0].getText(), "20");
        Click (dialog, dialog.m_boxes[0]);
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    EXPECT_EQ (TaskFixture::Describe (selected, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (gHumanizeAmounts.start, 20) << "Cancel changes nothing";
}
