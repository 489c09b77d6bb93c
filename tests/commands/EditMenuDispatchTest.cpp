// The Edit dispatcher, "Repeat Last Command", the nudge keys and the
// navigation commands.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "commands/EditMenuDispatch.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TChainView.h"
#include "music/PitchTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/NoteToolEntry.h"
#include "support/TaskFixture.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int EDIT_Q = QUARTER_NOTE_INDEX;
    juce::uint32 gTestClock = 0;

    class EditMenuDispatchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 2, 3,
                                { { 0, 0, 0, EDIT_Q, 72 }, { 0, 0, 480, EDIT_Q, 74 }, { 0, 1, 0, EDIT_Q, 76 } });
            InstallRecordingMakers();
            gTestClock = 1000;
            gMillisecondCounter = [] { return gTestClock; };
        }
        void TearDown() override { ResetProgramGlobals(); }

        std::vector<TRecordedTask> Send (int id, int parameter)
        {
            gRecordedTasks.clear();
            DoEditCommand (gOpenScores, id, parameter);
            return gRecordedTasks;
        }

        CScore score;
    };

    struct TEditCase
    {
        int id;
        int parameter;
        TRecordedTask expected;
    };
}

// The task rows with their fixed parameters and flags; Cut and Quick Copy
// copy first.
TEST_F (EditMenuDispatchTest, RowsBeginTheirTasks)
{
    int copies = 0;
    gCommandLinks.copySelectionToClipboard = [&] { ++copies; };
    TaskFixture::Select (score, 0, 0, 0);
    const TEditCase cases[] = {
        { 0x2110, 4, Recorded ("CDeleteTask", "Cut Items", 0x2110, 4) },
        { 0x2112, 4, Recorded ("CPasteTask", "Paste", 0x2112, 0) },
        { 0x2113, 4, Recorded ("CDeleteTask", "Clear Items", 0x2113, 4) },
        { 0x2114, 4, Recorded ("CPasteTask", "Paste", 0x2114, 0) },
        { 0x2120, 4, Recorded ("CPasteTask", "Merge", 0x2120, 1) },
        { 0x2121, 4, Recorded ("CPasteTask", "Paste as cue", 0x2121, 2) },
        { 0x2122, 4, Recorded ("CPasteTask", "Paste Special", 0x2122, 3) },
        { 0x2160, 4, Recorded ("CVisibleTask", "Make Visible", 0x2160, 0, "all") },
        { 0x2161, 4, Recorded ("CVisibleTask", "Make Invisible", 0x2161, 0, "all") },
        { 0x2162, 4, Recorded ("CColorTask", "Set Color", 0x2162, 0) },
        { 0x2163, 4, Recorded ("CScaleItemTask", "Scale Items", 0x2163, 4) },
        { 0x2170, 4, Recorded ("CMuteTask", "Disable Playback", 0x2170, 0) },
        { 0x2171, 4, Recorded ("CMuteTask", "Enable Playback", 0x2171, 0) },
        { 0x2172, 4, Recorded ("COffsetTimeTask", "Edit Playback Time", 0x2172, 0) },
        { 0x2173, 4, Recorded ("CModifyCtrlTask", "Modify Controller", 0x2173, 0) },
        { 0x2175, 4, Recorded ("CModifyHairpinsTask", "Match Hairpin Values", 0x2175, 0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
        gLastCommand = -1;
        EXPECT_EQ (Send (c.id, c.parameter), std::vector<TRecordedTask> { c.expected });
        EXPECT_EQ (gLastCommand, c.id);
    }
    EXPECT_EQ (copies, 2);
}

// Select All, None, MIDI-data editing and undo keep the last command.
TEST_F (EditMenuDispatchTest, CommandsWithoutATask)
{
    int repaints = 0;
    gCurrentScoreViews.repaintScoreView = [] {};
    gCommandLinks.copySelectionToClipboard = [&] { ++repaints; };
    gLastCommand = 0x2160;

    Send (0x2130, -1);
    EXPECT_GE (CSelect::Of (score).m_numNotes, 3);
    Send (0x2132, -1);
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);
    Send (0x2131, -1);
    EXPECT_GT (CSelect::Of (score).m_numSelected, 0);
    Send (0x2111, -1);
    EXPECT_EQ (repaints, 1);
    Send (0x2174, -1);
    EXPECT_TRUE (gEditMidiData);

    CreateNamedUndoTask ("Step");
    Send (0x2100, -1);
    EXPECT_EQ (score.GetUndoIndex(), 0);
    Send (0x2101, -1);
    EXPECT_EQ (score.GetUndoIndex(), 1);
    EXPECT_EQ (gLastCommand, 0x2160);
}

// Repeat Last Command replays the id with the parameter it was given:
// "Change Accidental" with a flat respells with a flat again, Paste Special
// pastes with 3; a task whose dialog was cancelled is repeated; nothing
// happens while there is no last command. Composer Tools learns that it is
// being repeated.
TEST_F (EditMenuDispatchTest, RepeatReplaysTheCommandWithItsParameter)
{
    TaskFixture::Select (score, 0, 0, 0);

    Send (0x2152, -1);
    EXPECT_TRUE (gRecordedTasks.empty());

    DoCommand (gOpenScores, 0x3401, 2);
    EXPECT_EQ (Send (0x2152, -1),
               std::vector<TRecordedTask> { Recorded ("CAddAccidentalTask", "Change Accidental", 0x3401, 2) });
    EXPECT_EQ (gLastCommand, 0x3401);

    Send (0x2122, -1);
    EXPECT_EQ (Send (0x2152, -1), std::vector<TRecordedTask> { Recorded ("CPasteTask", "Paste Special", 0x2122, 3) });

    DoCommand (gOpenScores, 0x3303, -1);
    EXPECT_EQ (gLastCommand, 0x3303);
    EXPECT_EQ (Send (0x2152, -1), std::vector<TRecordedTask> { Recorded ("CDynamicTask", "Edit Dynamic", 0x3303, -1) });

    std::vector<bool> asked;
    gCommandLinks.runComposerTools = [&] (CScore& shown, bool repeat) -> CScoreTask* {
        asked.push_back (repeat);
        auto* task = new CCruise;
        task->CommandTask (&shown, "Reverse Pitches", 0x2511, -1);
        task->SetAutoDeselect (false);
        return task;
    };
    DoCommand (gOpenScores, 0x2511, -1);
    Send (0x2152, -1);
    EXPECT_EQ (asked, (std::vector<bool> { false, true }));
    EXPECT_FALSE (gRepeatingCommand);
}

// A held nudge key extends one "Nudge" step at most every 100 ms; after the
// key is released the next nudge files a new step; with nothing selected
// the arrow moves through the notes and files nothing.
TEST_F (EditMenuDispatchTest, NudgeRepeatsWithinOneStep)
{
    InstallRecordingMakers (true);
    TaskFixture::Select (score, 0, 0, 0);

    EXPECT_EQ (Send (0x2191, -1), std::vector<TRecordedTask> { Recorded ("CNudgeTask", "Nudge", 0x2191, -1, "keep continuable") });
    ASSERT_EQ (score.GetNumUndoTasks(), 1);
    auto* nudge = dynamic_cast<CCruise*> (score.GetCurrentTask());
    ASSERT_NE (nudge, nullptr);

    gTestClock = 1100;
    Send (0x2190, -1);
    EXPECT_EQ (nudge->m_param, -1);
    gTestClock = 1101;
    Send (0x2190, -1);
    EXPECT_EQ (nudge->m_param, 0x2190);
    EXPECT_EQ (score.GetNumUndoTasks(), 1);

    gNudgeRepeat = false;
    Send (0x2192, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), 2);

    CSelect::Of (score).DeselectItems();
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 0);
    Send (0x2191, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), 2);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 480));
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 480)->IsSelected());
}

// Navigation at the edges and over barlines: clock steps use the larger of
// the nominal and actual lengths and the pickup gap; next measure and next
// page stop at the end.
TEST_F (EditMenuDispatchTest, NavigationStepsAndEdges)
{
    score.GetBar (0)->m_actualLength = 2400;
    score.SetCurClock (1, 0);
    DoNavigationCommand (0x370A);
    EXPECT_EQ (score.GetContext().m_measure, 0);
    EXPECT_EQ (GetCurrentClock(), 2399);

    DoNavigationCommand (0x370B);
    EXPECT_EQ (score.GetContext().m_measure, 1);
    EXPECT_EQ (GetCurrentClock(), score.GetBar (0)->GetPickupGap());

    score.SetCurClock (1, 1919);
    DoNavigationCommand (0x370B);
    EXPECT_EQ (score.GetContext().m_measure, 2);
    EXPECT_EQ (GetCurrentClock(), 0);

    score.SetCurClock (0, 0);
    DoNavigationCommand (0x370A);
    EXPECT_EQ (score.GetContext().m_measure, 0);
    EXPECT_EQ (GetCurrentClock(), 0);

    score.SetCurPosition (0, 0, 2, -1);
    DoNavigationCommand (0x3705);
    EXPECT_EQ (score.GetContext().m_measure, 2);
    DoNavigationCommand (0x3704);
    EXPECT_EQ (score.GetContext().m_measure, 1);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 1, 0));

    const int lastPage = score.GetNumPages() - 1;
    score.SetCurPosition (0, 0, score.GetLineOfPage (lastPage), -1);
    DoNavigationCommand (0x3708);
    EXPECT_EQ (GetCurrentPage(), lastPage);

    DoNavigationCommand (0x3707);
    EXPECT_EQ (score.GetContext().m_measure, 2);
    EXPECT_EQ (score.GetContext().m_track, 1);
    DoNavigationCommand (0x3706);
    EXPECT_EQ (score.GetContext().m_measure, 0);
    EXPECT_EQ (score.GetContext().m_track, 0);
}

// Next and previous note move the selection along the voice, rests
// included, over the barline; the first note has no previous one.
TEST_F (EditMenuDispatchTest, NoteStepsFollowTheVoice)
{
    CBarItem* rest = TaskFixture::HeadAt (score, 0, 0, 960);
    ASSERT_NE (rest, nullptr);
    TaskFixture::Select (score, 0, 0, 480);
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 480);

    DoNavigationCommand (0x3701);
    EXPECT_EQ (score.GetContext().m_pItem, rest);
    EXPECT_TRUE (rest->IsSelected());
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 1);
    DoNavigationCommand (0x3701);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 1, 0));
    EXPECT_EQ (score.GetContext().m_measure, 1);

    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 480);
    DoNavigationCommand (0x3700);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 0));
    DoNavigationCommand (0x3700);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 0));
    EXPECT_EQ (score.GetContext().m_measure, 0);
}

// A current item that an edit has moved (the measure's buffer grown by new
// notes, so the old address is freed) is not read: the step starts from
// the selected note.
TEST_F (EditMenuDispatchTest, NoteStepsPassOverAMovedCurrentItem)
{
    TaskFixture::Select (score, 0, 0, 480);
    score.SetCurPosition (0, 0, 0, -1);
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 0);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    const CBarItem* before = trkBar.GetItems()->GetLiveRecords().front();
    for (int n = 0; n < 8 && trkBar.GetItems()->GetLiveRecords().front() == before; ++n)
        NoteToolEntry::Enter (score, 0, 0, { 0, EDIT_Q, 2 + n, 0, false, true });
    ASSERT_NE (trkBar.GetItems()->GetLiveRecords().front(), before) << "the buffer did not move";
    score.GetContext().m_pItem = const_cast<CBarItem*> (before);

    DoNavigationCommand (0x3701);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 960));
}

// Above and below step through the heads of a chord, then on to the
// neighbouring note.
TEST_F (EditMenuDispatchTest, VerticalStepsGoThroughTheChord)
{
    TaskFixture::TNote chordHead { 0, 0, 0, EDIT_Q, 76 };
    chordHead.chord = true;
    CScore chordScore;
    TaskFixture::Build (chordScore, 1, 1, { { 0, 0, 0, EDIT_Q, 72 }, chordHead, { 0, 0, 480, EDIT_Q, 74 } });
    CBarItem* chord = TaskFixture::HeadAt (chordScore, 0, 0, 0);
    ASSERT_EQ (chord->GetNumParts(), 2);
    CSelect::Of (chordScore).AddItem (chord, 0, chordScore.GetTrkBar (0, 0), false);
    chordScore.GetContext().m_pItem = chord;

    DoNavigationCommand (0x3703);
    EXPECT_EQ (chordScore.GetContext().m_pItem, chord);
    EXPECT_FALSE (chord->IsPartSelected (0));
    EXPECT_TRUE (chord->IsPartSelected (1));

    DoNavigationCommand (0x3703);
    EXPECT_EQ (chordScore.GetContext().m_pItem, TaskFixture::HeadAt (chordScore, 0, 0, 480));

    DoNavigationCommand (0x3702);
    EXPECT_EQ (chordScore.GetContext().m_pItem, chord);
    EXPECT_TRUE (chord->IsPartSelected (1));
    EXPECT_FALSE (chord->IsPartSelected (0));
}

// With no note or rest current, the steps in time start at the cursor:
// next selects the first one at or after it, previous the last one before
// it; the steps above and below, with no chord to step through, do
// nothing, and so does previous at the start of the score.
TEST_F (EditMenuDispatchTest, NoteStepsWithoutACurrentNoteStartAtTheCursor)
{
    const auto fromCursor = [this] (int measure, int clock) {
        CSelect::Of (score).DeselectItems();
        score.GetContext().m_pItem = nullptr;
        score.SetCurClock (measure, clock);
    };

    fromCursor (0, 480);
    DoNavigationCommand (0x3702);
    DoNavigationCommand (0x3703);
    EXPECT_EQ (score.GetContext().m_pItem, nullptr);
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);

    DoNavigationCommand (0x3701);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 480));
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 480)->IsSelected());

    fromCursor (1, 0);
    DoNavigationCommand (0x3700);
    EXPECT_EQ (score.GetContext().m_measure, 0);
    EXPECT_EQ (score.GetContext().m_pItem, TaskFixture::HeadAt (score, 0, 0, 960));
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 1);

    fromCursor (0, 0);
    DoNavigationCommand (0x3700);
    EXPECT_EQ (score.GetContext().m_pItem, nullptr);
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);
}
