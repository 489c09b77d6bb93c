// Pages inserted and deleted, and systems justified again, through the
// Score and Measures menus' commands; the page dialog answered by the test.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDeletePageTask.h"
#include "tasks/edit/CInsertPageTask.h"
#include "tasks/edit/CJustifyTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    // Command id that the Justify test hands to DoCommand; the page tests take theirs from
    // constants in the task classes.
    constexpr int JUSTIFY = 0x2433;

    // The page dialog's answer.
    struct TPageAnswer
    {
        // False makes the dialog report that it was not confirmed, which must leave the score and
        // its undo list alone.
        bool done = true;
        // Starts as true, the opposite of what the dialog opens with, so a test that leaves it
        // alone also shows that the task takes over a changed choice.
        bool after = true;
        int addTo = CInsertPageTask::ADD_NOTHING;
    };
    // Global because the dialog callback has no captures; it is read when the command runs, so a
    // test can change the answer at any point before that.
    TPageAnswer gPageAnswer;

    class PageAndJustifyTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            // The answer outlives a single test. Without this reset, a refusal set by one test
            // would cancel the insertions of a later one.
            gPageAnswer = {};
            gLayoutDialogLinks.runAddPageDlg = [] (CInsertPageTask& task) {
                EXPECT_FALSE (task.IsAfter()) << "the dialog opens on Before Current Page";
                task.SetAfter (gPageAnswer.after);
                task.SetAddTo (gPageAnswer.addTo);
                return gPageAnswer.done;
            };
        }

        // Pages of systems of four measures, three systems a page.
        static void BuildPages (CScore& score, int pages)
        {
            // Twelve measures a page must match the system list below: two pages give 24 measures,
            // split into six systems of four.
            TaskFixture::Build (score, 1, pages * 12, {});
            score.m_layout.systemsPerPage = true;
            // Equal minimum and maximum pin each page to three systems, so measure 12 is the first
            // one on page index 1.
            score.m_layout.minSystemsPerPage = 3;
            score.m_layout.maxSystemsPerPage = 3;
            score.SetLineCount (false, std::vector<int> (static_cast<std::size_t> (pages * 3), 4));
            score.Paginate (false, false, nullptr);
            score.RelayoutAllPages();
        }

        // The measure counts of a page's systems, "4 4 4".
        static std::string PageShape (CScore& score, int page)
        {
            std::string text;
            // A system belongs to the page of its first measure. A page without systems matches
            // none and yields an empty string.
            for (int l = 0; l < score.GetNumLines(); ++l)
                if (score.GetPageOfLine (score.GetLine (l)->m_firstBar) == page)
                    text += (text.empty() ? "" : " ") + std::to_string (score.GetLine (l)->m_numBars);
            return text;
        }

        // Places the cursor, then runs the command under the undo and redo check. The edit is in
        // force again on return, so callers can test its result directly.
        static void Run (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, command, -1); });
        }

        static void ExpectRefused (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            // Captured after the cursor has moved, so only changes made by the command itself
            // count as a difference.
            const TaskFixture::TState before = TaskFixture::Capture (score);
            const int filed = score.GetUndoIndex();
            DoCommand (gOpenScores, command, -1);
            EXPECT_EQ (score.GetUndoIndex(), filed);
            EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
        }
    };
}

// "Insert Page" after page 1 adds a page shaped like it, of empty measures,
// and puts the cursor on its first measure.
TEST_F (PageAndJustifyTasksTest, InsertPageAfterCopiesThePageShape)
{
    CScore score;
    BuildPages (score, 2);
    ASSERT_EQ (score.GetNumPages(), 2);
    const std::string shape = PageShape (score, 0);
    ASSERT_EQ (shape, "4 4 4");

    // Measure 2 lies on the first page, so the new page takes index 1 and measures 12 to 23. That
    // gives 24 + 12 = 36 measures and a cursor on 12.
    Run (score, CInsertPageTask::INSERT_PAGE, 2);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Insert Page");
    EXPECT_EQ (score.GetNumPages(), 3);
    EXPECT_EQ (score.GetNumBars(), 36);
    EXPECT_EQ (PageShape (score, 1), shape);
    EXPECT_EQ (score.GetContext().m_measure, 12);
}

// "Insert Blank Page" adds a page without systems; "Delete Page" on it
// removes only the page, on a page of music its measures too.
TEST_F (PageAndJustifyTasksTest, BlankPagesAndPagesOfMusicDeleted)
{
    CScore score;
    BuildPages (score, 2);
    // Static storage lets the callback below write to it without a capture, and keeps it valid
    // should the callback outlive the test body.
    static int scrolledTo = -1;
    gTaskLinks.scrollToPosition = [] (CScore& shown, bool blankPage) {
        if (blankPage)
            scrolledTo = shown.GetContext().m_page;
    };
    gPageAnswer.after = true;
    gPageAnswer.addTo = CInsertPageTask::ADD_INSTRUMENTATION;
    // Measure 14 is on page index 1, so a page placed after it gets index 2.
    Run (score, CInsertPageTask::INSERT_BLANK_PAGE, 14);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Insert Blank Page");
    ASSERT_EQ (score.GetNumPages(), 3);
    EXPECT_NE (score.GetPage (2)->m_isBlank, 0);
    EXPECT_EQ (scrolledTo, 2) << "the view goes to the new page";
    // Back to two pages, so the next insertion starts from music only.
    score.Undo();

    gPageAnswer.after = false;
    gPageAnswer.addTo = CInsertPageTask::ADD_NOTHING;
    Run (score, CInsertPageTask::INSERT_BLANK_PAGE, 0);
    ASSERT_EQ (score.GetNumPages(), 3);
    EXPECT_NE (score.GetPage (0)->m_isBlank, 0);
    EXPECT_EQ (score.GetNumBars(), 24);

    // A blank page has no measure to put the cursor on, so the page is set in the context directly
    // instead of through Run.
    score.GetContext().m_page = 0;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CDeletePageTask::COMMAND, -1); });
    EXPECT_EQ (score.GetNumPages(), 2);
    EXPECT_EQ (score.GetNumBars(), 24);

    // With the blank page gone, measure 14 is on page index 1 again; deleting that page takes 12
    // of the 24 measures.
    score.SetCurPosition (0, 0, 14, 0);
    ASSERT_EQ (score.GetContext().m_page, 1);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CDeletePageTask::COMMAND, -1); });
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetNumBars(), 12);
}

// The only page stays, and a cancelled or missing dialog inserts nothing.
TEST_F (PageAndJustifyTasksTest, RefusedPageEditsFileNothing)
{
    CScore score;
    BuildPages (score, 1);
    ExpectRefused (score, CDeletePageTask::COMMAND, 0);
    gPageAnswer.done = false;
    ExpectRefused (score, CInsertPageTask::INSERT_PAGE, 0);
    // Even the callback is gone here, so the command has to cope with an empty link.
    gLayoutDialogLinks.runAddPageDlg = nullptr;
    ExpectRefused (score, CInsertPageTask::INSERT_BLANK_PAGE, 0);
}

// With nothing selected only the current measure's system gets its
// measures' beat-chart widths back; a locked range measure is skipped.
TEST_F (PageAndJustifyTasksTest, JustifyTheCurrentSystemOnly)
{
    CScore score;
    TaskFixture::Build (score, 2, 8, {});
    score.SetLineCount (false, { 4, 4 });
    // Even measures get 300 extra and odd ones 600, so none starts at its beat-chart width.
    for (int b = 0; b < 8; ++b)
        score.GetBar (b)->m_userWidth = static_cast<std::int16_t> (score.GetBar (b)->m_bcWidth + 300 * (b % 2 + 1));
    for (int l = 0; l < 2; ++l)
        score.GetLine (l)->JustifyBars();
    // Recorded after JustifyBars, which may itself change the widths; these are the values an
    // untouched system must keep.
    std::vector<int> widths;
    for (int b = 0; b < 8; ++b)
        widths.push_back (score.GetBar (b)->m_userWidth);

    // Measure 5 is in the second system, so measures 4 to 7 change and 0 to 3 must not.
    Run (score, JUSTIFY, 5);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Justify");
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (score.GetBar (b)->m_userWidth, widths[static_cast<std::size_t> (b)]) << b;
    for (int b = 4; b < 8; ++b)
        EXPECT_EQ (score.GetBar (b)->m_userWidth, score.GetBar (b)->m_bcWidth) << b;

    // Measure 0 itself is not locked, but it shares the first system with locked measure 1.
    // Keeping its recorded width shows that the lock holds back its neighbour too.
    score.GetBar (1)->m_flags |= CBar::LOCKED;
    score.SetCurPosition (0, 0, 1, 0);
    DoCommand (gOpenScores, JUSTIFY, -1);
    EXPECT_EQ (score.GetBar (0)->m_userWidth, widths[0]) << "the locked measure's system is left alone";
}
