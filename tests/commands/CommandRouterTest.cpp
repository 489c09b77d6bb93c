// DoCommand against a recording task maker: which class, name, m_cmd,
// m_param and flags each id begins, what it hands on, and what it leaves
// alone.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "support/RawItems.h"
#include "support/RecordingRoutes.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int ROUTER_Q = QUARTER_NOTE_INDEX;

    class CommandRouterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            InstallRecordingRoutes();
            CAlert::StartRecording();
            TaskFixture::Build (score, 2, 2, { { 0, 0, 0, ROUTER_Q, 72 }, { 0, 0, 480, ROUTER_Q, 74 }, { 1, 0, 0, ROUTER_Q, 60 } });
            InstallRecordingMakers();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The command with the record and gLastCommand emptied first.
        void Send (int id, int parameter)
        {
            gRecordedTasks.clear();
            DoCommand (gOpenScores, id, parameter);
        }

        CScore score;
    };

    struct TRowCase
    {
        int id;
        int parameter;
        TRecordedTask expected;
    };
}

// Every kind of task row: the class, name, m_cmd and m_param it begins
// (fixed parameters whatever is sent), the palette rows keeping the
// selection, and gLastCommand holding the id though the task was refused.
TEST_F (CommandRouterTest, TaskRowsBeginTheirClassWithNameCommandAndParameter)
{
    TaskFixture::Select (score, 0, 0, 0);
    gToolState.m_code = 42;
    const TRowCase cases[] = {
        { 0x3301, -1, Recorded ("CEditBarreTask", "Edit Barre", 0x3301, -1) },
        { 0x3302, -1, Recorded ("CEditPlaybackTask", "Edit Playback", 0x3302, -1) },
        { 0x3307, -1, Recorded ("CEditPlaybackTask", "Edit Playback", 0x3307, -1) },
        { 0x3310, -1, Recorded ("CEditPlaybackTask", "Edit Playback", 0x3310, -1) },
        { 0x3312, -1, Recorded ("CEditPlaybackTask", "Edit Playback", 0x3312, -1) },
        { 0x3303, -1, Recorded ("CDynamicTask", "Edit Dynamic", 0x3303, -1) },
        { 0x3304, -1, Recorded ("CEndingTask", "Set Ending", 0x3304, -1) },
        { 0x3305, -1, Recorded ("CEditExprTask", "Edit Expression", 0x3305, -1) },
        { 0x3306, -1, Recorded ("CEditGlissTask", "Edit Glissando", 0x3306, -1) },
        { 0x3309, -1, Recorded ("CHairpinTask", "Edit Hairpin", 0x3309, -1) },
        { 0x330A, -1, Recorded ("CHarpTask", "Edit Harp Pedal", 0x330A, -1) },
        { 0x330D, -1, Recorded ("CEditRepeatTask", "Edit Repeat", 0x330D, -1) },
        { 0x3311, -1, Recorded ("CEditTupletTask", "Edit Tuplet", 0x3311, -1) },
        { 0x3400, -1, Recorded ("CBreakBarlineTask", "Break Barline", 0x3400, -1) },
        { 0x3403, -1, Recorded ("CEraseBarTask", "Delete Measure Item", 0x3403, -1) },
        { 0x3404, -1, Recorded ("CEraseBracketTask", "Delete Bracket", 0x3404, -1) },
        { 0x3405, -1, Recorded ("CEraseBarTask", "Delete Ending", 0x3405, -1) },
        { 0x3406, 0, Recorded ("CEraseTask", "Delete Items", 0x3406, 0) },
        { 0x3407, -1, Recorded ("CScaleItemTask", "Scale Item", 0x3407, -1) },
        { 0x3409, 0, Recorded ("CAddEndingTask", "First Ending", 0x3409, 0) },
        { 0x3420, -1, Recorded ("CBarlineTask", "Insert Bar Line", 0x3420, -1) },
        { 0x3429, 3, Recorded ("CBarlineTask", "Insert Bar Line", 0x3429, 3) },
        { 0x350E, 7, Recorded ("CDrumTask", "Add Drum Mark", 0x350E, 0) },
        { 0x3516, 7, Recorded ("CDrumTask", "Add Drum Mark", 0x3516, 0) },
        { 0x3517, 5, Recorded ("CPenTask", "Pen Task", 0x3517, 5, "keep") },
        { 0x352B, 5, Recorded ("CPenTask", "Pen Task", 0x352B, 5, "keep") },
        { 0x352F, -1, Recorded ("CNoteHeadTask", "Set Note Head", 0x352F, 42, "keep") },
        { 0x3531, -1, Recorded ("CNoteHeadTask", "Set Note Head", 0x3531, 42, "keep") },
        { 0x3533, 9, Recorded ("CFlipTransposeTask", "Show Tracks Transposed", 0x3533, 0) },
        { 0x3535, 2, Recorded ("CAddExprTask", "Add Expression", 0x3535, 2) },
        { 0x3536, 2, Recorded ("CAddExprTask", "Add Expression", 0x3536, 2) },
        { 0x3537, 4, Recorded ("CChangeDrumPitchTask", "Change Note Pitch", 0x3537, 4) },
        { 0x5200, 6, Recorded ("CAddMarkTask", "Add Mark", 0x5200, 0) },
        { 0x5400, 6, Recorded ("CAddMarkTask", "Add Mark", 0x5400, 0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
        gLastCommand = -1;
        Send (c.id, c.parameter);
        EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { c.expected });
        EXPECT_EQ (gLastCommand, c.id);
    }
}

// Ids beside the rows and between them do nothing and keep gLastCommand.
TEST_F (CommandRouterTest, IdsOutsideTheTablesDoNothing)
{
    TaskFixture::Select (score, 0, 0, 0);

    for (const int id : { 0x1FFF, 0x2600, 0x3000, 0x3004, 0x330E, 0x3313, 0x340A, 0x342A, 0x3508, 0x350A, 0x350F,
                          0x352C, 0x352E, 0x3532, 0x3534, 0x3539, 0x5009, 0x5401, 0x5701, 0x6001 })
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        gLastCommand = 0x1234;
        Send (id, -1);
        EXPECT_TRUE (gRecordedTasks.empty());
        EXPECT_EQ (gLastCommand, 0x1234);
        EXPECT_EQ (score.GetNumUndoTasks(), 0);
    }
}

// "Pen Task" needs a selected item; without one nothing is begun and the
// last command stays.
TEST_F (CommandRouterTest, PenTaskNeedsASelection)
{
    gLastCommand = 0x3303;
    Send (0x3520, 1);
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gLastCommand, 0x3303);
}

// The guitar and jazz cell: a bend for the guitar box's codes from 16 on
// (parameter code - 16), else a mark with the code; both keep the selection.
TEST_F (CommandRouterTest, GuitarCellBeginsBendOrMarkByTheToolBox)
{
    struct TCase
    {
        int tool, tab, box, code;
        TRecordedTask expected;
    };
    const TCase cases[] = {
        { 1, 0, 5, 19, Recorded ("CAddBendTask", "Add Bend", 0x352D, 3, "keep") },
        { 1, 0, 7, 19, Recorded ("CAddMarkTask", "Add Mark", 0x352D, 19, "keep") },
        { 1, 0, 5, 15, Recorded ("CAddMarkTask", "Add Mark", 0x352D, 15, "keep") },
        { 1, 1, 5, 19, Recorded ("CAddMarkTask", "Add Mark", 0x352D, 19, "keep") },
        { 0, 0, 5, 19, Recorded ("CAddMarkTask", "Add Mark", 0x352D, 19, "keep") },
    };

    for (const auto& c : cases)
    {
        gToolState.m_tool = c.tool;
        gToolState.m_tab = c.tab;
        gToolState.m_kind = c.box;
        gToolState.m_code = c.code;
        Send (0x352D, -1);
        EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { c.expected });
    }
}

// The Dynamics box's ids up to 0x5700 drop a dynamic (codes below 16) or a
// hairpin and file it at once; the tool's item code is given back; the last
// command is not touched. 0x5701 does nothing.
TEST_F (CommandRouterTest, DynamicsCellsDropAndFileAtOnce)
{
    gToolState.m_code = 77;
    gLastCommand = -1;

    Send (0x5603, -1);
    Send (0x5700, -1);
    Send (0x5701, -1);

    ASSERT_EQ (score.GetNumUndoTasks(), 2);
    EXPECT_EQ (score.GetUndoTask (0)->GetName(), "Insert Dynamic");
    EXPECT_EQ (score.GetUndoTask (1)->GetName(), "Insert Hairpin");
    EXPECT_EQ (gToolState.m_code, 77);
    EXPECT_EQ (gLastCommand, -1);
}

// A class not built yet builds nothing and leaves the last command.
TEST_F (CommandRouterTest, RowOfAClassWithoutMakerDoesNothing)
{
    InstallRecordingMakers (false, { "CDynamicTask" });
    gLastCommand = 0x3301;
    Send (0x3303, -1);
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gLastCommand, 0x3301);
}

// Without a shown score no id builds a task.
TEST_F (CommandRouterTest, NothingIsBuiltWithoutAShownScore)
{
    gScore = nullptr;

    for (const int id : { 0x3303, 0x3533, 0x5200, 0x5600, 0x2113, 0x2200, 0x2579, 0x3300 })
        Send (id, -1);

    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (gLastCommand, -1);
}

// While a part is shown the ids that would edit its copy of the music (the
// items' editors, the palette cells and marks, the accidentals, the erasers,
// the insertions) build nothing, file nothing and are not answered; the
// measure number, which the main score keeps for the part, and the ids
// that edit nothing go on.
TEST_F (CommandRouterTest, OnAPartTheEditsOfItsMusicWaitForTheFullScore)
{
    juce::StringArray calls;
    gCommandLinks.refreshTrackViews = [&] { calls.add ("track views"); };
    CScore part;
    TaskFixture::Build (part, 1, 2, { { 0, 0, 0, ROUTER_Q, 72 } });
    const TaskFixture::TShownPart shown (score, part);
    TaskFixture::Select (part, 0, 0, 0);

    for (const int id : { 0x3301, 0x3303, 0x3305, 0x3308, 0x330B, 0x330F, 0x3401, 0x3406, 0x3420, 0x350E, 0x352D, 0x352F,
                          0x3533, 0x5200, 0x5603 })
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        gLastCommand = 0x1234;
        Send (id, -1);
        EXPECT_TRUE (gRecordedTasks.empty());
        EXPECT_FALSE (HasCommandTask (id));
        EXPECT_EQ (gLastCommand, 0x1234);
    }
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);

    Send (0x3300, 5);
    EXPECT_EQ (gRecordedTasks,
               std::vector<TRecordedTask> { Recorded ("CBarNumberTask", "Set Measure Number", 0x3300, 5, "all") });
    EXPECT_TRUE (HasCommandTask (0x3300));
    Send (0x3538, -1);
    EXPECT_EQ (calls, juce::StringArray ("track views"));
}

// Menu ids reach their dispatcher with the parameter as sent; the item-edit
// ids of measures and notes go to their dispatchers; the transport, play
// state and quick symbols through their entries.
TEST_F (CommandRouterTest, IdsHandedOnKeepTheirParameter)
{
    juce::StringArray calls;
    gCommandLinks.transportCommand = [&] (int id) { calls.add ("transport " + juce::String::toHexString (id)); };
    gCommandLinks.refreshTrackViews = [&] { calls.add ("track views"); };
    gCommandLinks.showQuickSymbols = [&] { calls.add ("quick symbols"); };
    TaskFixture::Select (score, 0, 0, 0);

    Send (0x2113, 0);
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CDeleteTask", "Clear Items", 0x2113, 0) });
    Send (0x3300, 5);
    EXPECT_EQ (gRecordedTasks,
               std::vector<TRecordedTask> { Recorded ("CBarNumberTask", "Set Measure Number", 0x3300, 5, "all") });
    Send (0x3401, 2);
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CAddAccidentalTask", "Change Accidental", 0x3401, 2) });
    EXPECT_EQ (gLastCommand, 0x3401);

    gRoutedCalls.clear();
    Send (0x2003, -1);
    EXPECT_EQ (gRoutedCalls, juce::StringArray ("DoFileCommand 2003"));

    score.GetTrack (1)->m_flags |= CTrack::SOLO;
    Send (0x3002, -1);
    Send (0x3538, -1);
    Send (0x6000, -1);
    EXPECT_EQ (calls, juce::StringArray ({ "transport 3002", "track views", "quick symbols" }));
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].playFlag, 0);
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].playFlag, 1);
    EXPECT_EQ (gLastCommand, 0x3401);
}

// The guitar-frame edit opens the editor only for a frame, which files
// its own task.
TEST_F (CommandRouterTest, GuitarFrameEditNeedsAFrame)
{
    int opened = 0;
    gCommandLinks.editChordFrame = [&] (CScore*, CGuitarFrame&, juce::Rectangle<int>) { ++opened; return true; };
    TaskFixture::Select (score, 0, 0, 0);
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 0);

    Send (0x3308, -1);
    EXPECT_EQ (opened, 0);

    RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, 120, 0, 100);
    score.GetContext().m_pItem = score.GetTrkBar (0, 1)->InsertItem (RawItems::Item (bytes), false);
    Send (0x3308, -1);
    EXPECT_EQ (opened, 1);
    EXPECT_TRUE (gRecordedTasks.empty());
}
