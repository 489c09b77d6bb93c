// The percussion tool's drum marks and "Change Note Pitch" on a drum
// track, run through the command router and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CDrumTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int DQ = QUARTER_NOTE_INDEX;

    // A drum track with a quarter at clock 480 (slot given) and one at 960.
    void BuildDrums (CScore& score, int slot)
    {
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, DQ, 72 }, { 0, 0, 480, DQ, 72 }, { 0, 0, 960, 2, 74 } });
        score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
        TaskFixture::HeadAt (score, 0, 0, 480)->m_slot = static_cast<std::int16_t> (slot);
        TaskFixture::Select (score, 0, 0, 480);
        gHitPart = 0;
    }

    std::vector<CRawNote*> Graces (CScore& score)
    {
        std::vector<CRawNote*> graces;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
                graces.push_back (reinterpret_cast<CRawNote*> (item));
        return graces;
    }

    int CountOfType (CScore& score, TItemType type)
    {
        int count = 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            count += item->m_type == type ? 1 : 0;
        return count;
    }

    CRawNote& DrumNote (CScore& score)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480));
    }

    class DrumTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// "Insert Grace Note": three beamed eighths sounding 90, 60 and 30 clocks
// early, one unbeamed, none for a count of 0; a note near the bar's start
// keeps its grace notes at slot 0 or later.
TEST_F (DrumTasksTest, GraceNotesBeforeADrumNote)
{
    struct TCase
    {
        const char* name;
        int count;
        int slot;
        std::vector<int> offsets;
        bool beamed;
    };
    const std::vector<TCase> cases = {
        { "three", 3, 300, { -90, -60, -30 }, true },
        { "one", 1, 300, { -30 }, false },
        { "three near the start", 3, 5, { -90, -60, -30 }, true },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        BuildDrums (score, c.slot);
        gDrumGraceCount = c.count;
        const int beamsBefore = CountOfType (score, BEAM_OBJ);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CDrumTask::CMD_GRACE, 0); });
        const std::vector<CRawNote*> graces = Graces (score);
        ASSERT_EQ (graces.size(), c.offsets.size());
        for (std::size_t i = 0; i < graces.size(); ++i)
        {
            EXPECT_EQ (graces[i]->GetPart (0)->m_offsetTime, c.offsets[i]);
            EXPECT_EQ (graces[i]->GetPart (0)->m_clocks, 60);
            EXPECT_EQ (graces[i]->GetValueIndex(), EIGHTH_NOTE_INDEX);
            EXPECT_EQ (graces[i]->m_scalePct, 70);
            EXPECT_EQ (graces[i]->GetPart (0)->m_pitch, 72);
            EXPECT_GE (graces[i]->m_slot, 0);
            EXPECT_EQ (graces[i]->HasFlag (CRawHead::HAS_BEAM), c.beamed);
            EXPECT_EQ (graces[i]->m_clock, 480);
        }
        EXPECT_EQ (CountOfType (score, BEAM_OBJ), beamsBefore + (c.beamed ? 1 : 0));
        EXPECT_EQ (score.GetCurrentTask()->GetName(), "Add Drum Mark");
        gScore = gMainScore = nullptr;
    }

    ResetProgramGlobals();
    CScore none;
    BuildDrums (none, 300);
    gDrumGraceCount = 0;
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (none);
    DoCommand (gOpenScores, CDrumTask::CMD_GRACE, 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (none)), "");
}

// The ghost toggle brackets the head and, run again, gives it back.
TEST_F (DrumTasksTest, GhostToggleTwiceRestoresTheHead)
{
    CScore score;
    BuildDrums (score, 300);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, CDrumTask::CMD_GHOST, 0); });
    EXPECT_NE (DrumNote (score).GetPart (0)->m_links & THeadPart::PAREN, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, CDrumTask::CMD_GHOST, 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");
}

// The attached marks: glyphs of the music font, letters, arrows; Alt turns
// "Attach Left" into an R.
TEST_F (DrumTasksTest, AttachedMarks)
{
    struct TCase
    {
        const char* name;
        int command;
        bool alt;
        int code;
        int symbol;
    };
    const TCase cases[] = {
        { "circle", CDrumTask::CMD_CIRCLE, false, 250, 0xE83D },
        { "plus", CDrumTask::CMD_PLUS, false, 250, 0xE582 },
        { "left", CDrumTask::CMD_LEFT, false, 250, 'L' },
        { "left with Alt", CDrumTask::CMD_LEFT, true, 250, 'R' },
        { "right", CDrumTask::CMD_RIGHT, false, 250, 'R' },
        { "up arrow", CDrumTask::CMD_UP_ARROW, false, 50, -1 },
        { "down arrow", CDrumTask::CMD_DOWN_ARROW, false, 51, -1 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        BuildDrums (score, 300);
        gAltDown = c.alt;
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, c.command, 0); });
        gAltDown = false;
        CRawNote& note = DrumNote (score);
        ASSERT_EQ (note.GetNumMarks(), 1);
        EXPECT_EQ (note.GetMark (0)->m_code, c.code);
        if (c.symbol >= 0)
        {
            EXPECT_EQ (note.GetMark (0)->m_symbol.symbol, c.symbol);
        }
        gScore = gMainScore = nullptr;
    }
}

// "Change Note Pitch" moves the head to the drum map's line for the pitch
// and gives it that instrument's head shape.
TEST_F (DrumTasksTest, ChangeNotePitchFollowsTheDrumMap)
{
    CScore score;
    BuildDrums (score, 300);
    CTrack& track = *score.GetTrack (0);
    track.SetDrumPart (0, { 72, 0, static_cast<std::int16_t> (DrumNote (score).GetPart (0)->m_sPos), 0, 0 });
    track.SetDrumPart (1, { 42, 4, 5, 0, 0 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, 13623, 42); });
    const THeadPart& head = *DrumNote (score).GetPart (0);
    EXPECT_EQ (head.m_pitch, 42);
    EXPECT_EQ (head.m_sPos, 5);
    EXPECT_EQ (head.GetHeadType(), 4);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Change Note Pitch");
}

// On a staff that two voices share, an arrow follows the stem of its note
// (the lower voice's stem-down note takes it below); on a staff of one
// voice it keeps its own side above the note.
TEST_F (DrumTasksTest, ArrowsOnASharedStaffFollowTheStem)
{
    for (const bool shared : { false, true })
    {
        SCOPED_TRACE (shared ? "shared staff" : "one voice");
        ResetProgramGlobals();
        CScore score;
        std::vector<TaskFixture::TNote> notes { { 0, 0, 480, DQ, 72, false, false, false, 1 } };
        if (shared)
            notes.push_back ({ 0, 0, 480, DQ, 77, false, false, false, 0 });
        TaskFixture::Build (score, 1, 1, notes);
        score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
        auto& note = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480, 1));
        note.m_stem = static_cast<std::uint8_t> (note.m_stem & ~CRawNote::STEM_UP);
        TaskFixture::Select (score, 0, 0, 480, 1);
        gHitPart = 0;

        DoCommand (gOpenScores, CDrumTask::CMD_UP_ARROW, 0);

        auto& marked = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480, 1));
        ASSERT_EQ (marked.GetNumMarks(), 1);
        const TNoteMark& mark = *marked.GetMark (0);
        const bool drawnAbove = ((mark.m_flags & TNoteMark::FLIP) != 0) != ((mark.m_flags & TNoteMark::DRAW_ABOVE) != 0);
        EXPECT_EQ (drawnAbove, ! shared);
        gScore = gMainScore = nullptr;
    }
}
