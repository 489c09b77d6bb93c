// "Composer Tools": reversed pitches and rhythms, inversion and scales on a
// laid-out score, run through the Notes menu and checked through undo and
// redo; "Repeat Last Command" runs the last tool without the dialog.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/ComposerTools.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int COMPOSER_TOOLS = 9489;
    constexpr int REPEAT_LAST = 0x2152;
    constexpr int CH = HALF_NOTE_INDEX;
    constexpr int CQ = QUARTER_NOTE_INDEX;
    constexpr int CE = EIGHTH_NOTE_INDEX;

    int gDialogRuns = 0;
    int gDialogAnswer = 1;
    int AnswerDialog()
    {
        ++gDialogRuns;
        return gDialogAnswer;
    }

    // The notes of a voice of a measure: pitch ":" value index "@" clock.
    std::string NotesOf (CScore& score, int bar, int voice = 0)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ || item->GetVoice() != voice)
                continue;
            const auto& note = *reinterpret_cast<CRawNote*> (item);
            if (text.tellp() > 0)
                text << ' ';
            text << static_cast<int> (note.GetPart (0)->m_pitch) << ':' << note.GetValueIndex() << '@' << item->m_clock;
        }
        return text.str();
    }

    // Runs the menu command with the tool (and scale) chosen in the dialog.
    void RunTool (int tool, int scale = 0)
    {
        gComposerTool = tool;
        gComposerScale = scale;
        DoCommand (gOpenScores, COMPOSER_TOOLS, 0);
    }

    class ComposerToolsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gDialogRuns = 0;
            gDialogAnswer = 1;
            gComposerDialogLinks.runComposerDlg = AnswerDialog;
        }
    };
}

// C D E as quarter, eighth, eighth: the pitches reversed keep the rhythm,
// the rhythm reversed keeps the pitches.
TEST_F (ComposerToolsTest, ReversedPitchesAndRhythms)
{
    struct TCase
    {
        const char* name;
        int tool;
        const char* expected;
        const char* undoName;
    };
    const TCase cases[] = {
        { "pitches", 0, "76:3@0 74:4@480 72:4@720 77:2@960", "Reverse Pitches" },
        { "rhythms", 1, "72:4@0 74:4@240 76:3@480 77:2@960", "Reverse Rhythms" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        gComposerDialogLinks.runComposerDlg = AnswerDialog;
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CQ, 72 }, { 0, 0, 480, CE, 74 }, { 0, 0, 720, CE, 76 }, { 0, 0, 960, CH, 77 } });
        for (int clock : { 0, 480, 720 })
            TaskFixture::Select (score, 0, 0, clock);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunTool (c.tool); });
        EXPECT_EQ (NotesOf (score, 0), c.expected);
        EXPECT_EQ (score.GetCurrentTask()->GetName(), c.undoName);
        gScore = gMainScore = nullptr;
    }
}

// Over two measures the reversed durations fill the first measure from the
// first note's clock and run on into the next.
TEST_F (ComposerToolsTest, ReversedRhythmRunsIntoTheNextMeasure)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, CH, 71 }, { 0, 0, 960, CH, 72 }, { 0, 1, 0, CQ, 74 }, { 0, 1, 480, CQ, 76 },
                                      { 0, 1, 960, CH, 77 } });
    TaskFixture::Select (score, 0, 0, 960);
    TaskFixture::Select (score, 0, 1, 0);
    TaskFixture::Select (score, 0, 1, 480);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunTool (1); });
    EXPECT_EQ (NotesOf (score, 0), "71:2@0 72:3@960 74:3@1440");
    EXPECT_EQ (NotesOf (score, 1), "76:2@0 77:2@960");
}

// Two voices in the same measure are reversed each by itself.
TEST_F (ComposerToolsTest, VoicesAreReversedApart)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CQ, 72 }, { 0, 0, 480, CQ, 74 }, { 0, 0, 960, CH, 76 },
                                      { 0, 0, 0, CH, 79, false, false, false, 1 }, { 0, 0, 960, CH, 81, false, false, false, 1 } });
    for (int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    for (int clock : { 0, 960 })
        TaskFixture::Select (score, 0, 0, clock, 1);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunTool (0); });
    EXPECT_EQ (NotesOf (score, 0, 0), "76:3@0 74:3@480 72:2@960");
    EXPECT_EQ (NotesOf (score, 0, 1), "81:2@0 79:2@960");
}

// Around the middle line a head two steps above lands two steps below; the
// major pentatonic scale takes F to E and B to A.
TEST_F (ComposerToolsTest, InversionAndScale)
{
    struct TCase
    {
        const char* name;
        int tool, scale, axis;
        int pitch, expectedPitch;
    };
    const TCase cases[] = {
        { "D5 around B4", 2, 0, 0, 74, 67 },
        { "G4 around B4", 2, 0, 0, 67, 74 },
        { "C5 around D5", 2, 0, 2, 72, 76 },
        { "F onto the major pentatonic", 3, 2, 0, 65, 64 },
        { "B onto the major pentatonic", 3, 2, 0, 71, 69 },
        { "A stays on the major pentatonic", 3, 2, 0, 69, 69 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        gComposerDialogLinks.runComposerDlg = AnswerDialog;
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CQ, c.pitch }, { 0, 0, 480, CQ, 60 }, { 0, 0, 960, CH, 60 } });
        TaskFixture::Select (score, 0, 0, 0);
        gComposerAxis = c.axis;
        const auto edit = [&] { RunTool (c.tool, c.scale); };
        if (c.pitch != c.expectedPitch)
            TaskFixture::ExpectUndoRedoExactUnselected (score, edit);
        else
            edit();
        const auto& note = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        EXPECT_EQ (note.GetPart (0)->m_pitch, c.expectedPitch);
        EXPECT_EQ (note.GetPart (0)->m_sPos, TaskFixture::StaffPosOfPitch (c.expectedPitch));
        gScore = gMainScore = nullptr;
    }
}

// The dialog runs for the menu command and not for its repeat, which uses
// the last tool; a cancelled dialog files nothing.
TEST_F (ComposerToolsTest, RepeatSkipsTheDialog)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CQ, 72 }, { 0, 0, 480, CQ, 74 }, { 0, 0, 960, CH, 76 } });
    for (int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);

    gDialogAnswer = 0;
    const int undo0 = score.GetUndoIndex();
    RunTool (0);
    EXPECT_EQ (gDialogRuns, 1);
    EXPECT_EQ (score.GetUndoIndex(), undo0);

    gDialogAnswer = 1;
    RunTool (0);
    EXPECT_EQ (gDialogRuns, 2);
    EXPECT_EQ (NotesOf (score, 0), "76:3@0 74:3@480 72:2@960");
    DoCommand (gOpenScores, REPEAT_LAST, 0);
    EXPECT_EQ (gDialogRuns, 2);
    EXPECT_EQ (score.GetUndoIndex(), undo0 + 2);
    EXPECT_EQ (NotesOf (score, 0), "72:3@0 74:3@480 76:2@960");
}
