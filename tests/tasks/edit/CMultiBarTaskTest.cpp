// Multi-measure rests made, shortened, dissolved and edited in place
// through the Measures menu's command and the rest's own edit command,
// the dialog answered through its link as its controls would.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CMultiRest.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int CREATE_MULTI_REST = 0x2431;
    constexpr int EDIT_MULTI_REST = 0x330F;

    // The runs of the score: "<first measure>+<count>" for each measure
    // that starts a rest, "h" after a hidden measure outside every run.
    std::string Runs (CScore& score)
    {
        std::ostringstream text;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            const CBar& bar = *score.GetBar (b);
            if (bar.m_multiBarAmount > 0)
            {
                text << (text.tellp() > 0 ? " " : "") << b << '+' << bar.m_multiBarAmount;
                b += bar.m_multiBarAmount - 1;
            }
            else if (bar.IsHidden())
                text << (text.tellp() > 0 ? " " : "") << b << 'h';
        }
        return text.str();
    }

    // The live multi-measure rests of a track-bar.
    std::vector<CMultiRest*> RestsIn (CScore& score, int track, int bar)
    {
        std::vector<CMultiRest*> rests;
        for (CBarItem* item : score.GetTrkBar (track, bar)->m_pItems->GetLiveRecords())
            if (item->m_type == MULTIREST_OBJ)
                rests.push_back (static_cast<CMultiRest*> (item));
        return rests;
    }

    // The dialog's answer: a count of measures.
    void AnswerWithCount (int count)
    {
        gLayoutDialogLinks.runMultiBarDlg = [count] (CMultiBarTask& task) {
            task.m_numBars = count;
            return true;
        };
    }

    // The command with the cursor in a measure of track 0.
    void CombineAt (CScore& score, int bar, int command = CREATE_MULTI_REST)
    {
        score.SetCurPosition (0, 0, bar, 0);
        DoCommand (gOpenScores, command, -1);
    }

    // The measures of each system in order: "4 4 4".
    std::string SystemCounts (CScore& score)
    {
        std::ostringstream text;
        for (int l = 0; l < score.GetNumLines(); ++l)
            text << (l > 0 ? " " : "") << score.GetLine (l)->m_numBars;
        return text.str();
    }

    class CMultiBarTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// Marked measures give the count offered; the run becomes one rest in
// every track, its other measures hidden.
TEST_F (CMultiBarTaskTest, CombinesTheRun)
{
    CScore score;
    TaskFixture::Build (score, 2, 16, {});
    CSelect::Of (score).SelectTrkBar (0, CTrkBar::ALL_STAVES, 4);
    CSelect::Of (score).SelectTrkBar (0, CTrkBar::ALL_STAVES, 6);
    int offered = 0;
    gLayoutDialogLinks.runMultiBarDlg = [&] (CMultiBarTask& task) {
        offered = task.m_numBars;
        return false;
    };
    CombineAt (score, 0);
    EXPECT_EQ (offered, 3);
    EXPECT_EQ (score.GetContext().m_measure, 4);
    CSelect::Of (score).DeselectItems();

    AnswerWithCount (3);
    TaskFixture::ExpectUndoRedoExact (score, [&] { CombineAt (score, 4); });
    EXPECT_EQ (Runs (score), "4+3");
    for (int track : { 0, 1 })
        EXPECT_EQ (RestsIn (score, track, 4).size(), 1u) << "track " << track;
}

// The run stops before a measure that starts a rest of its own; a count
// of 1 dissolves a rest into single measures.
TEST_F (CMultiBarTaskTest, ShortenedRunAndDissolving)
{
    CScore score;
    TaskFixture::Build (score, 1, 16, {});
    AnswerWithCount (3);
    CombineAt (score, 7);
    ASSERT_EQ (Runs (score), "7+3");

    AnswerWithCount (6);
    TaskFixture::ExpectUndoRedoExact (score, [&] { CombineAt (score, 4); });
    EXPECT_EQ (Runs (score), "4+3 7+3");

    AnswerWithCount (1);
    TaskFixture::ExpectUndoRedoExact (score, [&] { CombineAt (score, 7); });
    EXPECT_EQ (Runs (score), "4+3");
    EXPECT_TRUE (RestsIn (score, 0, 7).empty());
}

// Editing the style of the rest at the cursor with its count kept changes
// only that rest; undo gives its track-bar back. The width chosen for a
// new rest is the start width of the next one.
TEST_F (CMultiBarTaskTest, EditInPlaceAndRememberedWidth)
{
    CScore score;
    TaskFixture::Build (score, 2, 16, {});
    gLayoutDialogLinks.runMultiBarDlg = [] (CMultiBarTask& task) {
        task.m_numBars = 4;
        task.m_template.m_pctWidth = 40;
        return true;
    };
    CombineAt (score, 2);
    ASSERT_EQ (Runs (score), "2+4");
    int startWidth = 0;
    gLayoutDialogLinks.runMultiBarDlg = [&] (CMultiBarTask& task) {
        startWidth = task.m_template.m_pctWidth;
        return false;
    };
    CombineAt (score, 10);
    EXPECT_EQ (startWidth, 40);

    const auto otherTrack = TaskFixture::Capture (score).trkBars;
    score.SetCurPosition (0, 0, 2, 0);
    score.m_context.m_pItem = RestsIn (score, 0, 2).front();
    gLayoutDialogLinks.runMultiBarDlg = [] (CMultiBarTask& task) {
        task.m_template.SetOption (CMultiRest::IS_JAZZ, true);
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_MULTI_REST, -1); });
    EXPECT_TRUE (RestsIn (score, 0, 2).front()->HasOption (CMultiRest::IS_JAZZ));
    EXPECT_FALSE (RestsIn (score, 1, 2).front()->HasOption (CMultiRest::IS_JAZZ));
    EXPECT_EQ (Runs (score), "2+4");
}

// The rest's edit replayed on a note (as "Repeat Last Command" can) asks
// nothing, changes nothing and files nothing.
TEST_F (CMultiBarTaskTest, EditReplayedOnANoteDoesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, { { 0, 1, 0, QUARTER_NOTE_INDEX, 72 } });
    bool asked = false;
    gLayoutDialogLinks.runMultiBarDlg = [&] (CMultiBarTask&) {
        asked = true;
        return true;
    };
    score.SetCurPosition (0, 0, 1, 0);
    score.m_context.m_pItem = TaskFixture::HeadAt (score, 0, 1, 0);
    const auto before = TaskFixture::Capture (score);
    DoCommand (gOpenScores, EDIT_MULTI_REST, -1);
    EXPECT_FALSE (asked);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (TaskFixture::Capture (score) == before);
}

// Dissolving gives every measure back to the systems: the systems are
// made again as they were before the rest, none left empty, every measure
// shown and in exactly one system.
TEST_F (CMultiBarTaskTest, DissolvingRebuildsTheSystems)
{
    CScore score;
    TaskFixture::Build (score, 1, 24, {});
    score.ReflowBars (true, false, 0, nullptr);
    score.Paginate (true, false, nullptr);
    const std::string plain = SystemCounts (score);
    AnswerWithCount (9);
    CombineAt (score, 2);
    ASSERT_EQ (Runs (score), "2+9");
    ASSERT_NE (SystemCounts (score), plain);

    AnswerWithCount (1);
    TaskFixture::ExpectUndoRedoExact (score, [&] { CombineAt (score, 2); });
    EXPECT_EQ (Runs (score), "");
    EXPECT_EQ (SystemCounts (score), plain);
    int next = 0;
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine& line = *score.GetLine (l);
        EXPECT_GT (line.m_numBars, 0) << "system " << l;
        EXPECT_EQ (line.m_firstBar, next) << "system " << l;
        next += line.m_numBars;
    }
    EXPECT_EQ (next, score.GetNumBars());
    for (int b = 0; b < score.GetNumBars(); ++b)
        EXPECT_EQ (score.GetBar (b)->m_numMBLineBars, 0) << "measure " << b;
}

// Asks that change nothing file nothing: a count of 1 where there is no
// rest, and the rest at the cursor edited with its look kept.
TEST_F (CMultiBarTaskTest, NoChangeFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 2, 16, {});
    AnswerWithCount (4);
    CombineAt (score, 8);
    ASSERT_EQ (Runs (score), "8+4");
    const int filed = score.GetNumUndoTasks();

    struct TCase
    {
        const char* name;
        int bar;
        int command;
    };
    for (const TCase& c : { TCase { "count 1 on a plain measure", 3, CREATE_MULTI_REST },
                            TCase { "count 1 inside a rest", 9, CREATE_MULTI_REST },
                            TCase { "edit kept as it was", 8, EDIT_MULTI_REST } })
    {
        score.SetCurPosition (0, 0, c.bar, 0);
        score.m_context.m_pItem = c.command == EDIT_MULTI_REST ? RestsIn (score, 0, 8).front() : nullptr;
        gLayoutDialogLinks.runMultiBarDlg = [] (CMultiBarTask& task) {
            if (task.m_cmd == CMultiBarTask::CMD_CREATE_MULTI_REST)
                task.m_numBars = 1;
            return true;
        };
        const auto before = TaskFixture::Capture (score);
        DoCommand (gOpenScores, c.command, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), filed) << c.name;
        EXPECT_TRUE (TaskFixture::Capture (score) == before) << c.name << ": " << TaskFixture::Describe (before, TaskFixture::Capture (score));
    }
}
