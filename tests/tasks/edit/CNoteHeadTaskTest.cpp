// "Set Note Head" on a laid-out score: head shapes, hidden heads, fret
// numbers, drum-map heads and the two slash notations, run through the
// command router and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CNoteHeadTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int HEAD_BOX = 13615;
    constexpr int RHYTHMIC_SLASH = 13616;
    constexpr int CHORD_SLASH = 13617;
    constexpr int HQ = QUARTER_NOTE_INDEX;

    CRawNote& HeadNote (CScore& score)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    }

    // A chord C E at clock 0 with only the head of `pitch` selected (0: both).
    void BuildChord (CScore& score, int selectedPitch)
    {
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HQ, 72 }, { 0, 0, 0, HQ, 76, true }, { 0, 0, 480, HQ, 74 } });
        TaskFixture::Select (score, 0, 0, 0);
        CRawNote& chord = HeadNote (score);
        for (int n = 0; n < chord.m_numParts; ++n)
            chord.GetPart (n)->SetSelected (selectedPitch == 0 || chord.GetPart (n)->m_pitch == selectedPitch);
    }

    // The head of a pitch in the chord.
    const THeadPart* HeadOfPitch (CScore& score, int pitch)
    {
        CRawNote& chord = HeadNote (score);
        for (int n = 0; n < chord.m_numParts; ++n)
            if (chord.GetPart (n)->m_pitch == pitch)
                return chord.GetPart (n);
        return nullptr;
    }

    void RunHeadCommand (int command, int index)
    {
        gToolState.m_code = index;
        DoCommand (gOpenScores, command, -1);
    }

    class NoteHeadTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// A shape or "Invisible Head" reaches only the selected head; the hidden
// head keeps the shape it had.
TEST_F (NoteHeadTaskTest, ShapesAndHiddenHeadsOnlyOnSelectedHeads)
{
    struct TCase
    {
        const char* name;
        int index;
        int topType;
        bool topHidden;
    };
    const TCase cases[] = {
        { "Triangle", 9, 9, false },
        { "Invisible Head", 1, 10, true },
        { "Standard Head", 0, 0, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        BuildChord (score, 76);
        CRawNote& chord = HeadNote (score);
        const int top = chord.GetPart (0)->m_pitch == 76 ? 0 : 1;
        chord.SetHeadType (10, top);
        for (int n = 0; n < chord.m_numParts; ++n)
            chord.GetPart (n)->SetSelected (n == top);
        const int lowTypeBefore = HeadOfPitch (score, 72)->GetHeadType();
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunHeadCommand (HEAD_BOX, c.index); });
        EXPECT_EQ (HeadOfPitch (score, 76)->GetHeadType(), c.topType);
        EXPECT_EQ (HeadOfPitch (score, 76)->IsHidden(), c.topHidden);
        EXPECT_EQ (HeadOfPitch (score, 72)->GetHeadType(), lowTypeBefore);
        EXPECT_FALSE (HeadOfPitch (score, 72)->IsHidden());
        EXPECT_FALSE (HeadNote (score).IsHidden());
        EXPECT_EQ (score.GetCurrentTask()->GetName(), "Set Note Head");
        gScore = gMainScore = nullptr;
    }
}

// On tablature, fret 3 on the string tuned to 40 with capo 2 sounds 45; a
// box index past fret 26 changes nothing.
TEST_F (NoteHeadTaskTest, FretNumbersSetThePitch)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HQ, 60 } });
    CTrack& track = *score.GetTrack (0);
    track.SetTrackType (CTrack::TYPE_TABLATURE, 11, 0, true);
    score.RecalcBars();
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    ASSERT_GE (track.GetLinePositions (lines), 6);
    track.SetTuning (5, 40);
    track.m_capo = 2;
    HeadNote (score).GetPart (0)->m_sPos = lines[5];
    TaskFixture::Select (score, 0, 0, 0);

    const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
    RunHeadCommand (HEAD_BOX, 60);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (score)), "");

    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunHeadCommand (HEAD_BOX, CNoteHeadTask::FIRST_FRET_INDEX + 3); });
    EXPECT_EQ (HeadNote (score).GetPart (0)->m_pitch, 45);
    EXPECT_EQ (HeadNote (score).GetPart (0)->GetHeadType(), 35);
}

// On a drum track a shape takes the pitch of the drum-map entry with that
// shape at the head's position; without such an entry only the head changes.
TEST_F (NoteHeadTaskTest, DrumShapesTakeTheMapsPitch)
{
    for (const bool mapped : { true, false })
    {
        SCOPED_TRACE (mapped ? "mapped" : "not mapped");
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HQ, 72 } });
        CTrack& track = *score.GetTrack (0);
        track.m_trackType = CTrack::TYPE_DRUM;
        const int sPos = HeadNote (score).GetPart (0)->m_sPos;
        track.SetDrumPart (3, { 50, 4, static_cast<std::int16_t> (sPos), 0, 0 });
        track.SetDrumPart (7, { 81, 9, static_cast<std::int16_t> (mapped ? sPos : sPos + 3), 0, 0 });
        track.SetDrumPart (9, { 82, 9, static_cast<std::int16_t> (mapped ? sPos : sPos + 3), 0, 0 });
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunHeadCommand (HEAD_BOX, 9); });
        EXPECT_EQ (HeadNote (score).GetPart (0)->GetHeadType(), 9);
        EXPECT_EQ (HeadNote (score).GetPart (0)->m_pitch, mapped ? 81 : 72);
        gScore = gMainScore = nullptr;
    }
}

// The slash commands change only the first head; the rhythmic slash turns
// the stem down, except on a drum track; the chord slash hides the stem.
TEST_F (NoteHeadTaskTest, SlashNotationsOnTheFirstHead)
{
    struct TCase
    {
        const char* name;
        int command;
        bool drums;
        int firstType;
        bool stemUp;
        bool hideStem;
    };
    const TCase cases[] = {
        { "rhythmic", RHYTHMIC_SLASH, false, 2, false, false },
        { "rhythmic on drums", RHYTHMIC_SLASH, true, 2, true, false },
        { "chord slash", CHORD_SLASH, false, 3, true, true },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        BuildChord (score, 0);
        if (c.drums)
            score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
        HeadNote (score).SetStemUp (true);
        const int firstPitch = HeadNote (score).GetPart (0)->m_pitch;
        const int otherPitch = firstPitch == 72 ? 76 : 72;
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunHeadCommand (c.command, -1); });
        CRawNote& note = HeadNote (score);
        EXPECT_EQ (HeadOfPitch (score, firstPitch)->GetHeadType(), c.firstType);
        EXPECT_EQ (HeadOfPitch (score, otherPitch)->GetHeadType(), 0);
        EXPECT_TRUE (note.HasFlag (CRawHead::RHYTHMIC));
        EXPECT_EQ (note.StemIsUp(), c.stemUp);
        EXPECT_EQ (note.HasNoteFlag (CRawNote::HIDE_STEM), c.hideStem);
        gScore = gMainScore = nullptr;
    }
}
