// "Modify Controller" under Xvfb, opened by its task through the command
// router and worked from a timer inside its modal loop: an operation turns
// "Modify Value" on, every control writes its setting at once (kept after
// Cancel), and Done changes the selected controller data.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CData.h"
#include "model/score/CScore.h"
#include "support/DialogWork.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/CModifyCtrlDlg.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int MODIFY_CONTROLLER_ID = 0x2173;
    using DialogWork::Click;
    using DialogWork::Type;
    using CtrlSettings = TModifyCtrlSettings;

    class CModifyCtrlDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gPlaybackEditDialogLinks.runModifyCtrlDlg = [] { return RunModifyCtrlDlg (gModifyCtrlSettings); };
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            NoteItemEditing::Insert (m_score, 0, 0, CONTROLLER_OBJ, CData::RECORD_LENGTH, 240, 0, [] (CBarItem& item) {
                static_cast<CData&> (item).SetData (7, 100);
            });
        }

        CData& Data() { return *static_cast<CData*> (NoteItemEditing::ItemsOf (m_score, 0, 0, CONTROLLER_OBJ).at (0)); }

        void SelectData() { CSelect::Of (m_score).AddItem (&Data(), CSelect::ALL_PARTS, m_score.GetTrkBar (0, 0), false); }

        // The command with the dialog worked by the step once it is open.
        void Modify (const std::function<void (CModifyCtrlDlg&)>& step)
        {
            DialogWork::WhenOpen<CModifyCtrlDlg> (step);
            DoCommand (gOpenScores, MODIFY_CONTROLLER_ID, -1);
        }

        CScore m_score;
    };
}

// The controls start from the settings and write them at once: "Add
// Amount" turns "Modify Value" on; after Cancel the score is as it was
// and the settings keep the changes, so Done on the next opening moves
// controller 7 to 11 and adds 20 (held within 127).
TEST_F (CModifyCtrlDlgTest, ControlsWriteAtOnceAndDoneChangesTheData)
{
    SelectData();
    const auto before = TaskFixture::Capture (m_score);
    Modify ([] (CModifyCtrlDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Modify Controller");
        EXPECT_FALSE (dialog.m_reassign.getToggleState());
        EXPECT_FALSE (dialog.m_modifyValue.getToggleState());
        EXPECT_TRUE (dialog.m_operations[CtrlSettings::SCALE_VALUE].getToggleState());
        EXPECT_EQ (dialog.m_values[CtrlSettings::SCALE_VALUE].getText(), "100");
        EXPECT_EQ (dialog.m_from.getX(), dialog.m_reassign.getRight() + 4);
        EXPECT_EQ (dialog.m_values[0].getX(), dialog.m_operations[0].getRight());

        Click (dialog, dialog.m_operations[CtrlSettings::ADD_AMOUNT]);
        EXPECT_TRUE (dialog.m_modifyValue.getToggleState());
        EXPECT_FALSE (dialog.m_operations[CtrlSettings::SCALE_VALUE].getToggleState());
        Click (dialog, dialog.m_reassign);
        Type (dialog.m_from, "7");
        Type (dialog.m_toController, "11");
        Type (dialog.m_values[CtrlSettings::ADD_AMOUNT], "20");
        Type (dialog.m_values[CtrlSettings::SCALE_VALUE], "5");   // below the range: 10
        Click (dialog, dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_TRUE (gModifyCtrlSettings.modifyValue);
    EXPECT_TRUE (gModifyCtrlSettings.reassign);
    EXPECT_EQ (gModifyCtrlSettings.operation, CtrlSettings::ADD_AMOUNT);
    EXPECT_EQ (gModifyCtrlSettings.scalePercent, 10);

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Modify ([] (CModifyCtrlDlg& dialog) {
            EXPECT_TRUE (dialog.m_operations[CtrlSettings::ADD_AMOUNT].getToggleState());
            EXPECT_EQ (dialog.m_toController.getText(), "11");
            Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Modify Controller");
    EXPECT_EQ (Data().GetData1(), 11);
    EXPECT_EQ (Data().GetData2Byte(), 120);
}
