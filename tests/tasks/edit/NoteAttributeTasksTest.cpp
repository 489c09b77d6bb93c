// Colour, visibility, mute and playback channel of the selection, run
// through the command router and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CColorTask.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a one-measure score, selects items in it, sends a command number through DoCommand
    // and reads the note records back. Commands meant to change the score run inside
    // ExpectUndoRedoExactUnselected, so the checks after it see the state left once undo and redo
    // are done. A selection is made again before each further command of that kind. The colour
    // test also swaps in its own picker through gColorTaskLinks and steers it with two globals,
    // which must be set before the command runs.
    constexpr int ATTR_MAKE_VISIBLE = 8544;
    constexpr int ATTR_MAKE_INVISIBLE = 8545;
    constexpr int ATTR_SET_COLOR = 8546;
    constexpr int ATTR_MUTE = 8560;
    constexpr int ATTR_UNMUTE = 8561;
    constexpr int ATTR_CHANNEL_DEFAULT = 9696;
    constexpr int ATTR_Q = QUARTER_NOTE_INDEX;

    // Looks only in track 0, measure 0, and dereferences the result unchecked, so a note must
    // exist at that clock. The tests call it again after a command instead of keeping the
    // reference.
    CRawNote& AttrNoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    // The picker's answer for the colour tests.
    int gPickerAnswer = 0;
    // Counts the calls, so a test can tell a cancelled picker from one that was never asked.
    int gPickerRuns = 0;
    int AnswerPicker (int)
    {
        ++gPickerRuns;
        return gPickerAnswer;
    }

    class NoteAttributeTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// Hiding heads of a chord: one selected head hides alone, the note stays
// shown; both selected hide the note too; the head type is kept; "Make
// Visible" brings them back.
TEST_F (NoteAttributeTasksTest, HiddenHeadsAndHiddenNotes)
{
    // The select flags are set on the heads beforehand; the hidden flags are what the command must
    // leave. Low is part 0, high is part 1.
    struct TCase
    {
        const char* name;
        bool selectLow, selectHigh;
        bool lowHidden, highHidden, noteHidden;
    };
    const TCase cases[] = {
        { "the top head", false, true, false, true, false },
        { "both heads", true, true, true, true, true },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each pass builds its own score, so the globals are reset here as well.
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, ATTR_Q, 72 }, { 0, 0, 0, ATTR_Q, 76, true } });
        TaskFixture::Select (score, 0, 0, 0);
        // Gives the top head a type that the check after hiding can recognise.
        AttrNoteAt (score, 0).SetHeadType (9, 1);
        // These flags narrow the selection to single heads: in the first case part 0 is off and
        // part 1 on, so only pitch 76 may be hidden.
        AttrNoteAt (score, 0).GetPart (0)->SetSelected (c.selectLow);
        AttrNoteAt (score, 0).GetPart (1)->SetSelected (c.selectHigh);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_MAKE_INVISIBLE, 0); });
        CRawNote& note = AttrNoteAt (score, 0);
        EXPECT_EQ (note.GetPart (0)->IsHidden(), c.lowHidden);
        EXPECT_EQ (note.GetPart (1)->IsHidden(), c.highHidden);
        EXPECT_EQ (note.GetPart (1)->GetHeadType(), 9);
        EXPECT_EQ (note.IsHidden(), c.noteHidden);
        EXPECT_EQ (score.GetCurrentTask()->GetName(), "Make Invisible");

        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_MAKE_VISIBLE, 0); });
        EXPECT_FALSE (AttrNoteAt (score, 0).GetPart (1)->IsHidden());
        EXPECT_FALSE (AttrNoteAt (score, 0).IsHidden());
        // The score is destroyed at the end of this pass, so the globals must not go on pointing
        // to it.
        gScore = gMainScore = nullptr;
    }
}

// The colour chosen goes to the selected note only; a cancelled picker
// leaves the score and the undo list as they were.
TEST_F (NoteAttributeTasksTest, ColourFromThePickerOrNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, ATTR_Q, 72 }, { 0, 0, 480, ATTR_Q, 74 } });
    gColorTaskLinks.runColorPicker = AnswerPicker;
    TaskFixture::Select (score, 0, 0, 0);

    gPickerAnswer = 0;
    gPickerRuns = 0;
    // Index and state are taken after selecting, so the command is the only thing that could make
    // them differ.
    const int undoBefore = score.GetUndoIndex();
    const TaskFixture::TState before = TaskFixture::Capture (score);
    DoCommand (gOpenScores, ATTR_SET_COLOR, 0);
    // Without this check, a command that never reached the picker would pass as a cancelled one.
    EXPECT_EQ (gPickerRuns, 1);
    EXPECT_EQ (score.GetUndoIndex(), undoBefore);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");

    gPickerAnswer = 12;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_SET_COLOR, 0); });
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 0)->m_color, 12);
    // The note at clock 480 was not selected and must keep colour 0.
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 480)->m_color, 0);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Set Color");
}

// 8560 mutes and files under "Disable Playback", 8561 plays again under
// "Enable Playback".
TEST_F (NoteAttributeTasksTest, MuteCommandsAndTheirNames)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, ATTR_Q, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_MUTE, 0); });
    EXPECT_TRUE (TaskFixture::HeadAt (score, 0, 0, 0)->IsMuted());
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Disable Playback");
    TaskFixture::Select (score, 0, 0, 0);
    // Starts from the muted note, so the cleared flag is the command's work and not the initial
    // state.
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_UNMUTE, 0); });
    EXPECT_FALSE (TaskFixture::HeadAt (score, 0, 0, 0)->IsMuted());
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Enable Playback");
}

// "Channel 5" reaches the selected heads of a note and of a raw note; a
// rest keeps its own channel; "Default" gives channel 0 back.
TEST_F (NoteAttributeTasksTest, PlaybackChannelOfNotesAndRawNotes)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, ATTR_Q, 72 }, { 0, 0, 480, ATTR_Q, 72, false, true } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    // The raw note is created directly in the track bar, so its part count, pitch and slot are
    // filled in by hand, the slot from the same clock 960.
    auto* raw = reinterpret_cast<CRawNote*> (trkBar.CreateItem (RAWNOTE_OBJ, 960));
    ASSERT_NE (raw, nullptr);
    raw->m_numParts = 1;
    raw->m_firstPart.m_pitch = 67;
    raw->m_slot = static_cast<std::int16_t> (trkBar.ClockToSlot (960));
    auto* rest = TaskFixture::HeadAt (score, 0, 0, 480);
    ASSERT_NE (rest, nullptr);
    rest->m_color = 0;
    // Copied by value before the command, so the later comparison does not depend on this pointer
    // still being good.
    const std::uint8_t restBytes = reinterpret_cast<std::uint8_t*> (rest)[10];
    TaskFixture::Select (score, 0, 0, 0);
    // The rest is selected too, so its unchanged byte shows that the command passes over it.
    TaskFixture::Select (score, 0, 0, 480);
    CSelect::Of (score).AddItem (raw, CScoreTask::ALL_HEADS, &trkBar, false);

    // The channel is the offset from the default command: 9696 + 5 = 9701 gives channel 5, and
    // 9696 itself gives 0.
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_CHANNEL_DEFAULT + 5, 0); });
    EXPECT_EQ (AttrNoteAt (score, 0).GetPart (0)->m_channel, 5);
    // The raw note is searched for by type among the live records instead of through the old
    // pointer, as undo and redo have run since. The measure holds only one, so the match is
    // unambiguous.
    CRawNote* rawAfter = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == RAWNOTE_OBJ)
            rawAfter = reinterpret_cast<CRawNote*> (item);
    ASSERT_NE (rawAfter, nullptr);
    EXPECT_EQ (rawAfter->GetPart (0)->m_channel, 5);
    EXPECT_EQ (reinterpret_cast<std::uint8_t*> (TaskFixture::HeadAt (score, 0, 0, 480))[10], restBytes);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Set playback channel");

    // Only the note at clock 0 is selected now; it still has channel 5, so reading 0 afterwards
    // proves the reset.
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, ATTR_CHANNEL_DEFAULT, 0); });
    EXPECT_EQ (AttrNoteAt (score, 0).GetPart (0)->m_channel, 0);
}
