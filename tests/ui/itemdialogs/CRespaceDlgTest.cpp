// "Re-space Staves" and "Set Scale Factor" under Xvfb, opened by their
// tasks through the command router and worked from a timer inside their
// modal loop.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CRespaceStavesTask.h"
#include "tasks/edit/CScaleItemTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CPctDlg.h"
#include "ui/itemdialogs/CRespaceDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int RESPACE_DLG_COMMAND = CRespaceStavesTask::CMD_RESPACE_STAVES;
    constexpr int SCALE_DLG_COMMAND = CScaleItemTask::CMD_SCALE_ITEMS;

    // Both tests follow one path: build m_score, perform a command whose step works the open
    // dialog, then check the score and the globals gRespaceOptions and gScalePercent. Those
    // globals outlive each dialog, so the order of openings within a test matters.
    class CRespaceDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            // Both links are set before a test performs its command, because the commands reach
            // the real dialogs through them.
            gLayoutDialogLinks.runRespaceDlg = RunRespaceDlg;
            gLayoutDialogLinks.runPctDlg = RunPctDlg;
        }

        void TearDown() override
        {
            // Released in the reverse order of SetUp, so the fonts go before the base fixture is
            // torn down.
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The four scope radios as "0100".
        static std::string Scope (CRespaceDlg& dialog)
        {
            // One character per radio in array order, so a second radio left on would show up too,
            // as in "0101".
            std::string text;
            for (auto& radio : dialog.m_scopes)
                text += radio.getToggleState() ? "1" : "0";
            return text;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The dialog opens on "Current system" with "Reflow score"; a scope and a
// box clicked are kept even by Cancel (which files nothing) and shown at
// the next opening; Done with "Entire score" and "Reflow score" gives every
// page the systems it holds, as one undo step.
TEST_F (CRespaceDlgTest, ChoicesAreKeptAndDoneRespaces)
{
    TaskFixture::Build (m_score, 1, 40, {});
    // Page 0 is held to two systems, and the assertion after Paginate confirms that it stayed so.
    // Without that, the closing check for more than two systems would prove nothing about Done.
    m_score.GetPage (0)->m_numLines = 2;
    m_score.Paginate (true, true, nullptr);
    ASSERT_EQ (m_score.GetPage (0)->m_numLines, 2);
    m_score.SetCurPosition (0, 0, 0, 0);
    // Captured after the layout is set up, so the later comparison sees only what the dialog
    // changed.
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    MeasureDialogs::Perform<CRespaceDlg> (RESPACE_DLG_COMMAND, [] (CRespaceDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Re-space Staves");
        EXPECT_EQ (dialog.m_frame.getWidth(), CRespaceDlg::WIDTH);
        EXPECT_EQ (Scope (dialog), "0100");
        EXPECT_TRUE (dialog.m_reflow.getToggleState());
        EXPECT_FALSE (dialog.m_fillPage.getToggleState());
        // triggerClick posts its click as a message, so the radios and boxes change only once the
        // messages are delivered. Reading Scope before that wait would still give "0100".
        dialog.m_scopes[3].triggerClick();
        dialog.m_fillPage.triggerClick();
        dialog.m_reflow.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_EQ (Scope (dialog), "0001");
        // Calling the handler directly makes Cancel act at once, inside this step, and the picture
        // is taken afterwards with the changed choices.
        dialog.buttonClicked (&dialog.m_cancel);
        const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (picture, "RespaceStavesDialog.png");
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    // The choices live outside the score, which is how Cancel can leave the score equal to its
    // capture and still hand them to the next opening.
    EXPECT_EQ (gRespaceOptions.range, TRespaceOptions::ENTIRE_SCORE);
    EXPECT_TRUE (gRespaceOptions.fillToBottom);
    EXPECT_FALSE (gRespaceOptions.reflow);

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        MeasureDialogs::Perform<CRespaceDlg> (RESPACE_DLG_COMMAND, [] (CRespaceDlg& dialog) {
            EXPECT_EQ (Scope (dialog), "0001");
            EXPECT_TRUE (dialog.m_fillPage.getToggleState());
            EXPECT_FALSE (dialog.m_reflow.getToggleState());
            // Radio 3 is already on, so radio 0 is clicked first to make the scope really move
            // away and back. The two boxes flip from their kept values: fill goes off, reflow goes
            // on.
            dialog.m_scopes[0].triggerClick();
            dialog.m_scopes[3].triggerClick();
            dialog.m_fillPage.triggerClick();
            dialog.m_reflow.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_EQ (Scope (dialog), "0001");
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_GT (m_score.GetPage (0)->m_numLines, 2);
    EXPECT_TRUE (gRespaceOptions.reflow);
    EXPECT_FALSE (gRespaceOptions.fillToBottom);
}

// "Set Scale Factor" opens on the current item's own size, otherwise on
// the last percentage used (100 at first); Done scales the selected note
// to the typed value, a value past 250 reading as 250; Cancel keeps the
// percentage.
TEST_F (CRespaceDlgTest, ScaleFactorOpensOnTheItemOrTheLastValue)
{
    TaskFixture::Build (m_score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 0, QUARTER_NOTE_INDEX, 74 } });
    auto* first = static_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    // Written straight into the note, so it adds no undo step; the second note's size is left as
    // built.
    first->m_scalePct = 150;

    // With no current item the field falls back to gScalePercent.
    m_score.GetContext().m_pItem = nullptr;
    MeasureDialogs::Perform<CPctDlg> (SCALE_DLG_COMMAND, [] (CPctDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Set Scale Factor");
        EXPECT_EQ (dialog.m_frame.getWidth(), CPctDlg::WIDTH);
        EXPECT_EQ (dialog.m_field.getText(), "100");
        EXPECT_EQ (dialog.m_field.m_min, 25);
        EXPECT_EQ (dialog.m_field.m_max, 250);
        // 60 lies within 25-250, so finding 100 afterwards shows that Cancel dropped the value,
        // not that the limits changed it.
        MeasureDialogs::Type (dialog.m_field, "60");
        const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (picture, "ScaleFactorDialog.png");
        dialog.buttonClicked (&dialog.m_cancel);
    }, 0);
    EXPECT_EQ (gScalePercent, 100);

    m_score.GetContext().m_pItem = first;
    MeasureDialogs::Perform<CPctDlg> (SCALE_DLG_COMMAND, [] (CPctDlg& dialog) {
        EXPECT_EQ (dialog.m_field.getText(), "150");
        dialog.buttonClicked (&dialog.m_cancel);
    }, 0);

    // The item is cleared again, yet the field is expected to open on 150: the size taken from the
    // first note at the previous opening carries over, although that opening was cancelled.
    m_score.GetContext().m_pItem = nullptr;
    TaskFixture::Select (m_score, 0, 1, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        MeasureDialogs::Perform<CPctDlg> (SCALE_DLG_COMMAND, [] (CPctDlg& dialog) {
            EXPECT_EQ (dialog.m_field.getText(), "150");
            // 300 is above the field's maximum, so 250 must reach both gScalePercent and the
            // selected note.
            MeasureDialogs::Type (dialog.m_field, "300");
            dialog.buttonClicked (&dialog.m_done);
        }, 0);
    });
    EXPECT_EQ (gScalePercent, 250);
    // The note is looked up afresh because undo and redo have run since it was selected.
    EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 1, 0))->m_scalePct, 250);
}
