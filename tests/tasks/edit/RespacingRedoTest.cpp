// Edits that change how much room a measure needs, on a system of several
// measures: Redo gives back exactly the layout the edit left, so the widths
// the edit gave its system agree with the layout Undo and Redo make.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDeleteTask.h"
#include "tasks/edit/CNotateAsTask.h"
#include "tasks/edit/CPasteTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    // The first two are note-value indices for building notes. The rest are ids: all go to
    // DoCommand except RESPACE_PASTE, which is handed straight to the paste task.
    constexpr int RESPACE_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int RESPACE_EIGHTH = EIGHTH_NOTE_INDEX;
    constexpr int RESPACE_SHARP = 0x5017;
    constexpr int RESPACE_SECOND_ABOVE = 0x2527;
    constexpr int RESPACE_GRACE_NOTES = 0x25B9;
    constexpr int RESPACE_PASTE = 8466;
    constexpr int RESPACE_EIGHTH_KEY = 0x5004;
    constexpr int RESPACE_TRIPLET = 0x2579;
    constexpr int RESPACE_FILL_RESTS = 0x2432;
    constexpr int RESPACE_TREMOLO_16THS = 0x2561;
    constexpr int RESPACE_VOICE_2 = 9681;

    // Three measures on one system: quarters, eighths, a whole note.
    std::vector<TaskFixture::TNote> RespaceNotes()
    {
        // At 480 clocks to a quarter each measure is exactly full: 4 * 480, 8 * 240 and one whole
        // note all make 1920. Clocks count from the start of their own measure. The quarters
        // alternate between 72 and 74.
        std::vector<TaskFixture::TNote> notes;
        for (int q = 0; q < 4; ++q)
            notes.push_back ({ 0, 0, q * 480, RESPACE_QUARTER, 72 + 2 * (q % 2) });
        for (int e = 0; e < 8; ++e)
            notes.push_back ({ 0, 1, e * 240, RESPACE_EIGHTH, 72 });
        notes.push_back ({ 0, 2, 0, WHOLE_NOTE_INDEX, 76 });
        return notes;
    }

    // The widths of the system's measures.
    std::vector<int> RespaceWidths (CScore& score)
    {
        // Takes in every measure of the score, which equals one system only because the test first
        // asserts that measures 0 and 2 share a line.
        std::vector<int> widths;
        for (int b = 0; b < score.GetNumBars(); ++b)
            widths.push_back (static_cast<int> (score.GetBar (b)->m_width) + 0);
        return widths;
    }

    class RespacingRedoTest : public TaskFixture::TTaskTest
    {
    };
}

// Each edit on measure 0 of a three-measure system, with and without
// "Space": Undo gives back the state before, Redo the state after the edit,
// byte for byte (measure widths included), and the edits that widen the
// measure do move its system's measures.
TEST_F (RespacingRedoTest, RedoGivesBackTheEditsLayout)
{
    // The cases are brace-initialised by position, so a field added or moved here changes what
    // each row below means.
    struct TCase
    {
        const char* name;
        bool space;
        bool unselected;    // the edit deselects what it worked on
        // True asks for at least one measure's width to differ; false asks for all of them to be
        // equal.
        bool moves;         // the system's widths change
        // Runs before the widths are measured and outside the undo check, so what it changes
        // belongs to the state Undo must return to.
        std::function<void (CScore&)> prepare;
        std::function<void (CScore&)> edit;
    };
    const auto selectFirst = [] (CScore& score) { TaskFixture::Select (score, 0, 0, 0); };
    // The id is captured by value because the returned function outlives this call. The score
    // argument goes unused, since DoCommand is given gOpenScores.
    const auto command = [] (int id) { return [id] (CScore&) { DoCommand (gOpenScores, id, 0); }; };
    // Only selects the eight eighths of measure 1, at clocks 0 to 1680; runClear does the
    // clearing.
    const auto clearBar = [] (CScore& score) {
        for (int e = 0; e < 8; ++e)
            TaskFixture::Select (score, 0, 1, e * 240);
    };
    const auto runClear = [] (CScore& score) {
        auto* task = new CDeleteTask;
        task->CommandTask (&score, "Clear Items", CDeleteTask::CMD_CLEAR, -1);
        score.DoTask (task);
    };
    // The copy reads the selection, so it must come before DeselectItems. The position then moves
    // to measure 2, away from the copied eighths.
    const auto copyEighths = [] (CScore& score) {
        for (int e = 0; e < 8; ++e)
            TaskFixture::Select (score, 0, 1, e * 240);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 2, 0);
    };
    const auto runPaste = [] (CScore& score) {
        auto* task = new CPasteTask;
        task->CommandTask (&score, "Paste", RESPACE_PASTE, CPasteTask::PARAM_PASTE);
        score.DoTask (task);
    };
    // Clocks 0, 240 and 480 of measure 1, three neighbouring eighths for the triplet and the voice
    // change.
    const auto selectEighths = [] (CScore& score) {
        for (int e = 0; e < 3; ++e)
            TaskFixture::Select (score, 0, 1, e * 240);
    };
    const auto selectTwoQuarters = [] (CScore& score) {
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::Select (score, 0, 0, 480);
    };
    // Leaves a gap from clock 480 to 960 for the rests to fill. The note has to be marked before
    // the purge can remove it, and the first quarter is selected for the command to work from.
    const auto dropSecondQuarter = [] (CScore& score) {
        TaskFixture::HeadAt (score, 0, 0, 480)->MarkDeleted();
        score.GetTrkBar (0, 0)->PurgeDeletedItems();
        TaskFixture::Select (score, 0, 0, 0);
    };
    const auto selectWhole = [] (CScore& score) { TaskFixture::Select (score, 0, 2, 0); };
    const auto tiedNotes = [] (CScore&) { DoCommand (gOpenScores, CNotateAsTask::CMD_TIED_NOTES, -1); };
    // Depending on its selection or position, an edit works on measure 0, 1 or 2. The accidental
    // appears twice because its effect hangs on "Space": widths move with it on and must stay put
    // with it off. The interval has to move them either way.
    const std::vector<TCase> cases = {
        { "an interval, Space off", false, false, true, selectFirst, command (RESPACE_SECOND_ABOVE) },
        { "an interval, Space on", true, false, true, selectFirst, command (RESPACE_SECOND_ABOVE) },
        { "an accidental, Space on", true, false, true, selectFirst, command (RESPACE_SHARP) },
        { "an accidental, Space off", false, false, false, selectFirst, command (RESPACE_SHARP) },
        { "grace notes, Space on", true, true, true, selectFirst, command (RESPACE_GRACE_NOTES) },
        { "a paste, Space on", true, false, true, copyEighths, runPaste },
        { "a clear, Space on", true, false, true, clearBar, runClear },
        { "a note value, Space on", true, false, true, selectFirst, command (RESPACE_EIGHTH_KEY) },
        { "a triplet, Space on", true, true, true, selectEighths, command (RESPACE_TRIPLET) },
        { "rests filled in", false, false, true, dropSecondQuarter, command (RESPACE_FILL_RESTS) },
        { "a tremolo beam", false, true, true, selectTwoQuarters, command (RESPACE_TREMOLO_16THS) },
        { "a voice change, Space on", true, true, true, selectEighths, command (RESPACE_VOICE_2) },
        { "notated as tied notes", false, true, true, selectWhole, tiedNotes },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The previous pass's score was destroyed with its scope, so neither global may still
        // point to it when the reset runs.
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 3, RespaceNotes());
        // Measure 1 lies between these two, so this puts all three on one system.
        ASSERT_EQ (score.GetBar (0)->m_lineIndex, score.GetBar (2)->m_lineIndex);
        gPrefs.m_space = c.space;
        c.prepare (score);
        // Measured after prepare, so a quarter it dropped doesn't count as a width change made by
        // the edit.
        const std::vector<int> before = RespaceWidths (score);
        const auto edit = [&] { c.edit (score); };
        if (c.unselected)
            TaskFixture::ExpectUndoRedoExactUnselected (score, edit);
        else
            TaskFixture::ExpectUndoRedoExact (score, edit);
        // Read once the edit has been undone and redone, so this compares the redone layout with
        // the one before the edit.
        if (c.moves)
            EXPECT_NE (RespaceWidths (score), before);
        else
            EXPECT_EQ (RespaceWidths (score), before);
    }
    // The last case's score is gone by now too, so the globals are cleared before the fixture is
    // torn down.
    gScore = gMainScore = nullptr;
}
