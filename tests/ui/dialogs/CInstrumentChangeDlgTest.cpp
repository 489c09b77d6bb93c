// "Instrument Change" (the Tracks menu's 8965): the dialog's controls and
// answers, the instrument menu of the current track's device, and the task
// that runs it, which leaves the score as it was and files no undo step.
// The dialog's picture is written beside the test program as
// "InstrumentChangeDlg.png".

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "devices/TDeviceDef.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/TaskFixture.h"
#include "tasks/edit/TrackEditLinks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CInstrumentChangeDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CInstrumentChangeDlgTest : public TaskFixture::TTaskTest
    {
    };
}

// 460 x 360 content: "Choose Instrument" at (16, 10), the check box at
// (16, 34) as wide as its text, Done and Cancel; Done answers 1, Cancel 0, under the title
// "Instrument Change".
TEST_F (CInstrumentChangeDlgTest, ControlsAndAnswers)
{
    {
        CInstrumentChangeDlg dialog;
        EXPECT_EQ (dialog.m_choose.getBounds(), juce::Rectangle<int> (16, 10, 200, 21));
        EXPECT_EQ (dialog.m_choose.getButtonText(), "Choose Instrument");
        EXPECT_EQ (dialog.m_addClef.getPosition(), juce::Point<int> (16, 34));
        EXPECT_GT (dialog.m_addClef.getWidth(), 100) << "wide enough for its text";
        EXPECT_EQ (dialog.m_addClef.getButtonText(), "Add clef if necessary");
        EXPECT_EQ (dialog.m_frame.getWidth(), 480);
        EXPECT_EQ (dialog.m_frame.getHeight(), 410);
        EXPECT_TRUE (dialog.m_done.isVisible());
        EXPECT_TRUE (dialog.m_cancel.isVisible());

        dialog.m_frame.addToDesktop (0);
        dialog.m_frame.setVisible (true);
        const juce::Image picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (picture, "InstrumentChangeDlg.png"));
    }
    for (const bool done : { true, false })
    {
        juce::String title;
        juce::Timer::callAfterDelay (30, [&title, done] {
            ASSERT_NE (gCurDlgFrame, nullptr);
            title = gCurDlgFrame->getName();
            auto* dialog = static_cast<CInstrumentChangeDlg*> (gCurDlgFrame->m_pOwner);
            dialog->buttonClicked (done ? &dialog->m_done : &dialog->m_cancel);
        });
        EXPECT_EQ (RunInstrumentChangeDialog(), done ? 1 : 0);
        EXPECT_EQ (title, "Instrument Change");
    }
}

// The command runs the dialog; confirmed or not, the score is unchanged
// and the undo list keeps its length. Without a track the instrument menu
// is empty.
TEST_F (CInstrumentChangeDlgTest, CommandChangesNothing)
{
    EXPECT_EQ (CInstrumentChangeDlg::MakeInstrumentMenu().getNumItems(), 0);
    CScore score;
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, 3, 60 } });
    const TaskFixture::TState before = TaskFixture::Capture (score);
    for (const int answer : { 1, 0 })
    {
        int runs = 0;
        gTrackEditLinks.runInstrumentChangeDialog = [&runs, answer] {
            ++runs;
            return answer;
        };
        DoCommand (gOpenScores, 0x2305, -1);
        EXPECT_EQ (runs, 1);
        EXPECT_EQ (score.GetUndoIndex(), 0);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
    }
}
