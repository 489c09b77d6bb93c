// "Flip Direction" on a laid-out score, run through CScore::DoTask and
// checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "items/CTieType.h"
#include "items/CTrkBarStems.h"
#include "model/items/CArray.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CLine.h"
#include "model/score/CBar.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/TNoteMark.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CFlipTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int FLIP_EIGHTH = EIGHTH_NOTE_INDEX;
    constexpr int FLIP_QUARTER = QUARTER_NOTE_INDEX;

    // Runs a flip command on the score's selection.
    void RunFlip (CScore& score, int command)
    {
        auto* task = new CFlipTask;
        task->CommandTask (&score, "Flip Direction", command, -1);
        score.DoTask (task);
    }

    CRawNote& FlipNoteAt (CScore& score, int clock, int bar = 0)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
    }

    // The first live item of a type in a track-bar.
    CBarItem* FirstOfType (CScore& score, int bar, TItemType type)
    {
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                return item;
        return nullptr;
    }

    class FlipTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// "Normalize" on single heads: at staff position 0 the stem goes down, at
// -1 up; on a chord the outer head nearer the middle line decides.
TEST_F (FlipTaskTest, NormalizeFollowsTheHeads)
{
    struct TCase { int pitch; int chordPitch; bool up; };
    // 71 (B4) sits on the middle line, 69 (A4) one step below it.
    const TCase cases[] = { { 71, 0, false }, { 69, 0, true }, { 60, 72, true }, { 69, 79, false } };
    for (const TCase& c : cases)
    {
        CScore score;
        std::vector<TaskFixture::TNote> notes { { 0, 0, 0, FLIP_QUARTER, c.pitch } };
        if (c.chordPitch != 0)
            notes.push_back ({ 0, 0, 0, FLIP_QUARTER, c.chordPitch, true });
        TaskFixture::Build (score, 1, 1, notes);
        // Start from the other side so that the task has to change it.
        FlipNoteAt (score, 0).SetStemUp (! c.up);
        if (c.chordPitch == 0)
        {
            ASSERT_EQ (FlipNoteAt (score, 0).m_firstPart.m_sPos, TaskFixture::StaffPosOfPitch (c.pitch));
        }
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { RunFlip (score, CFlipTask::CMD_NORMALIZE); });
        EXPECT_EQ (FlipNoteAt (score, 0).StemIsUp(), c.up) << "pitch " << c.pitch << " chord " << c.chordPitch;
        EXPECT_EQ (score.GetUndoText(), "Undo Flip Direction");
        gScore = gMainScore = nullptr;
    }
}

// "Stem Up", "Stem Down" and "Direction" on a single note; a command that
// changes nothing still leaves the note as it was.
TEST_F (FlipTaskTest, ForcedAndToggledStems)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FLIP_QUARTER, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    RunFlip (score, CFlipTask::CMD_STEM_UP);
    EXPECT_TRUE (FlipNoteAt (score, 0).StemIsUp());
    RunFlip (score, CFlipTask::CMD_STEM_UP);
    EXPECT_TRUE (FlipNoteAt (score, 0).StemIsUp());
    TaskFixture::ExpectUndoRedoExact (score, [&] { RunFlip (score, CFlipTask::CMD_DIRECTION); });
    EXPECT_FALSE (FlipNoteAt (score, 0).StemIsUp());
    RunFlip (score, CFlipTask::CMD_DIRECTION);
    EXPECT_TRUE (FlipNoteAt (score, 0).StemIsUp());
    RunFlip (score, CFlipTask::CMD_STEM_DOWN);
    EXPECT_FALSE (FlipNoteAt (score, 0).StemIsUp());
    EXPECT_FALSE (FlipNoteAt (score, 0).m_flags & BAR_ITEM_MARKED) << "the walk's mark is gone";
}

// Flipping a beamed group's stems puts the beam on the other side of the
// heads, its ends mirrored around them.
TEST_F (FlipTaskTest, BeamedGroupMirrorsTheBeam)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FLIP_EIGHTH, 72 }, { 0, 0, 240, FLIP_EIGHTH, 72 } });
    if (FirstOfType (score, 0, BEAM_OBJ) == nullptr)
    {
        InitAutoBeam (&score, *score.GetTrkBar (0, 0), false, 0, false);
        AutoBeam (0, TItemSV {}, 0, 0x7fff);
    }
    auto* beam = reinterpret_cast<CBeam*> (FirstOfType (score, 0, BEAM_OBJ));
    ASSERT_NE (beam, nullptr);
    const bool up = FlipNoteAt (score, 0).StemIsUp();
    const int sPos = FlipNoteAt (score, 0).m_firstPart.m_sPos;
    const int start = beam->m_startSPos, end = beam->m_endSPos;
    EXPECT_EQ (start > sPos, up) << "the beam lies on the stem side";

    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 240);
    TaskFixture::ExpectUndoRedoExact (score, [&] { RunFlip (score, CFlipTask::CMD_DIRECTION); });

    EXPECT_NE (FlipNoteAt (score, 0).StemIsUp(), up);
    EXPECT_NE (FlipNoteAt (score, 240).StemIsUp(), up);
    beam = reinterpret_cast<CBeam*> (FirstOfType (score, 0, BEAM_OBJ));
    ASSERT_NE (beam, nullptr);
    EXPECT_EQ (beam->m_startSPos, 2 * sPos - start);
    EXPECT_EQ (beam->m_endSPos, 2 * sPos - end);
}

// On a part score the flip is filed in the main score's list through its
// shadow, which saved the main score's same track-bar; undo from the main
// score brings that track-bar back.
TEST_F (FlipTaskTest, PartScoreFilesTheFlipInTheMainScore)
{
    CScore main;
    CScore part;
    TaskFixture::Build (main, 1, 1, { { 0, 0, 0, FLIP_QUARTER, 72 } });
    TaskFixture::Build (part, 1, 1, { { 0, 0, 0, FLIP_QUARTER, 72 } });
    part.GetTrack (0)->m_uniqueId = main.GetTrack (0)->m_uniqueId;
    part.m_pParent = &main;
    TaskFixture::Select (part, 0, 0, 0);
    const bool up = FlipNoteAt (part, 0).StemIsUp();

    auto* task = new CFlipTask;
    task->CommandTask (&part, "Flip Direction", CFlipTask::CMD_DIRECTION, -1);
    part.DoTask (task);

    EXPECT_NE (FlipNoteAt (part, 0).StemIsUp(), up);
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    ASSERT_EQ (main.GetNumUndoTasks(), 1);
    EXPECT_EQ (main.GetUndoText(), "Undo Flip Direction");
    const CArray<CTrack>* saved = main.GetLastTask()->GetSavedTracks();
    ASSERT_NE (saved, nullptr);
    EXPECT_NE ((*saved)[0].m_trkBars[0].GetItems(), nullptr);
    gScore = gMainScore = nullptr;
}

// Forcing a voice's stems turns every note of that voice only, mirrors
// the beam over them, and answers whether a stem turned.
TEST_F (FlipTaskTest, SetVoiceStems)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FLIP_EIGHTH, 72 }, { 0, 0, 240, FLIP_EIGHTH, 72 },
                                       { 0, 0, 480, FLIP_QUARTER, 60, false, false, false, 1 } });
    if (FirstOfType (score, 0, BEAM_OBJ) == nullptr)
    {
        InitAutoBeam (&score, *score.GetTrkBar (0, 0), false, 0, false);
        AutoBeam (0, TItemSV {}, 0, 0x7fff);
    }
    auto* beam = reinterpret_cast<CBeam*> (FirstOfType (score, 0, BEAM_OBJ));
    ASSERT_NE (beam, nullptr);
    CRawNote* other = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480, 1));
    ASSERT_NE (other, nullptr);
    const bool otherUp = other->StemIsUp();
    const int sPos = FlipNoteAt (score, 0).m_firstPart.m_sPos;
    const int start = beam->m_startSPos, end = beam->m_endSPos;
    const bool up = ! FlipNoteAt (score, 0).StemIsUp();

    EXPECT_TRUE (CTrkBarStems (*score.GetTrkBar (0, 0)).SetVoiceStems (0, up));
    EXPECT_EQ (FlipNoteAt (score, 0).StemIsUp(), up);
    EXPECT_EQ (FlipNoteAt (score, 240).StemIsUp(), up);
    EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480, 1))->StemIsUp(), otherUp);
    beam = reinterpret_cast<CBeam*> (FirstOfType (score, 0, BEAM_OBJ));
    ASSERT_NE (beam, nullptr);
    EXPECT_EQ (beam->m_startSPos, 2 * sPos - start);
    EXPECT_EQ (beam->m_endSPos, 2 * sPos - end);

    EXPECT_FALSE (CTrkBarStems (*score.GetTrkBar (0, 0)).SetVoiceStems (0, up)) << "nothing left to turn";
    EXPECT_FALSE (CTrkBarStems (*score.GetTrkBar (0, 0)).SetVoiceStems (5, up)) << "a voice without notes";
}

namespace
{
    // A task that turns the stems of voice 1 of the first track-bar,
    // saving only that track-bar itself.
    class CVoiceStemsTask : public CScoreTask
    {
    public:
        void DoIt() override
        {
            if (! SaveTrkBar (0, 0))
                return;
            turned = CTrkBarStems (*m_pScore->GetTrkBar (0, 0)).SetVoiceStems (0, up);
        }
        bool up = true;
        bool turned = false;
    };
}

// Forcing a voice's stems respaces the bar's system: its bars take their
// natural widths again, and the caller's undo gives the old widths back.
TEST_F (FlipTaskTest, SetVoiceStemsRespacesTheSystem)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, FLIP_QUARTER, 72 }, { 0, 0, 480, FLIP_QUARTER, 74 },
                                       { 0, 1, 0, WHOLE_NOTE_INDEX, 72 } });
    ASSERT_EQ (score.GetBar (0)->m_lineIndex, score.GetBar (1)->m_lineIndex);
    for (const int bar : { 0, 1 })
        score.GetBar (bar)->m_userWidth = 3000;
    score.GetLine (score.GetBar (0)->m_lineIndex)->JustifyBars();
    auto* task = new CVoiceStemsTask;
    task->up = ! FlipNoteAt (score, 0).StemIsUp();

    TaskFixture::ExpectUndoRedoExact (score, [&] {
        task->BeginTask (&score, "Stems");
        score.DoTask (task);
    });

    for (const int bar : { 0, 1 })
        EXPECT_EQ (score.GetBar (bar)->m_userWidth, score.GetBar (bar)->m_bcWidth) << bar;
    EXPECT_NE (score.GetBar (1)->m_userWidth, 3000);
}

// "Direction" on a tie together with its start note flips the note's stem
// and the tie follows the note to the other side, instead of being
// flipped a second time by itself; a tie selected alone flips itself.
TEST_F (FlipTaskTest, TieWithItsNoteFollowsTheNote)
{
    for (const bool withNote : { true, false })
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FLIP_QUARTER, 72 }, { 0, 0, 480, FLIP_QUARTER, 72 } });
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::Select (score, 0, 0, 480);
        auto* tieTask = new CAddTieTask;
        tieTask->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
        score.DoTask (tieTask);
        CSelect::Of (score).DeselectItems();

        auto* tie = reinterpret_cast<CTieType*> (FirstOfType (score, 0, TIE_OBJ));
        ASSERT_NE (tie, nullptr);
        const bool above = tie->IsAbove();
        const bool up = FlipNoteAt (score, 0).StemIsUp();
        EXPECT_NE (above, up) << "a tie lies away from the stems";
        if (withNote)
            TaskFixture::Select (score, 0, 0, 0);
        CSelect::Of (score).AddItem (tie, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunFlip (score, CFlipTask::CMD_DIRECTION); });

        tie = reinterpret_cast<CTieType*> (FirstOfType (score, 0, TIE_OBJ));
        ASSERT_NE (tie, nullptr);
        EXPECT_EQ (FlipNoteAt (score, 0).StemIsUp(), withNote ? ! up : up) << withNote;
        EXPECT_EQ (tie->IsAbove(), ! above) << withNote;
        gScore = gMainScore = nullptr;
    }
}

// "Articulations" moves every mark of the selected notes to the other side
// and leaves their stems alone; a note not selected keeps its marks where
// they were. Run twice, the marks come back.
TEST_F (FlipTaskTest, ArticulationsChangeSides)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, FLIP_QUARTER, 72 }, { 0, 0, 480, FLIP_QUARTER, 74 } });
    for (const int clock : { 0, 480 })
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        auto* note = static_cast<CNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        for (const int code : { 16, 20 })
        {
            TNoteMark mark = TNoteMark::Make();
            mark.SetSymbol (code, 0);
            note = static_cast<CNote*> (note->ToggleMark (*trkBar.GetItems(), mark));
            ASSERT_NE (note, nullptr);
        }
    }
    TaskFixture::Select (score, 0, 0, 0);
    const bool stemUp = FlipNoteAt (score, 0).StemIsUp();
    const auto flips = [&] (int clock) {
        std::vector<bool> out;
        CRawNote& note = FlipNoteAt (score, clock);
        for (int m = 0; m < note.GetNumMarks(); ++m)
            out.push_back ((note.GetMark (m)->m_flags & TNoteMark::FLIP) != 0);
        return out;
    };
    ASSERT_EQ (flips (0), (std::vector<bool> { false, false }));

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunFlip (score, CFlipTask::CMD_ARTICULATIONS); });

    EXPECT_EQ (flips (0), (std::vector<bool> { true, true }));
    EXPECT_EQ (flips (480), (std::vector<bool> { false, false })) << "not selected";
    EXPECT_EQ (FlipNoteAt (score, 0).StemIsUp(), stemUp);
    RunFlip (score, CFlipTask::CMD_ARTICULATIONS);
    EXPECT_EQ (flips (0), (std::vector<bool> { false, false }));
}
