// "Set Capo Position" under Xvfb, opened by the capo task through the
// command router and worked from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CCapoTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "ui/itemdialogs/CCapoDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int CAPO_DLG_SET_CAPO = 0x25C3;

    class CCapoDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gPageItemDialogLinks.runCapoDlg = RunCapoDlg;
            TaskFixture::Build (m_score, 1, 1, {});
            m_score.m_settings.capoPos = 3;
            m_score.m_settings.capoTextPos = 1;
        }

        void TearDown() override
        {
            gLanguage = 0;
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The dialog opens on the score's fret and suffix mode; a fret typed as 30
// is stored as 24 with the mode clicked, in one undo step; Cancel after
// changes leaves the score as it was.
TEST_F (CCapoDlgTest, FretAndModeOnDoneOnly)
{
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    DialogWork::WhenOpen<CCapoDlg> ([] (CCapoDlg& dialog) {
        DialogWork::Type (dialog.m_fretField, "9");
        DialogWork::Click (dialog, dialog.m_modes[0]);
        dialog.EndDialog (0);
    });
    DoCommand (gOpenScores, CAPO_DLG_SET_CAPO, 0);
    EXPECT_TRUE (TaskFixture::CaptureUnselected (m_score) == before) << "Cancel changes nothing";
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [] {
        DialogWork::WhenOpen<CCapoDlg> ([] (CCapoDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Set Capo Position");
            EXPECT_EQ (dialog.m_fretField.GetValue(), 3);
            EXPECT_EQ (dialog.m_fretField.getX(), dialog.m_fretLabel.getRight() + 2);
            EXPECT_FALSE (dialog.m_modes[0].getToggleState());
            EXPECT_TRUE (dialog.m_modes[1].getToggleState());
            DialogWork::Click (dialog, dialog.m_modes[2]);
            EXPECT_FALSE (dialog.m_modes[1].getToggleState());
            EXPECT_TRUE (dialog.m_modes[2].getToggleState());
            DialogWork::Type (dialog.m_fretField, "30");
            dialog.PressDone();
        });
        DoCommand (gOpenScores, CAPO_DLG_SET_CAPO, 0);
    });
    EXPECT_EQ (m_score.m_settings.capoPos, 24);
    EXPECT_EQ (m_score.m_settings.capoTextPos, 2);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Set Capo Position");
}

// French, German and Spanish get a frame 40 pixels wider than the others.
TEST_F (CCapoDlgTest, WiderForTheLongerLanguages)
{
    struct TCase
    {
        int language;
        int width;
    };
    for (const TCase c : { TCase { 0, 320 }, TCase { 1, 360 }, TCase { 2, 320 }, TCase { 3, 360 }, TCase { 8, 360 }, TCase { 9, 320 } })
    {
        SCOPED_TRACE (c.language);
        gLanguage = c.language;
        CCapoDlg dialog (0, 0);
        dialog.BuildControls();
        EXPECT_EQ (dialog.m_frame.getWidth(), c.width);
        EXPECT_EQ (dialog.m_frame.getHeight(), CCapoDlg::FRAME_HEIGHT);
    }
}
