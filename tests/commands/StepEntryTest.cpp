// Step entry on a laid-out score: durations of the step settings, the step
// cursor, and notes, chords and rests entered at the cursor, each checked
// through undo and redo byte for byte.

#include "commands/StepEntry.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    class StepEntryTest : public TaskFixture::TTaskTest
    {
    };

    // Puts the cursor of the score at a measure and clock of track 0, voice 0.
    void PlaceCursor (CScore& score, int bar, int clock)
    {
        score.SetCurPosition (0, 0, bar, -1);
        TScoreContext& ctx = score.GetContext();
        ctx.m_voice = 0;
        ctx.m_clock = clock;
        ctx.m_hPos = score.GetBar (bar)->ClockToPos (clock, true);
    }

    // The step settings of the note tools.
    void SetStep (int value, int dots = 0, int top = 0, int bottom = 0)
    {
        gToolState.m_noteCell = value;
        gToolState.m_dots = dots;
        gToolState.m_tupletNum = top;
        gToolState.m_tupletIn = bottom;
    }

    // A chord of pitches on staff 0.
    TStepChord ChordOf (std::initializer_list<int> pitches)
    {
        TStepChord chord;
        for (const int pitch : pitches)
            chord.Add (pitch, 90, 0);
        return chord;
    }

    // The live notes and rests of voice 0 of a track-bar as
    // "N<clock>:<value>" / "R<clock>:<value>", with "~" for a tie onwards.
    std::string StepRhythm (CScore& score, int bar)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
        {
            if (! item->IsNoteOrRest() || item->GetVoice() != 0)
                continue;
            const auto& head = static_cast<const CRawHead&> (*item);
            if (text.tellp() > 0)
                text << ' ';
            text << (item->IsNote() ? "N" : "R") << item->m_clock << ':' << head.GetValueIndex();
            if (item->IsNote() && (static_cast<const CRawNote&> (*item).GetPart (0)->m_links & THeadPart::TIE_OUT) != 0)
                text << '~';
        }
        return text.str();
    }

    // The slot of the last member of the live tuplet of a track-bar of
    // track 0; -1 without one.
    int TupletEndSlot (CScore& score, int bar)
    {
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == TUPLET_OBJ)
                return item->GetRecordInt16 (TieTypeField::END_SLOT);
        return -1;
    }

    // The live items of a type in a track-bar of track 0.
    int CountOfType (CScore& score, int bar, TItemType type)
    {
        int count = 0;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            count += item->m_type == type ? 1 : 0;
        return count;
    }
}

// Durations of the step settings: base values, dots, tuplets and the
// sounding part; a negative note value is brought into 0-8.
TEST_F (StepEntryTest, DurationsOfTheStepSettings)
{
    struct TCase { int value; int dots; int top; int bottom; int clocks; };
    const TCase cases[] = {
        { QUARTER_NOTE_INDEX, 0, 0, 0, 480 },
        { EIGHTH_NOTE_INDEX, 1, 0, 0, 360 },
        { WHOLE_NOTE_INDEX, 3, 0, 0, 3600 },
        { QUARTER_NOTE_INDEX, 0, 3, 2, 320 },
        { 0, 0, 0, 0, 3840 },
        { 8, 1, 0, 0, 22 },         // 15 + 7.5, truncated
        { -6, 0, 0, 0, 480 },       // -6 is the quarter
        { 12, 0, 0, 0, 480 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ (StepDuration (c.value, c.dots, c.top, c.bottom), c.clocks) << c.value << " dots " << c.dots;
    EXPECT_EQ (NormaliseNoteValue (-1), 8);
    EXPECT_EQ (SoundingLength (480, 90), 432);
    EXPECT_EQ (SoundingLength (480, 100), 480);
    SetStep (-6);
    EXPECT_EQ (CurrentStepDuration(), 480);
}

// The cursor crosses bar lines by the step and stops at both ends of the score.
TEST_F (StepEntryTest, CursorStepsAcrossBarLines)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    SetStep (QUARTER_NOTE_INDEX);
    struct TCase { int bar; int clock; bool forward; int toBar; int toClock; };
    const TCase cases[] = {
        { 0, 0, true, 0, 480 },
        { 0, 1680, true, 1, 240 },
        { 1, 240, false, 0, 1680 },
        { 1, 1800, true, 1, 1920 },     // past the end of the last measure
        { 0, 0, false, 0, 0 },          // before the first
        { 0, 240, false, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        PlaceCursor (score, c.bar, c.clock);
        StepCursor (c.forward);
        EXPECT_EQ (score.GetContext().m_measure, c.toBar) << c.bar << ":" << c.clock;
        EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), c.toClock) << c.bar << ":" << c.clock;
    }
}

// A half note at the last beat of a measure is split into tied notes over
// the bar line, and the cursor lands after its end in the next measure.
TEST_F (StepEntryTest, LongNoteSplitsOverTheBarLine)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    PlaceCursor (score, 0, 1440);
    SetStep (HALF_NOTE_INDEX);
    TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ 72 }), true, true)); });
    EXPECT_EQ (StepRhythm (score, 0), "R0:2 R960:3 N1440:3~");
    EXPECT_EQ (StepRhythm (score, 1).substr (0, 6), "N0:3 R");
    EXPECT_EQ (score.GetContext().m_measure, 1);
    EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), 480);
    EXPECT_EQ (score.GetLastTask()->GetName(), "Insert Note");
}

// Entering up to the end of the last measure appends a measure, and the
// cursor moves into it; undo takes the measure away again.
TEST_F (StepEntryTest, EnteringAtTheEndAppendsAMeasure)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    PlaceCursor (score, 0, 1440);
    SetStep (QUARTER_NOTE_INDEX);
    TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ 67 }), true, true)); });
    EXPECT_EQ (score.GetNumBars(), 2);
    EXPECT_EQ (score.GetContext().m_measure, 1);
    EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), 0);
    EXPECT_EQ (StepRhythm (score, 0), "R0:2 R960:3 N1440:3");
}

// A chord whose pitches are all in the note at the cursor adds no head; with
// "LeaveHilighted" those heads become selected.
TEST_F (StepEntryTest, ChordAlreadyAtTheCursorSelectsItsHeads)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 64, true } });
    gPrefs.m_leaveHilighted = true;
    PlaceCursor (score, 0, 0);
    SetStep (QUARTER_NOTE_INDEX);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] {
        ASSERT_TRUE (InsertAtCursor (ChordOf ({ 60, 64 }), true, false));
        auto& note = static_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0));
        ASSERT_EQ (note.m_numParts, 2);
        EXPECT_TRUE (note.GetPart (0)->IsSelected());
        EXPECT_TRUE (note.GetPart (1)->IsSelected());
        EXPECT_EQ (CSelect::Of (score).m_numSelected, 1);
    });
    EXPECT_EQ (static_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0)).m_numParts, 2);
}

// A chord with a new pitch joins the note at the cursor (insert-new off);
// a rest there is replaced by a new note.
TEST_F (StepEntryTest, ChordEntryJoinsTheNoteOrReplacesTheRest)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
    SetStep (QUARTER_NOTE_INDEX);
    PlaceCursor (score, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ 60, 67 }), true, false)); });
    EXPECT_EQ (static_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 0)).m_numParts, 2);

    PlaceCursor (score, 0, 480);
    TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ 65 }), true, false)); });
    EXPECT_EQ (StepRhythm (score, 0), "N0:3 N480:3 R960:2");
}

// Eighths entered with the setting 3:2 from a beat: the second makes a
// tuplet of two, the third one of three in its place, the fourth on the
// next beat none; sixteenths are never joined.
TEST_F (StepEntryTest, TupletEighthsAreJoinedAsTheyAreEntered)
{
    struct TCase { int value; int tupletsAfter[4]; };
    const TCase cases[] = {
        { EIGHTH_NOTE_INDEX, { 0, 1, 1, 1 } },
        { SIXTEENTH_NOTE_INDEX, { 0, 0, 0, 0 } },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, {});
        gPrefs.m_beam = false;
        SetStep (c.value, 0, 3, 2);
        PlaceCursor (score, 0, 0);
        for (int k = 0; k < 4; ++k)
        {
            TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ 60 + 2 * k }), true, true)); });
            EXPECT_EQ (CountOfType (score, 0, TUPLET_OBJ), c.tupletsAfter[k]) << "value " << c.value << " note " << k;
            // The tuplet reaches the note entered last within the beat.
            if (c.tupletsAfter[k] != 0 && k < 3)
            {
                EXPECT_EQ (TupletEndSlot (score, 0), TaskFixture::HeadAt (score, 0, 0, 160 * k)->m_slot) << "note " << k;
            }
        }
    }
}

// An armed articulation goes onto a note that replaced a rest, never onto
// a note that only took more heads.
TEST_F (StepEntryTest, ArmedMarkGoesOnNewNotesOnly)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
    SetStep (QUARTER_NOTE_INDEX);
    gToolState.m_bStepArticulation = 1;
    gToolState.m_stepArticulation = 17;
    struct TCase { int clock; int pitch; int marks; };
    const TCase cases[] = { { 480, 62, 1 }, { 0, 64, 0 } };     // the rest at 480, the note at 0
    for (const TCase& c : cases)
    {
        PlaceCursor (score, 0, c.clock);
        TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (ChordOf ({ c.pitch }), true, false)); });
        const auto& note = static_cast<CRawHead&> (*TaskFixture::HeadAt (score, 0, 0, c.clock));
        EXPECT_TRUE (note.IsNote()) << c.clock;
        EXPECT_EQ (note.GetNumMarks(), c.marks) << c.clock;
        if (c.marks > 0)
        {
            EXPECT_EQ (note.GetMark (0)->m_code, 17);
        }
    }
}

// A rest enters at the cursor as "Insert Rest" and the cursor moves on.
TEST_F (StepEntryTest, RestEntryMovesTheCursor)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 62 } });
    SetStep (QUARTER_NOTE_INDEX);
    PlaceCursor (score, 0, 480);
    TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (InsertAtCursor (TStepChord {}, false, true)); });
    EXPECT_EQ (score.GetLastTask()->GetName(), "Insert Rest");
    EXPECT_EQ (StepRhythm (score, 0).substr (0, 12), "N0:3 R480:3 ");
    EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), 960);
    // The rest and advance preferences are off only while the rest goes in.
    EXPECT_TRUE (gPrefs.m_rests);
    EXPECT_TRUE (gPrefs.m_advanceCursor);
}

// The note lane enters the typed pitch at the step before the cursor,
// sounding "StepDurationPct" of its value; the typed pitch is named in the
// key at the cursor.
TEST_F (StepEntryTest, LaneEntryAndPitchNames)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    SetStep (QUARTER_NOTE_INDEX);
    gToolState.m_stepPitch = 65;
    PlaceCursor (score, 0, 600);
    EXPECT_TRUE (InsertFromLane (-1, nullptr));
    CBarItem* entered = TaskFixture::HeadAt (score, 0, 0, 480);
    ASSERT_NE (entered, nullptr);
    ASSERT_TRUE (entered->IsNote());
    EXPECT_EQ (static_cast<CRawNote&> (*entered).GetPart (0)->m_pitch, 65);
    EXPECT_EQ (static_cast<CRawNote&> (*entered).GetPart (0)->m_clocks, 432);

    struct TCase { int pitch; const char* name; };
    for (const TCase& c : { TCase { 60, "C4" }, TCase { 72, "C5" }, TCase { 59, "B3" } })
        EXPECT_EQ (GetPitchNameAtCursor (c.pitch), c.name) << c.pitch;
}

// Without a score nothing is entered and no name is given.
TEST_F (StepEntryTest, NothingWithoutAScore)
{
    EXPECT_FALSE (InsertAtCursor (ChordOf ({ 60 }), true, true));
    StepCursor (true);
    EXPECT_TRUE (GetPitchNameAtCursor (60).isEmpty());
}
