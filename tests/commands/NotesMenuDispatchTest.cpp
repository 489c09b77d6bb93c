// The Notes dispatcher against the recording task maker: requirements on
// the selection, the rows' values and flags, and the rows treated apart.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int NOTES_Q = QUARTER_NOTE_INDEX;

    // Each test sends menu ids to DoNotesCommand with recording makers installed, and checks the
    // task asked for, not any change to the score. The score holds two quarter notes, pitch 72 at
    // 0 and pitch 74 at 480.
    class NotesMenuDispatchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The reset comes before the rest of the setup, so alerts, score and makers are put in
            // place on top of the fresh globals.
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 2, 2, { { 0, 0, 0, NOTES_Q, 72 }, { 0, 0, 480, NOTES_Q, 74 } });
            InstallRecordingMakers();
        }
        // GoogleTest destroys the fixture, and score with it, only after TearDown, so the globals
        // are reset while the score still exists.
        void TearDown() override { ResetProgramGlobals(); }

        // What the selection holds, as counts.
        void SetCounts (int selected, int notes, int tabNotes, int beams)
        {
            // Only the counters are written and no item is marked as selected. This lets a test
            // describe a selection the score does not hold, such as two beams without notes.
            CSelect& selection = CSelect::Of (score);
            selection.m_numSelected = selected;
            selection.m_numNotes = notes;
            selection.m_numTabNotes = tabNotes;
            selection.m_numBeams = beams;
        }

        // The id sent with the record emptied first.
        std::vector<TRecordedTask> Send (int id, int parameter)
        {
            // Clearing first means the result holds just what this id caused. An empty result
            // therefore says that no task was recorded, and the returned copy is not changed by a
            // later Send.
            gRecordedTasks.clear();
            DoNotesCommand (gOpenScores, id, parameter);
            return gRecordedTasks;
        }

        CScore score;
    };

    // One row: id and parameter go in, and exactly one task must come out.
    struct TNotesCase
    {
        int id;
        int parameter;
        // May carry another id or value than was sent: 0x25B4 is expected as a tuplet task with
        // 0x2579, and 0x3503 as 1 with 0.
        TRecordedTask expected;
    };
}

// With a note selected: the class, name, values and flags of the rows, the
// "Notate As" names, and the last command set to the id.
TEST_F (NotesMenuDispatchTest, RowsWithANoteSelected)
{
    // Selected once for the whole table, so the rows rely on earlier sends leaving the selection
    // in place.
    TaskFixture::Select (score, 0, 0, 0);
    // Several values come from the id and not from the parameter. 0x25E0 gives channel value 0 and
    // 0x25F0 gives 16, the distance between the two ids, and 0x25D3 gives voice 3. A parameter can
    // also be dropped: 0x3402 is sent with 5 and expects -1, while 0x3506 passes its 4 on.
    const TNotesCase cases[] = {
        { 0x2500, -1, Recorded ("CTransposeTask", "Transpose", 0x2500, -1, "all") },
        { 0x2502, -1, Recorded ("CTransposeTask", "Transpose", 0x2502, -1, "all") },
        { 0x2503, -1, Recorded ("CModifyTask", "Modify Notes", 0x2503, -1) },
        { 0x2504, -1, Recorded ("CHumanizeTask", "Humanize", 0x2504, -1) },
        { 0x2505, -1, Recorded ("CQuantizeTask", "Quantize Notes", 0x2505, -1) },
        { 0x2520, -1, Recorded ("CAddIntervalTask", "Add Interval", 0x2520, -1, "keep") },
        { 0x2537, -1, Recorded ("CAddIntervalTask", "Add Interval", 0x2537, -1, "keep") },
        { 0x2540, -1, Recorded ("CDeleteTask", "Delete", 0x2540, -1) },
        { 0x2542, -1, Recorded ("CDeleteTask", "Delete", 0x2542, -1) },
        { 0x2553, -1, Recorded ("CBeamTask", "Beam", 0x2553, -1) },
        { 0x2563, -1, Recorded ("CBeamTask", "Beam", 0x2563, -1) },
        { 0x2571, -1, Recorded ("CAddTieTask", "Add Tie", 0x2571, 0) },
        { 0x2574, -1, Recorded ("CAddSlurTask", "Add Slur", 0x2574, 0) },
        { 0x2575, -1, Recorded ("CAddOttavaTask", "Edit Ottava", 0x2575, -1) },
        { 0x2577, -1, Recorded ("CGlissTask", "Add Glissando", 0x2577, 0) },
        { 0x2578, -1, Recorded ("CAddTupletTask", "Add Tuplet", 0x2578, -1) },
        { 0x2579, -1, Recorded ("CAddTupletTask", "Add Triplet", 0x2579, -1) },
        { 0x257A, -1, Recorded ("CAddTupletTask", "Add Quintuplet", 0x257A, -1) },
        { 0x257B, -1, Recorded ("CAddTupletTask", "Add Sextuplet", 0x257B, -1) },
        { 0x257C, -1, Recorded ("CAddTupletTask", "Add Septuplet", 0x257C, -1) },
        { 0x25B4, -1, Recorded ("CAddTupletTask", "Add Tuplet", 0x2579, -1) },
        { 0x2580, -1, Recorded ("CFlipTask", "Flip Direction", 0x2580, -1, "keep") },
        { 0x2595, -1, Recorded ("CFlipTask", "Flip Direction", 0x2595, -1, "keep") },
        { 0x2585, -1, Recorded ("CEnharmonicTask", "Flip Accidental", 0x2585, -1, "keep") },
        { 0x2592, -1, Recorded ("CStemTask", "Show/Hide Stem", 0x2592, -1, "keep") },
        { 0x2594, -1, Recorded ("CStemTask", "Set Stem Height", 0x2594, -1, "keep") },
        { 0x25A1, -1, Recorded ("CNewStaffTask", "Change Staff", 0x25A1, -1) },
        { 0x25A3, -1, Recorded ("CMoveToStaffTask", "Change Staff", 0x25A3, -1) },
        { 0x25B0, -1, Recorded ("CNotateAsTask", "Notate As Arpeggio", 0x25B0, -1) },
        { 0x25B3, -1, Recorded ("CNotateAsTask", "Notate As Trill", 0x25B3, -1) },
        { 0x25B5, -1, Recorded ("CNotateAsTask", "Notate As Turn", 0x25B5, -1) },
        { 0x25B8, -1, Recorded ("CNotateAsTask", "Notate As Tied Notes", 0x25B8, -1) },
        { 0x25BA, -1, Recorded ("CGraceNoteTask", "Make Grace Note", 0x25BA, -1) },
        { 0x5016, -1, Recorded ("CGraceNoteTask", "Make Grace Note", 0x5016, -1) },
        { 0x25C0, -1, Recorded ("CNotateTask", "Transcribe", 0x25C0, -1) },
        { 0x25C1, -1, Recorded ("CNoteToRawTask", "Notes to Raw", 0x25C1, -1, "keep") },
        { 0x25D3, -1, Recorded ("CVoiceTask", "Set Voice", 0x25D3, 3) },
        { 0x25E0, -1, Recorded ("CPlayChannelTask", "Set playback channel", 0x25E0, 0) },
        { 0x25F0, -1, Recorded ("CPlayChannelTask", "Set playback channel", 0x25F0, 16) },
        { 0x3402, 5, Recorded ("CAddAccidentalTask", "Delete Accidental", 0x3402, -1) },
        { 0x3503, -1, Recorded ("CAddPedalTask", "Add Pedal", 1, 0) },
        { 0x3506, 4, Recorded ("CAddGroupTask", "Add Parentheses", 0x3506, 4) },
        { 0x350D, 4, Recorded ("CAddGroupTask", "Add Parentheses", 2, 0) },
        { 0x5012, -1, Recorded ("CAddDotTask", "Change Note Dot", 0x5012, -1) },
        { 0x5018, -1, Recorded ("CAddAccidentalTask", "Change Accidental", 0x5018, 2) },
        { 0x5015, -1, Recorded ("CAddTupletTask", "Add Tuplet", 0x5015, -1) },
        { 0x5008, -1, Recorded ("CDurationTask", "Change Note Value", 8, 0, "keep views", "note value 8") },
        { 0x5063, -1, Recorded ("CDurationTask", "Convert to Rest", 0x5063, -1, "keep views", "rest value") },
    };

    for (const auto& c : cases)
    {
        // Puts the id in hex into a failure message, which would otherwise not tell which row of
        // the loop failed.
        SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
        // -1 is no id in the table, so the check below needs a write made by this send.
        gLastCommand = -1;
        EXPECT_EQ (Send (c.id, c.parameter), std::vector<TRecordedTask> { c.expected });
        // The id as sent is kept even where the task carries another: 0x25B4 stays 0x25B4 although
        // its task has 0x2579.
        EXPECT_EQ (gLastCommand, c.id);
    }
}

// Unbeam becomes "remove Beams" in the task and in the last command.
TEST_F (NotesMenuDispatchTest, UnbeamIsRecordedAsRemoveBeams)
{
    TaskFixture::Select (score, 0, 0, 0);
    EXPECT_EQ (Send (0x2554, -1), std::vector<TRecordedTask> { Recorded ("CDeleteTask", "Delete", 0x2541, -1) });
    // Unlike 0x25B4 in the table, the replaced id is what remains as the last command here.
    EXPECT_EQ (gLastCommand, 0x2541);
}

// Beams alone: the tuplet key and the note-value keys 1-7 regroup them,
// 0 and 8 do nothing.
TEST_F (NotesMenuDispatchTest, KeysRegroupSelectedBeams)
{
    // The note count of 0 matters: with a note selected, 0x5015 makes a tuplet task instead.
    SetCounts (2, 0, 0, 2);
    // The task gets 0x2551 whichever key was sent; only the grouping differs. For the note-value
    // keys it is the id less 0x5000, so 0x5007 gives 7, and the tuplet key gives 3.
    const auto beam = [] (int grouping) { return std::vector<TRecordedTask> { Recorded ("CGroupBeamTask", "Beam", 0x2551, grouping) }; };

    EXPECT_EQ (Send (0x5015, -1), beam (3));
    EXPECT_EQ (gLastCommand, 0x5015);
    EXPECT_EQ (Send (0x5001, -1), beam (1));
    EXPECT_EQ (Send (0x5007, -1), beam (7));
    // A value that neither key would write, so a key that does nothing can be told from one that
    // records itself.
    gLastCommand = 0x2500;
    EXPECT_TRUE (Send (0x5000, -1).empty());
    EXPECT_TRUE (Send (0x5008, -1).empty());
    EXPECT_EQ (gLastCommand, 0x2500);
}

// Failed requirements are silent: "Unbeam" (notes) with lyrics alone, a
// selection row with nothing selected; rows without one run regardless.
TEST_F (NotesMenuDispatchTest, RequirementsDecideSilently)
{
    gLastCommand = 0x2500;
    // One item is selected but it counts as neither note, tab note nor beam, which is not enough
    // for either id below.
    SetCounts (1, 0, 0, 0);
    EXPECT_TRUE (Send (0x2554, -1).empty());
    EXPECT_TRUE (Send (0x2540, -1).empty());
    // A tab note alone meets the requirement of 0x2593; an ordinary note is not needed.
    SetCounts (1, 0, 1, 0);
    EXPECT_EQ (Send (0x2593, -1).size(), 1u);

    SetCounts (0, 0, 0, 0);
    gLastCommand = 0x2500;
    // Several of these ids make a task in the table above, where a note is selected, so here the
    // empty selection alone stops them.
    for (const int id : { 0x2500, 0x2579, 0x2570, 0x5012, 0x5063, 0x5003, 0x2575 })
        EXPECT_TRUE (Send (id, -1).empty());
    EXPECT_EQ (gLastCommand, 0x2500);

    // The 5 sent is not passed on: this row and the next expect 0.
    EXPECT_EQ (Send (0x25C2, 5), std::vector<TRecordedTask> { Recorded ("CTablatureTask", "Tablature Settings", 0x25C2, 0) });
    EXPECT_EQ (Send (0x25C3, 5), std::vector<TRecordedTask> { Recorded ("CCapoTask", "Set Capo Position", 0x25C3, 0) });
    // The same ottava task as 0x2575, which the loop above found refused without a selection.
    EXPECT_EQ (Send (0x330C, -1), std::vector<TRecordedTask> { Recorded ("CAddOttavaTask", "Edit Ottava", 0x330C, -1) });
    EXPECT_EQ (Send (0x3401, 2), std::vector<TRecordedTask> { Recorded ("CAddAccidentalTask", "Change Accidental", 0x3401, 2) });
    EXPECT_TRUE (Send (0x50C8, -1).empty());
    EXPECT_TRUE (Send (0x2506, -1).empty());
}

// Redo Pitches toggles its mode only; Extend Slur hands the first selected
// note on; Composer Tools runs the chosen tool on the common tail.
TEST_F (NotesMenuDispatchTest, CommandsWithoutATableTask)
{
    // Stays -1 through all five sends below, as the last check of the test confirms.
    gLastCommand = -1;
    Send (0x2510, -1);
    EXPECT_TRUE (gRedoPitches);
    Send (0x2510, -1);
    EXPECT_FALSE (gRedoPitches);

    // A note adds 1 and any other item 100, so a total of 1 proves a single call that was given a
    // note.
    int extended = 0;
    gCommandLinks.extendSlur = [&] (TScoreContext&, CBarItem& item) { extended += item.IsNote() ? 1 : 100; };
    // Nothing is selected yet, so the link must not be called.
    Send (0x2512, -1);
    EXPECT_EQ (extended, 0);
    // 480 picks the second of the two notes.
    TaskFixture::Select (score, 0, 0, 480);
    Send (0x2512, -1);
    EXPECT_EQ (extended, 1);

    // Keeps the repeat flag of each call, so the comparison below checks both that the tool ran
    // once and that it was not asked to repeat. The null result means the tool offers no task.
    std::vector<bool> asked;
    gCommandLinks.runComposerTools = [&] (CScore&, bool repeat) -> CScoreTask* {
        asked.push_back (repeat);
        return nullptr;
    };
    Send (0x2511, -1);
    EXPECT_EQ (asked, std::vector<bool> { false });
    EXPECT_EQ (gLastCommand, -1);
}
