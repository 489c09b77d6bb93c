// The Score, Tracks and Measures dispatchers against the recording task
// maker, the lock step, the solo and mute switches and the two track
// dialogs answered through their entries.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "commands/ScoreMenuDispatch.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    // Each test gets its own score of three tracks and three measures without notes. The recording
    // makers note the tasks a dispatcher begins in gRecordedTasks, so a test compares records and
    // needs no finished edit.
    class ScoreMenuDispatchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The reset comes first, so it cannot wipe what the score build and the makers set up
            // after it.
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 3, 3, {});
            InstallRecordingMakers();
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore score;
    };

    // An id sent to a dispatcher with a parameter, and what it begins.
    struct TMenuCase
    {
        // The three dispatchers share this signature, so one table can mix them: the open scores,
        // then the id, then the parameter.
        void (*dispatch) (TOpenScoreList&, int, int);
        int id;
        int parameter;
        TRecordedTask expected;
    };
}

// Every row of the three menus: class, name, m_cmd, the fixed or received
// parameter and the whole-view repaint; the last command is the id.
TEST_F (ScoreMenuDispatchTest, RowsBeginTheirTasks)
{
    const auto S = DoScoreCommand;
    const auto T = DoTracksCommand;
    const auto M = DoMeasuresCommand;
    // The parameter sent is often chosen to differ from the one expected, which shows whether it
    // is passed on or replaced: 0x2220 is sent 7 and must record 7, while 0x2210 is sent 7 and
    // must record 0. Ids that share a class and name, such as 0x2405 and 0x2406, are told apart by
    // m_cmd alone.
    const TMenuCase cases[] = {
        { S, 0x2200, -1, Recorded ("CInsertPageTask", "Insert Page", 0x2200, 1) },
        { S, 0x2201, 7, Recorded ("CDeletePageTask", "Delete Page", 0x2201, 1) },
        { S, 0x2202, 0, Recorded ("CInsertPageTask", "Insert Blank Page", 0x2202, 1) },
        { S, 0x2210, 7, Recorded ("CWrapLineTask", "Increase Systems", 0x2210, 0) },
        { S, 0x2211, 7, Recorded ("CWrapLineTask", "Decrease Systems", 0x2211, 0) },
        { S, 0x2212, 7, Recorded ("COptimizeTask", "Hide/Show Staves", 0x2212, 0) },
        { S, 0x2220, 7, Recorded ("CRespaceStavesTask", "Respace Staves", 0x2220, 7) },
        { S, 0x2221, -1, Recorded ("CRecalcLayoutTask", "Recalc Layout", 0x2221, -1) },
        { T, 0x2302, -1, Recorded ("CRemapSoundsTask", "Remap Track Playback", 0x2302, -1, "all") },
        { T, 0x2303, 2, Recorded ("CExplodeTask", "Explode Track", 0x2303, 2, "all") },
        { T, 0x2304, 2, Recorded ("CTrackSetTask", "Track Set", 0x2304, 0) },
        { T, 0x2305, -1, Recorded ("CInstrumentChangeTask", "Instrument Change", 0x2305, -1, "all") },
        { T, 0x2320, -1, Recorded ("CApplyTrackSetTask", "Track Set", 0x2320, 0) },
        { T, 0x2329, -1, Recorded ("CApplyTrackSetTask", "Track Set", 0x2329, 0) },
        { M, 0x2400, -1, Recorded ("CInsertMeasureTask", "Insert Measure(s)", 0x2400, -1, "all") },
        { M, 0x2402, 3, Recorded ("CInsertMeasureTask", "Insert Measure(s)", 0x2402, 3, "all") },
        { M, 0x2403, -1, Recorded ("CInsertMeasureTask", "Delete Measure(s)", 0x2403, -1, "all") },
        { M, 0x2405, 4, Recorded ("CWrapBarTask", "Wrap Measure", 0x2405, 0, "all") },
        { M, 0x2406, 4, Recorded ("CWrapBarTask", "Wrap Measure", 0x2406, 0, "all") },
        { M, 0x2411, -1, Recorded ("CBreaksTask", "Enter Break", 0x2411, -1, "all") },
        { M, 0x2415, -1, Recorded ("CBreaksTask", "Enter Break", 0x2415, -1, "all") },
        { M, 0x2420, -1, Recorded ("CKeySigTask", "Set Key Signature", 0x2420, -1, "all") },
        { M, 0x2421, -1, Recorded ("CMeterTask", "Set Time Signature", 0x2421, -1, "all") },
        { M, 0x2422, -1, Recorded ("CTempoTask", "Set Tempo", 0x2422, -1, "all") },
        { M, 0x2423, -1, Recorded ("CEditNavigationTask", "Edit Navigation Marker", 0x2423, -1) },
        { M, 0x330B, -1, Recorded ("CEditNavigationTask", "Edit Navigation Marker", 0x330B, -1) },
        { M, 0x2424, -1, Recorded ("CBarNumberTask", "Set Measure Number", 0x2424, -1, "all") },
        { M, 0x3300, -1, Recorded ("CBarNumberTask", "Set Measure Number", 0x3300, -1, "all") },
        { M, 0x2425, -1, Recorded ("CToggleOssiaTask", "Change Ossia Above", 0x2425, -1, "all") },
        { M, 0x2426, -1, Recorded ("CToggleOssiaTask", "Change Ossia Below", 0x2426, -1, "all") },
        { M, 0x2430, -1, Recorded ("CRebarTask", "Rebar", 0x2430, -1) },
        { M, 0x2431, -1, Recorded ("CMultiBarTask", "Create Multi-Measure Rest", 0x2431, -1, "all") },
        { M, 0x330F, -1, Recorded ("CMultiBarTask", "Create Multi-Measure Rest", 0x330F, -1, "all") },
        { M, 0x2432, 5, Recorded ("CFillRestTask", "Fill in Rests", 0x2432, 0) },
        { M, 0x2433, -1, Recorded ("CJustifyTask", "Justify", 0x2433, -1, "all") },
        { M, 0x2434, 5, Recorded ("CHideRedundantRestTask", "Hide Redundant Rests", 0x2434, 0) },
        { M, 0x3408, -1, Recorded ("CHollywoodTask", "Edit Hollywood Lines", 0x3408, -1, "all") },
    };

    for (const auto& c : cases)
    {
        // A failure inside the loop reports the same source line for every row; the hex id, such
        // as "2421", tells which row it was.
        SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
        gRecordedTasks.clear();
        // No row has the id -1, so the check below passes only if this very dispatch stored its
        // id.
        gLastCommand = -1;
        c.dispatch (gOpenScores, c.id, c.parameter);
        // Comparing with a list of one also fails a row that begins no task or begins two.
        EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { c.expected });
        EXPECT_EQ (gLastCommand, c.id);
    }
}

// Ids of the blocks without a command, and the style files, begin nothing
// and keep the last command; the style files reach their entries.
TEST_F (ScoreMenuDispatchTest, StyleFilesAndEmptyIdsLeaveTheLastCommand)
{
    juce::StringArray calls;
    gCommandLinks.loadScoreStyle = [&] { calls.add ("load"); };
    gCommandLinks.saveScoreStyle = [&] { calls.add ("save"); };
    // A real command's id that is not sent below, so any dispatch that stored its own would show.
    gLastCommand = 0x2421;

    DoScoreCommand (gOpenScores, 0x2230, -1);
    DoScoreCommand (gOpenScores, 0x2231, -1);
    // From here on the ids are gaps beside real commands: 0x2404, for instance, lies between
    // Delete Measure(s) at 0x2403 and Wrap Measure at 0x2405.
    DoScoreCommand (gOpenScores, 0x2203, -1);
    DoTracksCommand (gOpenScores, 0x2309, -1);
    DoMeasuresCommand (gOpenScores, 0x2404, -1);
    DoMeasuresCommand (gOpenScores, 0x2410, -1);
    DoMeasuresCommand (gOpenScores, 0x2435, -1);

    // The order counts: 0x2230 must load and 0x2231 must save, and swapped entries would fail.
    EXPECT_EQ (calls, juce::StringArray ({ "load", "save" }));
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gLastCommand, 0x2421);
}

// Lock and Unlock file one step each, both named "Lock Measure(s)", over
// the current measure and the marked range; undo gives the bits back.
TEST_F (ScoreMenuDispatchTest, LockAndUnlockFileLockMeasures)
{
    score.SetCurPosition (0, 0, 0, -1);
    // One character per measure from the first on, so "L--" means that only the first of three is
    // locked.
    const auto locked = [this] {
        juce::String bits;
        for (int b = 0; b < score.GetNumBars(); ++b)
            bits << (score.GetBar (b)->IsLocked() ? "L" : "-");
        return bits;
    };

    // Nothing is marked yet, so only the current measure is locked.
    DoMeasuresCommand (gOpenScores, 0x2416, -1);
    EXPECT_EQ (locked(), "L--");

    // The box ends at measure 8 although the score has three, and just the existing ones are
    // locked. The first is locked already and must stay so: a toggle would give "-LL" here.
    CSelect::Of (score).SelectBars (0, 0, 2, 8, false);
    DoMeasuresCommand (gOpenScores, 0x2416, -1);
    EXPECT_EQ (locked(), "LLL");
    DoMeasuresCommand (gOpenScores, 0x2417, -1);
    EXPECT_EQ (locked(), "---");

    // Three dispatches, three steps: locking three measures at once still files a single one.
    ASSERT_EQ (score.GetNumUndoTasks(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (score.GetUndoTask (i)->GetName(), "Lock Measure(s)");
    EXPECT_EQ (gLastCommand, -1);

    // Undo takes back only the last step, the unlocking, so the result is "LLL" and not the "L--"
    // of the first step.
    score.Undo();
    EXPECT_EQ (locked(), "LLL");
}

// Delete Track asks about the current track by name under "Delete Track";
// Cancel keeps it, Yes deletes it; a part score is never asked.
TEST_F (ScoreMenuDispatchTest, DeleteTrackAsksFirst)
{
    CTrackNames::SetName (*score.GetTrack (1), "Viola");
    score.SetCurPosition (1, 0, 0, -1);
    juce::StringArray asked;
    // The callback below captures this by reference, so changing it between dispatches changes the
    // reply: 0 is Cancel, 1 is Yes.
    int answer = 0;
    std::vector<int> deleted;
    gCommandLinks.askYesNoWithArrow = [&] (const juce::String& title, const juce::String& question,
                                           std::optional<juce::Point<int>>) {
        asked.add (title + ": " + question);
        return answer;
    };
    // Only the index is noted and the track stays in the score, so the later dispatches still find
    // it.
    gCommandLinks.deleteTrack = [&] (int track) { deleted.push_back (track); };

    DoTracksCommand (gOpenScores, 0x2301, -1);
    EXPECT_TRUE (deleted.empty());

    answer = 1;
    DoTracksCommand (gOpenScores, 0x2301, -1);
    // One entry after two questions: Cancel added nothing and Yes passed on the current track's
    // index.
    EXPECT_EQ (deleted, std::vector<int> { 1 });
    EXPECT_EQ (asked[0], "Delete Track: Are you sure you want to delete the track named Viola?");
    EXPECT_EQ (asked.size(), 2);

    CScore main;
    // A parent makes this score a part. The answer is still Yes, but the count of questions must
    // stay at two.
    score.m_pParent = &main;
    DoTracksCommand (gOpenScores, 0x2301, -1);
    EXPECT_EQ (asked.size(), 2);
    // The parent is a local that dies before the fixture's score does, so the pointer must be
    // cleared before the test ends.
    score.m_pParent = nullptr;
}

// Insert Track runs the chooser titled "Insert Instrument" for the current
// track and inserts only what was chosen.
TEST_F (ScoreMenuDispatchTest, InsertTrackThroughTheChooser)
{
    score.SetCurPosition (2, 0, 0, -1);
    int answer = 0;
    juce::StringArray titles;
    std::vector<int> inserted;
    gCommandLinks.chooseInstrument = [&] (TInstrumentChoice& choice, const juce::String&, const juce::String& title,
                                          std::optional<juce::Point<int>>) {
        titles.add (title);
        // The instrument is filled in even when the answer is 0, so only the returned value can
        // tell the command that nothing was chosen.
        choice.m_instrument = 12;
        return answer;
    };
    // Track and instrument are packed into one number: track 2 and instrument 12 give 2 * 100 + 12
    // = 212. The chooser above never sets the track, so it has to come from the command.
    gCommandLinks.insertTrack = [&] (TInstrumentChoice& choice) { inserted.push_back (choice.m_track * 100 + choice.m_instrument); };

    DoTracksCommand (gOpenScores, 0x2300, -1);
    answer = 1;
    DoTracksCommand (gOpenScores, 0x2300, -1);

    EXPECT_EQ (titles, juce::StringArray ({ "Insert Instrument", "Insert Instrument" }));
    EXPECT_EQ (inserted, std::vector<int> { 212 });
}

// Solo and Mute toggle every marked track from its own state; Clear All
// turns every solo and mute off.
TEST_F (ScoreMenuDispatchTest, SoloAndMuteToggleEachMarkedTrack)
{
    // One digit per track, the first track leftmost.
    const auto bits = [this] (std::uint8_t bit) {
        juce::String text;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            text << ((score.GetTrack (t)->m_flags & bit) != 0 ? "1" : "0");
        return text;
    };
    score.SetCurPosition (0, 0, 0, -1);
    // One marked track starts with solo on and the other with it off, so a toggle has to move them
    // in opposite directions.
    score.GetTrack (0)->m_flags |= CTrack::SOLO;
    // This marks the first two tracks; the third stays unmarked and must keep its state.
    CSelect::Of (score).SelectBars (0, 0, 1, 8, false);

    DoTracksCommand (gOpenScores, 0x2306, -1);
    // From "100" the marked pair flips to "01" and the third track stays 0. Setting both tracks
    // alike would give "110" or "000".
    EXPECT_EQ (bits (CTrack::SOLO), "010");

    DoTracksCommand (gOpenScores, 0x2307, -1);
    // No track was muted before, so here both marked tracks turn on.
    EXPECT_EQ (bits (CTrack::MUTE), "110");

    DoTracksCommand (gOpenScores, 0x2308, -1);
    EXPECT_EQ (bits (CTrack::SOLO), "000");
    EXPECT_EQ (bits (CTrack::MUTE), "000");
    // The switches act on the track flags directly: no task is begun and the last command is left
    // as it was.
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gLastCommand, -1);
}
