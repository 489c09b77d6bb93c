// "Insert Page" and "Insert Blank Page" under Xvfb, opened by the
// insert-page task through the command router and worked from a timer
// inside their modal loop.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CInsertPageTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CAddPageDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class CAddPageDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            // The real dialog, with what it handed to the task kept.
            gLayoutDialogLinks.runAddPageDlg = [this] (CInsertPageTask& task) {
                const bool done = RunAddPageDlg (task);
                m_addTo = task.GetAddTo();
                return done;
            };
            TaskFixture::Build (m_score, 1, 24, {});
            m_score.m_layout.systemsPerPage = true;
            m_score.m_layout.minSystemsPerPage = 3;
            m_score.m_layout.maxSystemsPerPage = 3;
            m_score.SetLineCount (false, std::vector<int> (6, 4));
            m_score.Paginate (false, false, nullptr);
            m_score.RelayoutAllPages();
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // Before/after and the three contents as the radios show them.
        static std::string Shown (CAddPageDlg& dialog)
        {
            std::string text;
            for (auto& radio : dialog.m_location)
                text += radio.getToggleState() ? "1" : "0";
            text += " ";
            for (auto& radio : dialog.m_addToPage)
                text += radio.isVisible() ? (radio.getToggleState() ? "1" : "0") : "-";
            return text;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        int m_addTo = -1;
    };
}

// The blank-page form opens on "Before Current Page" and "Nothing" every
// time, whatever was chosen before; each group keeps exactly one radio on;
// Done puts a blank page after the current one holding the chosen
// contents; Cancel inserts nothing.
TEST_F (CAddPageDlgTest, BlankPageFormOpensOnBeforeAndNothingEveryTime)
{
    m_score.SetCurPosition (0, 0, 14, 0);
    ASSERT_EQ (m_score.GetContext().m_page, 1);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        MeasureDialogs::Perform<CAddPageDlg> (CInsertPageTask::INSERT_BLANK_PAGE, [] (CAddPageDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Insert Blank Page");
            EXPECT_EQ (dialog.m_frame.getWidth(), CAddPageDlg::BLANK_WIDTH);
            EXPECT_EQ (dialog.m_frame.getHeight(), CAddPageDlg::BLANK_HEIGHT);
            EXPECT_EQ (Shown (dialog), "10 100");
            dialog.m_location[1].triggerClick();
            dialog.m_addToPage[2].triggerClick();
            dialog.m_addToPage[1].triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_EQ (Shown (dialog), "01 010");
            const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
            TestEnvironment::WritePictureBesideProgram (picture, "InsertBlankPageDialog.png");
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    ASSERT_EQ (m_score.GetNumPages(), 3);
    EXPECT_NE (m_score.GetPage (2)->m_isBlank, 0);
    EXPECT_EQ (m_addTo, CInsertPageTask::ADD_TITLE_TEXT);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Insert Blank Page");

    m_score.SetCurPosition (0, 0, 0, 0);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    MeasureDialogs::Perform<CAddPageDlg> (CInsertPageTask::INSERT_BLANK_PAGE, [] (CAddPageDlg& dialog) {
        EXPECT_EQ (Shown (dialog), "10 100");
        dialog.m_location[1].triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
}

// "Insert Page" asks only where: the form has the two location radios,
// and Done on "Before Current Page" puts the new page of measures before
// the current one.
TEST_F (CAddPageDlgTest, InsertPageAsksOnlyWhere)
{
    m_score.SetCurPosition (0, 0, 14, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        MeasureDialogs::Perform<CAddPageDlg> (CInsertPageTask::INSERT_PAGE, [] (CAddPageDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Insert Page");
            EXPECT_EQ (dialog.m_frame.getWidth(), CAddPageDlg::PAGE_WIDTH);
            EXPECT_EQ (dialog.m_frame.getHeight(), CAddPageDlg::PAGE_HEIGHT);
            EXPECT_EQ (Shown (dialog), "10 ---");
            EXPECT_FALSE (dialog.m_locationBox.isVisible());
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (m_score.GetNumPages(), 3);
    EXPECT_EQ (m_score.GetNumBars(), 36);
    EXPECT_EQ (m_addTo, CInsertPageTask::ADD_NOTHING);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Insert Page");
}
