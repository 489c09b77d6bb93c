// Track sets (create, apply, All Tracks) and Hide/Show Staves on laid-out
// scores, run through the command router with the dialogs answered as
// their controls would, and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TError.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TGroupName.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/COptimizeTask.h"
#include "tasks/edit/CTrackSetTask.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    constexpr int CMD_CREATE_SET = 0x2304;
    constexpr int CMD_ALL_TRACKS = 0x2320;
    constexpr int CMD_FIRST_SET = 0x2321;
    constexpr int CMD_HIDE_SHOW_STAVES = 0x2212;
    constexpr int SETS_WHOLE = WHOLE_NOTE_INDEX;

    // "1" for each shown track, "." for each hidden one.
    std::string Shown (CScore& score)
    {
        std::string text;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            text += score.IsTrackHidden (t) ? '.' : '1';
        return text;
    }

    // A set of tracks by their indices.
    CScore::TTrackSet SetOf (CScore& score, const juce::String& name, std::initializer_list<int> tracks)
    {
        CScore::TTrackSet set;
        set.name = name;
        for (const int t : tracks)
            set.trackIds.push_back (score.GetTrack (t)->m_uniqueId);
        return set;
    }

    // A command, then Undo and Redo: the shown tracks and the captured
    // state (file text, records) back as they were, then again as after
    // the command (the hidden flags are not written, so the capture alone
    // may see no change). Answers the tracks shown after it.
    std::string RunWithUndo (CScore& score, int command)
    {
        const std::string before = Shown (score);
        const TaskFixture::TState stateBefore = TaskFixture::Capture (score);
        const int tasks = score.GetNumUndoTasks();
        DoCommand (gOpenScores, command, 0);
        EXPECT_EQ (score.GetNumUndoTasks(), tasks + 1);
        const std::string after = Shown (score);
        const TaskFixture::TState stateAfter = TaskFixture::Capture (score);
        score.Undo();
        EXPECT_EQ (Shown (score), before);
        EXPECT_EQ (TaskFixture::Describe (stateBefore, TaskFixture::Capture (score)), "");
        score.Redo();
        EXPECT_EQ (Shown (score), after);
        EXPECT_EQ (TaskFixture::Describe (stateAfter, TaskFixture::Capture (score)), "");
        return after;
    }

    class TrackSetTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// The menu's sets, All Tracks, a set naming a deleted track, and a set that
// follows its tracks when they are reordered.
TEST_F (TrackSetTasksTest, ApplyingSetsHidesTheOtherTracks)
{
    CScore score;
    TaskFixture::Build (score, 10, 2, {});
    for (int k = 0; k < CTrackSetTask::MAX_SETS - 1; ++k)
        score.m_trackSets.push_back (SetOf (score, "Set " + juce::String (k + 1), { k }));
    score.m_trackSets.push_back (SetOf (score, "Ninth", { 2, 5 }));

    EXPECT_EQ (RunWithUndo (score, CMD_FIRST_SET + 8), "..1..1....");
    EXPECT_EQ (score.GetUndoText(), "Undo Track Set");
    EXPECT_EQ (RunWithUndo (score, CMD_ALL_TRACKS), "1111111111");

    // The ids of a deleted track are passed over.
    score.m_trackSets[0] = SetOf (score, "Gone", { 1, 3 });
    score.m_trackSets[0].trackIds.push_back (987654);
    EXPECT_EQ (RunWithUndo (score, CMD_FIRST_SET), ".1.1......");

    // The set names tracks by their ids: after tracks 2 and 3 moved to the
    // end it shows them there.
    score.m_trackSets[1] = SetOf (score, "Pair", { 2, 3 });
    const int id2 = score.GetTrack (2)->m_uniqueId;
    score.MoveTrack (2, 9);
    score.MoveTrack (2, 9);
    ASSERT_EQ (score.GetTrack (8)->m_uniqueId, id2);
    EXPECT_EQ (RunWithUndo (score, CMD_FIRST_SET + 1), "........11");

    // A set the score does not have does nothing and files nothing.
    score.m_trackSets.resize (3);
    const int tasks = score.GetNumUndoTasks();
    DoCommand (gOpenScores, CMD_FIRST_SET + 5, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
}

// The Track Set dialog: "Done" with a current set applies it and stores the
// edited list; Cancel leaves list, tracks and undo list as they were; an
// emptied list is one undoable step.
TEST_F (TrackSetTasksTest, TrackSetDialogStoresTheSetsUndoably)
{
    CScore score;
    TaskFixture::Build (score, 4, 1, {});
    score.m_trackSets.push_back (SetOf (score, "Strings", { 0, 1 }));

    // New set of tracks 1-3, made current; Show column from the set.
    gTrackDialogLinks.runTrackSetDialog = [&score] (CTrackSetTask& task) {
        CScore::TTrackSet made;
        made.name = "Track Set 2";
        std::vector<std::uint8_t> column (task.m_show.size(), 0);
        column[1] = column[2] = column[3] = 1;
        CTrackSetTask::ColumnToSet (score, column, made);
        score.m_trackSets.push_back (made);
        task.m_currentSet = 1;
        return true;
    };
    EXPECT_EQ (RunWithUndo (score, CMD_CREATE_SET), ".111");
    ASSERT_EQ (score.m_trackSets.size(), 2u);
    score.Undo();
    EXPECT_EQ (score.m_trackSets.size(), 1u) << "Undo takes the new set back";
    score.Redo();
    ASSERT_EQ (score.m_trackSets.size(), 2u);
    std::vector<std::uint8_t> column (CTrackSetTask::MAX_TRACKS, 0);
    CTrackSetTask::SetToColumn (score, score.m_trackSets[1], column);
    EXPECT_EQ (std::string (column.begin(), column.begin() + 4), std::string ("\0\1\1\1", 4));

    // Cancel after deleting a set: nothing changes.
    const int tasks = score.GetNumUndoTasks();
    gTrackDialogLinks.runTrackSetDialog = [&score] (CTrackSetTask&) {
        score.m_trackSets.clear();
        return false;
    };
    DoCommand (gOpenScores, CMD_CREATE_SET, 0);
    EXPECT_EQ (score.m_trackSets.size(), 2u);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
    EXPECT_EQ (Shown (score), ".111");

    // Every set deleted and "Done": the emptied list is filed, the tracks
    // stay as they are, and Undo brings the sets back.
    gTrackDialogLinks.runTrackSetDialog = [&score] (CTrackSetTask& task) {
        score.m_trackSets.clear();
        task.m_currentSet = -1;
        return true;
    };
    DoCommand (gOpenScores, CMD_CREATE_SET, 0);
    EXPECT_TRUE (score.m_trackSets.empty());
    EXPECT_EQ (score.GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (Shown (score), ".111");
    score.Undo();
    EXPECT_EQ (score.m_trackSets.size(), 2u);
}

// "Hide remaining empty staves" from the second system on hides the empty
// staves of systems 2 to the last and leaves the first alone; "Show
// remaining empty staves" shows them again; mode 0 takes the Show column
// for the current system, keeping at least one staff.
TEST_F (TrackSetTasksTest, HideShowStavesActsFromTheCurrentSystem)
{
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int bar = 0; bar < 40; ++bar)
        notes.push_back ({ 0, bar, 0, SETS_WHOLE, 72 });
    TaskFixture::Build (score, 3, 40, notes);
    ASSERT_GE (score.GetNumLines(), 5);
    const auto visible = [&score] {
        std::string text;
        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            if (l > 0)
                text += ' ';
            for (int s = 0; s < score.GetLine (l)->m_numStaves; ++s)
                text += score.GetLine (l)->GetStaff (s)->IsVisible() ? '1' : '.';
        }
        return text;
    };
    const std::string all = visible();
    ASSERT_EQ (all.substr (0, 8), "111 111 ");

    score.GetContext().m_system = 1;
    gTrackDialogLinks.runOptimizeDialog = [] (COptimizeTask& task) {
        task.m_mode = COptimizeTask::MODE_HIDE_EMPTY;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, CMD_HIDE_SHOW_STAVES, 0); });
    const std::string hidden = visible();
    EXPECT_EQ (hidden.substr (0, 4), "111 ");
    for (std::size_t l = 1; l * 4 < hidden.size(); ++l)
        EXPECT_EQ (hidden.substr (l * 4, 3), "1..") << "system " << l + 1;
    EXPECT_EQ (score.GetUndoText(), "Undo Hide/Show Staves");
    score.Undo();
    EXPECT_EQ (visible(), all);
    score.Redo();
    EXPECT_EQ (visible(), hidden);

    gTrackDialogLinks.runOptimizeDialog = [] (COptimizeTask& task) {
        task.m_mode = COptimizeTask::MODE_SHOW_ALL;
        return true;
    };
    score.GetContext().m_system = 0;
    DoCommand (gOpenScores, CMD_HIDE_SHOW_STAVES, 0);
    EXPECT_EQ (visible(), all);

    // Mode 0 with every row unticked keeps the first staff.
    gTrackDialogLinks.runOptimizeDialog = [] (COptimizeTask& task) {
        EXPECT_EQ (task.m_show[0] + task.m_show[1] + task.m_show[2], 3) << "the column starts with the shown staves";
        std::fill (task.m_show.begin(), task.m_show.end(), 0);
        return true;
    };
    DoCommand (gOpenScores, CMD_HIDE_SHOW_STAVES, 0);
    EXPECT_EQ (visible().substr (0, 4), "1.. ");

    // Cancel files nothing.
    const int tasks = score.GetNumUndoTasks();
    gTrackDialogLinks.runOptimizeDialog = [] (COptimizeTask&) { return false; };
    DoCommand (gOpenScores, CMD_HIDE_SHOW_STAVES, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
}

// The track sets (by their tracks' ids) and the group names with their
// offsets come back from the score's file text.
TEST_F (TrackSetTasksTest, SetsAndGroupNamesSurviveSaveAndReopen)
{
    CScore score;
    TaskFixture::Build (score, 4, 1, {});
    score.m_trackSets.push_back (SetOf (score, "Strings", { 1, 2 }));
    score.m_trackSets.push_back (SetOf (score, "Low", { 3 }));
    TGroupName group;
    group.topTrack = 1;
    group.bottomTrack = 2;
    group.name = "Strings";
    group.abbr = "Str.";
    group.nameHOffset = -5;
    score.SetGroupNames ({ group });
    score.m_settings.showGroupNames = true;

    const juce::String text = WriteScoreXmlText (score);
    juce::MemoryBlock block (text.toRawUTF8(), text.getNumBytesAsUTF8());
    CScore reopened;
    ASSERT_EQ (ReadScoreXmlText (reopened, block), ERROR_NONE);
    ASSERT_EQ (reopened.m_trackSets.size(), 2u);
    EXPECT_EQ (reopened.m_trackSets[0].name, "Strings");
    std::vector<std::uint8_t> column (CTrackSetTask::MAX_TRACKS, 0);
    CTrackSetTask::SetToColumn (reopened, reopened.m_trackSets[0], column);
    EXPECT_EQ (std::string (column.begin(), column.begin() + 4), std::string ("\0\1\1\0", 4));
    ASSERT_EQ (reopened.GetGroupNames().size(), 1u);
    const TGroupName back = reopened.GetGroupNames()[0];
    EXPECT_EQ (back.name, "Strings");
    EXPECT_EQ (back.abbr, "Str.");
    EXPECT_EQ (back.nameHOffset, -5);
    EXPECT_EQ (back.bottomTrack, 2);
    EXPECT_TRUE (reopened.m_settings.showGroupNames);
}
