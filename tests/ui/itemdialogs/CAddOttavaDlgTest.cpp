// "Edit Ottava" under Xvfb, opened by the ottava task through the command
// router ("Ottava..." on a selection, or the edit of an ottava) and worked
// from a timer inside its modal loop.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/COttava.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CAddOttavaTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/itemdialogs/CAddOttavaDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int OTTAVA_DLG_INSERT = 0x2575;
    constexpr int OTTAVA_DLG_EDIT = 0x330C;
    constexpr int OTTAVA_DLG_ALL_FLAGS = COttava::DASHED | COttava::SHOW_VA | COttava::SHOW_BRACKETS | COttava::COURTESY;

    class CAddOttavaDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gNoteItemDialogLinks.runOttavaDlg = RunOttavaDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int beat = 0; beat < 4; ++beat)
                notes.push_back ({ 0, 0, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 1, notes);
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        static std::vector<CBarItem*> Ottavas (CScore& score) { return NoteItemEditing::ItemsOf (score, 0, 0, OTTAVA_OBJ); }

        // The command with the dialog worked by the step once it is open.
        static void Run (int command, std::function<void (CAddOttavaDlg&)> step)
        {
            DialogWork::WhenOpen<CAddOttavaDlg> (std::move (step));
            DoCommand (gOpenScores, command, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };

    // The radios and boxes the dialog shows: kinds, lines, then boxes.
    std::vector<bool> Shown (const CAddOttavaDlg& dialog)
    {
        std::vector<bool> shown;
        for (const auto& radio : dialog.m_kinds)
            shown.push_back (radio.getToggleState());
        for (const auto& radio : dialog.m_lines)
            shown.push_back (radio.getToggleState());
        for (const auto& box : dialog.m_boxes)
            shown.push_back (box.getToggleState());
        return shown;
    }
}

// "Ottava..." on a selected note, Done without a change: an 8va with a
// dashed line, "va, vb, ma", brackets and courtesies, one undo step; the
// dialog runs without a pointer.
TEST_F (CAddOttavaDlgTest, InsertWithoutChangesGivesTheFullEightVa)
{
    TaskFixture::Select (m_score, 0, 0, 480);
    std::vector<bool> shown;
    bool pointer = true;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        Run (OTTAVA_DLG_INSERT, [&] (CAddOttavaDlg& dialog) {
            const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (picture, "EditOttavaDialog.png");
            shown = Shown (dialog);
            pointer = ! dialog.m_frame.m_target.isEmpty();
            EXPECT_EQ (dialog.m_frame.getName(), "Edit Ottava");
            DialogWork::Click (dialog, dialog.m_done);
        });
    });
    EXPECT_EQ (shown, (std::vector<bool> { true, false, false, true, false, true, true, true }));
    EXPECT_FALSE (pointer);
    ASSERT_EQ (Ottavas (m_score).size(), 1u);
    const auto& ottava = static_cast<const COttava&> (*Ottavas (m_score)[0]);
    EXPECT_EQ (ottava.GetOttavaType(), COttava::OTTAVA_ALTA);
    EXPECT_EQ (ottava.m_ottavaFlags & 0x0F, OTTAVA_DLG_ALL_FLAGS);
    EXPECT_EQ (ottava.m_pitchOffset, 12);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Ottava");
}

// Editing a dotted 8vb without brackets shows exactly that; "15ma" makes
// the task set the pitch offset to 24, "Brackets" and "Dashed" their bits;
// Cancel after the same clicks leaves the ottava byte for byte and files
// nothing.
TEST_F (CAddOttavaDlgTest, EditShowsTheItemAndFifteenthSetsTheOffset)
{
    for (const bool done : { true, false })
    {
        SCOPED_TRACE (done ? "Done" : "Cancel");
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        CBarItem& added = NoteItemEditing::Insert (score, 0, 0, OTTAVA_OBJ, COttava::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
            auto& ottava = static_cast<COttava&> (item);
            ottava.m_endSlot = 700;
            ottava.SetOttavaType (COttava::OTTAVA_BASSA);
            ottava.m_ottavaFlags |= COttava::SHOW_VA | COttava::COURTESY;
            ottava.m_pitchOffset = -12;
        });
        NoteItemEditing::MakeCurrent (score, 0, 0, added);
        std::vector<std::uint8_t> before (COttava::RECORD_LENGTH);
        std::memcpy (before.data(), &added, before.size());
        const int filed = score.GetNumUndoTasks();

        std::vector<bool> shown;
        std::vector<bool> after;
        const auto work = [&] {
            Run (OTTAVA_DLG_EDIT, [&] (CAddOttavaDlg& dialog) {
                shown = Shown (dialog);
                EXPECT_FALSE (dialog.m_frame.m_target.isEmpty()) << "a call-out at the ottava";
                DialogWork::Click (dialog, dialog.m_kinds[2]);
                DialogWork::Click (dialog, dialog.m_boxes[CAddOttavaDlg::BRACKETS]);
                DialogWork::Click (dialog, dialog.m_lines[CAddOttavaDlg::DASHED]);
                after = Shown (dialog);
                DialogWork::Click (dialog, done ? dialog.m_done : dialog.m_cancel);
            });
        };
        if (done)
            TaskFixture::ExpectUndoRedoExact (score, work);
        else
            work();
        EXPECT_EQ (shown, (std::vector<bool> { false, true, false, false, true, true, true, false }));
        EXPECT_EQ (after, (std::vector<bool> { false, false, true, true, false, true, true, true }));
        ASSERT_EQ (Ottavas (score).size(), 1u);
        const auto& ottava = static_cast<const COttava&> (*Ottavas (score)[0]);
        if (! done)
        {
            EXPECT_EQ (std::memcmp (&ottava, before.data(), before.size()), 0);
            EXPECT_EQ (score.GetNumUndoTasks(), filed);
            continue;
        }
        EXPECT_EQ (ottava.GetOttavaType(), COttava::QUINDICESIMA_ALTA);
        EXPECT_EQ (ottava.m_pitchOffset, 24);
        EXPECT_EQ (ottava.m_ottavaFlags & 0x0F, OTTAVA_DLG_ALL_FLAGS);
    }
}
