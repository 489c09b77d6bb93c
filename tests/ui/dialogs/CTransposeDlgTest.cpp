// The Transpose dialog's controls, its interval lists, and its run: Done
// stores the four settings, Cancel and Escape keep them. The running
// dialog is written as "TransposeDialog.png" beside the test program for a
// look by eye.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CTransposeTask.h"
#include "ui/dialogs/CTransposeDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CTransposeDlgTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Its size, the label, the eight diatonic names and the nineteen qualified
// intervals after "Chromatic", each list showing its own index.
TEST_F (CTransposeDlgTest, ControlsAndIntervalLists)
{
    CTransposeDlg dialog;
    dialog.m_steps = 4;
    dialog.m_interval = 18;
    dialog.BuildControls();
    EXPECT_EQ (dialog.getWidth(), CTransposeDlg::WIDTH);
    EXPECT_EQ (dialog.getHeight(), CTransposeDlg::HEIGHT);
    EXPECT_EQ (dialog.m_intervalLabel.getText(), "Interval:");
    EXPECT_EQ (dialog.m_intervalCombo.getBounds(), juce::Rectangle<int> (70, 90, 156, 20));
    EXPECT_EQ (static_cast<int> (dialog.m_upBtn.getProperties()["radioGroup"]), 16);
    ASSERT_EQ (dialog.m_intervalCombo.getNumItems(), 8);
    EXPECT_EQ (dialog.m_intervalCombo.getText(), "Fifth");
    EXPECT_TRUE (dialog.m_diatonicBtn.getToggleState());

    dialog.buttonClicked (&dialog.m_chromaticBtn);
    EXPECT_EQ (dialog.m_diatonic, 0);
    EXPECT_FALSE (dialog.m_diatonicBtn.getToggleState());
    ASSERT_EQ (dialog.m_intervalCombo.getNumItems(), 19);
    EXPECT_EQ (dialog.m_intervalCombo.getItemId (0), 1);
    EXPECT_EQ (dialog.m_intervalCombo.getText(), "Perfect Octave");
    dialog.m_intervalCombo.setSelectedItemIndex (1, juce::dontSendNotification);
    dialog.comboBoxChanged (&dialog.m_intervalCombo);
    EXPECT_EQ (dialog.m_interval, 1);
    EXPECT_EQ (dialog.m_steps, 4);

    dialog.buttonClicked (&dialog.m_downBtn);
    EXPECT_EQ (dialog.m_up, 0);
    EXPECT_TRUE (dialog.m_downBtn.getToggleState());
    EXPECT_FALSE (dialog.m_upBtn.getToggleState());
    EXPECT_TRUE (dialog.m_chromaticBtn.getToggleState()) << "the other pair stays";
}

// Done stores the settings; Cancel and Escape leave them.
TEST_F (CTransposeDlgTest, RunStoresOnlyOnDone)
{
    for (const int press : { 0, 1, 2 })
    {
        ResetProgramGlobals();
        CTransposeDlg dialog;
        juce::Timer::callAfterDelay (60, [&dialog, press] {
            dialog.buttonClicked (&dialog.m_chromaticBtn);
            dialog.buttonClicked (&dialog.m_downBtn);
            if (press == 0)
            {
                auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
                TestEnvironment::WritePictureBesideProgram (image, "TransposeDialog.png");
                dialog.buttonClicked (&dialog.m_done);
            }
            else if (press == 1)
                dialog.buttonClicked (&dialog.m_cancel);
            else
                dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
        const bool done = RunTransposeDlg (dialog);
        EXPECT_EQ (done, press == 0) << press;
        EXPECT_EQ (gTransposeDiatonic, press == 0 ? 0 : 1) << press;
        EXPECT_EQ (gTransposeUp, press == 0 ? 0 : 1) << press;
        EXPECT_EQ (dialog.m_frame.getName(), "Transpose");
    }
}

namespace
{
    class CTransposeDlgCommandTest : public TaskFixture::TTaskTest
    {
    protected:
        int Pitch() { return static_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->m_pitch; }

        CScore m_score;
    };
}

// "Up an Octave" leaves the settings on a chromatic perfect octave up, so
// the next "Transpose" opens on them; Done there (turned down) moves the
// note back as one undo step, and Cancel changes neither score nor
// settings.
TEST_F (CTransposeDlgCommandTest, UpAnOctaveThenTransposeOpensOnThatOctave)
{
    gTransposeDialogLinks.runTransposeDlg = RunTransposeDialog;
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
    TaskFixture::Select (m_score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [] { DoCommand (gOpenScores, CTransposeTask::CMD_UP_OCTAVE, 0); });
    ASSERT_EQ (Pitch(), 72);

    const int filed = m_score.GetNumUndoTasks();
    DialogWork::WhenOpen<CTransposeDlg> ([] (CTransposeDlg& dialog) {
        EXPECT_TRUE (dialog.m_chromaticBtn.getToggleState());
        EXPECT_FALSE (dialog.m_diatonicBtn.getToggleState());
        EXPECT_TRUE (dialog.m_upBtn.getToggleState());
        EXPECT_EQ (dialog.m_intervalCombo.getText(), "Perfect Octave");
        DialogWork::Click (dialog, dialog.m_downBtn);
        DialogWork::Click (dialog, dialog.m_diatonicBtn);
        DialogWork::Click (dialog, dialog.m_cancel);
    });
    DoCommand (gOpenScores, CTransposeTask::CMD_TRANSPOSE, 0);
    EXPECT_EQ (Pitch(), 72);
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (gTransposeUp, 1);
    EXPECT_EQ (gTransposeDiatonic, 0);

    DialogWork::WhenOpen<CTransposeDlg> ([] (CTransposeDlg& dialog) {
        EXPECT_EQ (dialog.m_intervalCombo.getText(), "Perfect Octave");
        DialogWork::Click (dialog, dialog.m_downBtn);
        DialogWork::Click (dialog, dialog.m_done);
    });
    TaskFixture::ExpectUndoRedoExact (m_score, [] { DoCommand (gOpenScores, CTransposeTask::CMD_TRANSPOSE, 0); });
    EXPECT_EQ (Pitch(), 60);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Transpose");
}
