// "Insert Measure" and "Delete Measure" under Xvfb, opened by the
// insert-measure task through the command router and worked from a timer
// inside their modal loop: what the forms show, what Done and Cancel leave
// in the score.

#include "app/CAlert.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CInsertMeasureTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int ADD_BAR_INSERT = CInsertMeasureTask::INSERT_WITH_DIALOG;
    constexpr int ADD_BAR_DELETE = CInsertMeasureTask::DELETE_WITH_DIALOG;

    class CAddBarDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            CAlert::StartRecording();
            gLayoutDialogLinks.runAddBarDlg = RunAddBarDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // Measures told apart by the pitch of their one whole note.
        void Build (int bars)
        {
            const int naturals[] = { 60, 62, 64, 65, 67, 69, 71, 72 };
            std::vector<TaskFixture::TNote> notes;
            for (int b = 0; b < bars; ++b)
                notes.push_back ({ 0, b, 0, WHOLE_NOTE_INDEX, naturals[b % 8] });
            TaskFixture::Build (m_score, 1, bars, notes);
        }

        // The pitch of each measure's note, 0 for an empty measure.
        std::vector<int> Pitches()
        {
            std::vector<int> pitches;
            for (int b = 0; b < m_score.GetNumBars(); ++b)
            {
                auto* head = static_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, b, 0));
                pitches.push_back (head != nullptr ? head->GetPart (0)->m_pitch : 0);
            }
            return pitches;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The insert form opens on one measure "Before current measure"; the typed
// count goes before the current measure, or after it with "After current
// measure" clicked; the step is named as the command.
TEST_F (CAddBarDlgTest, InsertsTheTypedCountBeforeOrAfterTheCurrentMeasure)
{
    const struct
    {
        const char* name;
        bool clickAfter;
        std::vector<int> expected;
    } cases[] = {
        { "before", false, { 60, 0, 0, 62, 64 } },
        { "after", true, { 60, 62, 0, 0, 64 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Build (3);
        m_score.SetCurPosition (0, 0, 1, 0);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            MeasureDialogs::Perform<CAddBarDlg> (ADD_BAR_INSERT, [&] (CAddBarDlg& dialog) {
                EXPECT_TRUE (dialog.IsInsert());
                EXPECT_EQ (dialog.m_frame.getWidth(), CAddBarDlg::INSERT_WIDTH);
                EXPECT_EQ (dialog.m_frame.getHeight(), CAddBarDlg::INSERT_HEIGHT);
                EXPECT_EQ (dialog.m_frame.getName(), "Insert Measure");
                EXPECT_EQ (dialog.m_count.getText(), "1");
                EXPECT_TRUE (dialog.m_before.getToggleState());
                EXPECT_FALSE (dialog.m_after.getToggleState());
                const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
                TestEnvironment::WritePictureBesideProgram (picture, "InsertMeasureDialog.png");
                MeasureDialogs::Type (dialog.m_count, "2");
                if (c.clickAfter)
                {
                    dialog.m_after.triggerClick();
                    ASSERT_TRUE (LoopUntil::MessagesDelivered());
                    EXPECT_TRUE (dialog.m_after.getToggleState());
                    EXPECT_FALSE (dialog.m_before.getToggleState());
                }
                dialog.buttonClicked (&dialog.m_done);
            });
        });
        EXPECT_EQ (Pitches(), c.expected);
        EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Insert Measure(s)");
    }
}

// A count outside 1..100 keeps Done disabled until a count in range is
// typed; Cancel then inserts nothing and files nothing.
TEST_F (CAddBarDlgTest, CountOutOfRangeDisablesDoneAndCancelChangesNothing)
{
    Build (2);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    MeasureDialogs::Perform<CAddBarDlg> (ADD_BAR_INSERT, [] (CAddBarDlg& dialog) {
        const struct
        {
            const char* text;
            bool enabled;
        } typed[] = { { "0", false }, { "101", false }, { "100", true }, { "1", true } };
        for (const auto& t : typed)
        {
            MeasureDialogs::Type (dialog.m_count, t.text);
            EXPECT_EQ (dialog.m_done.isEnabled(), t.enabled) << t.text;
        }
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
}

// With measures 4 to 6 marked the delete form shows 4 and 6; a last
// measure typed before the first becomes the first; the end-of-score
// button reaches the last measure; the first field stops one short of it.
// Done deletes the range shown.
TEST_F (CAddBarDlgTest, DeleteFormShowsTheMarkedRangeAndKeepsItInOrder)
{
    Build (8);
    m_score.SetCurPosition (0, 0, 0, 0);
    for (int b = 3; b <= 5; ++b)
        CSelect::Of (m_score).SelectTrkBar (0, CTrkBar::ALL_STAVES, b);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        MeasureDialogs::Perform<CAddBarDlg> (ADD_BAR_DELETE, [] (CAddBarDlg& dialog) {
            auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (image, "DeleteMeasureDialog.png");
            EXPECT_FALSE (dialog.IsInsert());
            EXPECT_EQ (dialog.m_frame.getName(), "Delete Measure");
            EXPECT_EQ (dialog.m_frame.getWidth(), CAddBarDlg::DELETE_WIDTH);
            EXPECT_EQ (dialog.m_first.getText(), "4");
            EXPECT_EQ (dialog.m_last.getText(), "6");
            EXPECT_EQ (dialog.m_first.m_max, 7);
            EXPECT_EQ (dialog.m_last.m_max, 8);

            MeasureDialogs::Type (dialog.m_last, "3");
            EXPECT_EQ (dialog.m_last.getText(), "4");
            dialog.m_endOfScore.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_EQ (dialog.m_last.getText(), "8");
            MeasureDialogs::Type (dialog.m_first, "8");
            EXPECT_EQ (dialog.m_first.getText(), "7");
            MeasureDialogs::Type (dialog.m_first, "2");
            MeasureDialogs::Type (dialog.m_last, "3");
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (Pitches(), (std::vector<int> { 60, 65, 67, 69, 71, 72 }));
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Delete Measure(s)");
}

// The only measure of a score cannot be deleted: the form says so, its
// fields hold 1..1, Done is disabled and pressing it does not close the
// dialog; the score keeps its measure and nothing is filed.
TEST_F (CAddBarDlgTest, OnlyMeasureIsNotOfferedForDeletion)
{
    Build (1);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    MeasureDialogs::Perform<CAddBarDlg> (ADD_BAR_DELETE, [] (CAddBarDlg& dialog) {
        EXPECT_EQ (dialog.m_first.m_min, 1);
        EXPECT_EQ (dialog.m_first.m_max, 1);
        EXPECT_EQ (dialog.m_last.m_max, 1);
        EXPECT_FALSE (dialog.m_done.isEnabled());
        EXPECT_TRUE (dialog.m_refusal.isVisible());
        EXPECT_TRUE (dialog.m_refusal.getText().isNotEmpty());
        dialog.PressDone();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_TRUE (dialog.m_frame.isVisible());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetNumBars(), 1);
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
}
