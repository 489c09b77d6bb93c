// Bar lines, breaks and split systems set through the Measures menu's and
// the bar line palette's commands.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TPart.h"
#include "model/score/CScoreTask.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CBarlineTask.h"
#include "tasks/edit/CBreaksTask.h"

#include <gtest/gtest.h>

namespace
{
    class BarlineAndBreakTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        // The command at a measure and slot, filed as one exact step.
        static void Run (CScore& score, int command, int bar, int slot = 0)
        {
            score.SetCurPosition (0, 0, bar, 0);
            score.GetContext().m_hPos = slot;
            TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, command, -1); });
        }

        // As Run, the marks of the selection left out of the comparison.
        static void RunOnMarked (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, command, -1); });
        }

        // The command changes nothing and files nothing.
        static void ExpectRefused (CScore& score, int command, int bar)
        {
            score.SetCurPosition (0, 0, bar, 0);
            const TaskFixture::TState before = TaskFixture::Capture (score);
            const int filed = score.GetUndoIndex();
            DoCommand (gOpenScores, command, -1);
            EXPECT_EQ (score.GetUndoIndex(), filed);
            EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
        }

        // The systems' measure counts, "4 4 2".
        static std::string Systems (CScore& score)
        {
            std::string text;
            for (int l = 0; l < score.GetNumLines(); ++l)
                text += (l > 0 ? " " : "") + std::to_string (score.GetLine (l)->m_numBars);
            return text;
        }
    };
}

// The half of the measure the cursor stands in picks the side; the final
// bar line always goes right; the repeat command puts a start repeat left
// and an end repeat right; the normal left bar line also clears the
// previous measure's right one.
TEST_F (BarlineAndBreakTasksTest, CursorHalfPicksTheSide)
{
    const struct
    {
        const char* name;
        int command;
        int slot;
        int left, right;
        bool endRepeat;
    } cases[] = {
        { "double, first half", CBarlineTask::DOUBLE, 100, 1, 0, false },
        { "double, second half", CBarlineTask::DOUBLE, 700, 0, 1, false },
        { "type 5, first half", CBarlineTask::TYPE_5, 511, 5, 0, false },
        { "type 5, second half", CBarlineTask::TYPE_5, 512, 0, 5, false },
        { "final, first half", CBarlineTask::FINAL, 100, 0, 4, false },
        { "repeat, first half", CBarlineTask::REPEAT, 100, 2, 0, false },
        { "repeat, second half", CBarlineTask::REPEAT, 900, 0, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        TaskFixture::Build (score, 1, 4, {});
        Run (score, c.command, 1, c.slot);
        CBar& measure = *score.GetBar (1);
        EXPECT_EQ (measure.GetLeftType(), c.left) << c.name;
        EXPECT_EQ (c.endRepeat ? 0 : measure.GetRightType(), c.right) << c.name;
        EXPECT_EQ (measure.FindRepeat() != nullptr, c.endRepeat) << c.name;
        EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Insert Bar Line") << c.name;
    }

    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    score.GetBar (1)->SetRightType (1);
    score.GetBar (2)->SetLeftType (5);
    score.RecalcBars();
    Run (score, CBarlineTask::NORMAL, 2, 10);
    EXPECT_EQ (score.GetBar (2)->GetLeftType(), 0);
    EXPECT_EQ (score.GetBar (1)->GetRightType(), 0);
}

// On the last measure the final bar line is the score's "doubleBarAtEnd":
// switched off by it (nothing stored), on again by any other type.
TEST_F (BarlineAndBreakTasksTest, LastMeasureKeepsTheFinalBarLineInTheScore)
{
    CScore score;
    TaskFixture::Build (score, 1, 3, {});
    ASSERT_TRUE (score.m_settings.doubleBarAtEnd);
    Run (score, CBarlineTask::FINAL, 2, 800);
    EXPECT_FALSE (score.m_settings.doubleBarAtEnd);
    EXPECT_EQ (score.GetBar (2)->GetRightType(), 0);

    Run (score, CBarlineTask::DOUBLE, 2, 800);
    EXPECT_TRUE (score.m_settings.doubleBarAtEnd);
    EXPECT_EQ (score.GetBar (2)->GetRightType(), 1);
}

// The normal left bar line on the first measure toggles the left edge line
// of a one-track score, and switches it on with several tracks.
TEST_F (BarlineAndBreakTasksTest, FirstMeasureSwitchesTheLeftEdge)
{
    CScore one;
    TaskFixture::Build (one, 1, 2, {});
    const bool start = one.m_settings.leftEdge;
    Run (one, CBarlineTask::NORMAL, 0, 0);
    EXPECT_EQ (one.m_settings.leftEdge, ! start);
    Run (one, CBarlineTask::NORMAL, 0, 0);
    EXPECT_EQ (one.m_settings.leftEdge, start);

    CScore two;
    TaskFixture::Build (two, 2, 2, {});
    two.m_settings.leftEdge = true;
    Run (two, CBarlineTask::NORMAL, 0, 0);
    EXPECT_TRUE (two.m_settings.leftEdge);
    two.m_settings.leftEdge = false;
    Run (two, CBarlineTask::NORMAL, 0, 0);
    EXPECT_TRUE (two.m_settings.leftEdge);
}

// Page and system breaks toggle: the same command twice on one measure
// removes the break again.
TEST_F (BarlineAndBreakTasksTest, BreaksToggle)
{
    for (const int command : { CBreaksTask::SYSTEM_BREAK, CBreaksTask::PAGE_BREAK })
    {
        CScore score;
        TaskFixture::Build (score, 1, 8, {});
        const int kind = command == CBreaksTask::SYSTEM_BREAK ? CBreaksTask::SYSTEM_BREAK_KIND : CBreaksTask::PAGE_BREAK_KIND;
        Run (score, command, 1);
        EXPECT_EQ (score.GetBar (1)->m_lineBreak, kind) << command;
        EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Enter Break");
        Run (score, command, 1);
        EXPECT_EQ (score.GetBar (1)->m_lineBreak, 0) << command;
    }
}

// "Make into a System" over measures 5-8 makes measure 5 start a system of
// four and clears the breaks inside it.
TEST_F (BarlineAndBreakTasksTest, MarkedMeasuresMadeIntoASystem)
{
    CScore score;
    TaskFixture::Build (score, 1, 12, {});
    score.GetBar (5)->m_lineBreak = CBreaksTask::SYSTEM_BREAK_KIND;
    score.ReflowBars (false, true, 0, nullptr);
    for (int b = 4; b <= 7; ++b)
        CSelect::Of (score).SelectTrkBar (0, CSelect::ALL_STAVES, b);
    RunOnMarked (score, CBreaksTask::MAKE_SYSTEM, 4);

    EXPECT_EQ (score.GetBar (4)->m_lineBreak, CBreaksTask::MAKE_SYSTEM_KIND);
    EXPECT_EQ (score.GetBar (4)->m_makeSystem, 4);
    for (int b = 5; b <= 7; ++b)
        EXPECT_EQ (score.GetBar (b)->m_lineBreak, 0) << b;
    CLine* line = score.GetBar (4)->GetLine();
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->m_firstBar, 4);
    EXPECT_EQ (line->m_numBars, 4);
}

// "Split System" after the second measure of a four-measure system gives
// two systems of two on one height; "Combine Systems" puts them back.
TEST_F (BarlineAndBreakTasksTest, SplitAndCombineSystems)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, {});
    score.SetCurPosition (0, 0, 0, 0);
    score.SetLineCount (false, { 4, 4 });
    ASSERT_EQ (Systems (score), "4 4");
    const TaskFixture::TState before = TaskFixture::Capture (score);

    Run (score, CBreaksTask::SPLIT_SYSTEM, 1);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Split System");
    EXPECT_EQ (Systems (score), "2 2 4");
    EXPECT_EQ (score.GetLine (1)->m_split, 1);
    EXPECT_NE (score.GetBar (2)->m_flags & CBar::SPLIT_SYSTEM, 0);
    EXPECT_GT (score.GetLine (1)->m_hOffset, 0);

    Run (score, CBreaksTask::COMBINE_SYSTEMS, 0);
    EXPECT_EQ (score.GetUndoTask (score.GetUndoIndex() - 1)->GetName(), "Combine Systems");
    EXPECT_EQ (Systems (score), "4 4");
    EXPECT_EQ (score.GetBar (2)->m_flags & CBar::SPLIT_SYSTEM, 0);
    EXPECT_EQ (score.GetLine (0)->m_endHOffset, 0);
}

// A split after a system's last measure would leave an empty system, and
// the last system has nothing to combine with: neither files anything.
TEST_F (BarlineAndBreakTasksTest, SplitAtTheSystemEndAndCombineOfTheLastSystemAreRefused)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, {});
    score.SetLineCount (false, { 4, 4 });
    ExpectRefused (score, CBreaksTask::SPLIT_SYSTEM, 3);
    ExpectRefused (score, CBreaksTask::SPLIT_SYSTEM, 7);
    ExpectRefused (score, CBreaksTask::COMBINE_SYSTEMS, 5);
}

// A break set in a part score is kept by the main score: the step is filed
// there, and undoing it takes the main score's record of the break away.
TEST_F (BarlineAndBreakTasksTest, PartBreakIsFiledOnTheMainScore)
{
    CScore main;
    TaskFixture::Build (main, 1, 8, {});
    CScore part;
    TaskFixture::Build (part, 1, 8, {});
    const TaskFixture::TShownPart shown (main, part);
    main.m_pParts->at (0).numTracks = 1;
    main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    const auto breaks = [&main] {
        int count = 0;
        CBarItem* item = nullptr;
        while (main.GetTrkBar (0, 1)->FindNextOfType (item, LINEBREAK_OBJ))
            ++count;
        return count;
    };

    const int mainFiled = main.GetUndoIndex();
    const int partFiled = part.GetUndoIndex();
    part.SetCurPosition (0, 0, 1, 0);
    DoCommand (gOpenScores, CBreaksTask::SYSTEM_BREAK, -1);
    EXPECT_EQ (main.GetUndoIndex(), mainFiled + 1);
    EXPECT_EQ (part.GetUndoIndex(), partFiled);
    EXPECT_EQ (breaks(), 1);
    main.Undo();
    EXPECT_EQ (breaks(), 0);
}
