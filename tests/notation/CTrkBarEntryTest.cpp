#include "model/items/EntryFixture.h"

#include "items/CTuplet.h"

#include "app/CAlert.h"
#include "model/items/CTrack.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarServices.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/CBeatChart.h"
#include "notation/CRawNote.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"

using EntryFixture::NoteAt;
using EntryFixture::RestAt;
using EntryFixture::THeadInfo;

namespace
{
    class TrkBarEntryTest : public EntryFixture::Test
    {
    protected:
        void SetUp() override
        {
            EntryFixture::Test::SetUp();
            CAlert::StartRecording();
        }

        CBar& Bar() { return *m_score.GetBar (0); }

        bool InsertNote (TScoreContext& ctx) { return CTrkBarEntry (TrkBar (0, 0)).InsertNote (&ctx, true); }

        // The live notes of a voice.
        std::vector<CRawNote*> Notes (int voice)
        {
            std::vector<CRawNote*> notes;
            CBarItem* item = nullptr;
            while (TrkBar (0, 0).GetNextNote (item, TItemSV { 0, voice }))
                notes.push_back (static_cast<CRawNote*> (item));
            return notes;
        }

        // The clock the hit test gives a slot of a voice.
        int ClockAtSlot (int voice, int slot) { return CTrkBarServices (TrkBar (0, 0)).GetVoiceClockAtSlot ({ 0, voice }, slot); }
    };
}

// The note-entry road through an empty 4/4 measure: the chart of four beats,
// a quarter at slot 0 filled up with rests, a second quarter there joining
// it as a chord, a half note at slot 900 of the empty second voice landing
// on the second half with a half rest before it, and a triplet note onto
// the plain chord refused with the alert sound and nothing changed.
TEST_F (TrkBarEntryTest, EntryScenarioInAnEmptyMeasure)
{
    ASSERT_TRUE (Bar().BuildBeatChart());
    const CBeatChart* chart = Bar().GetBeatChart();
    ASSERT_EQ (chart->GetNumPulses(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (chart->GetPulse (i).clock, 480 * i);

    TScoreContext quarter = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (quarter));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));
    EXPECT_EQ (quarter.m_clock, 480.0);   // the insertion point moved on
    EXPECT_TRUE (Notes (0)[0]->IsMarked());   // the caller finds the new note by its mark
    EXPECT_EQ (quarter.m_voice, 0);

    TScoreContext second = Request (3, Notes (0)[0]->m_slot, 0, 0, 2);
    ASSERT_TRUE (InsertNote (second));
    ASSERT_EQ (Notes (0).size(), 1u);
    EXPECT_EQ (Notes (0)[0]->m_numParts, 2);
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));

    TScoreContext half = Request (2, 900, ClockAtSlot (1, 900), 1);
    ASSERT_TRUE (InsertNote (half));
    EXPECT_EQ (Heads (1), (std::vector<THeadInfo> { RestAt (0, 2), NoteAt (960, 2) }));

    TScoreContext triplet = Request (4, Notes (0)[0]->m_slot, 0, 0, 4);
    triplet.m_tupletTop = 3;
    triplet.m_tupletBot = 2;
    gToolState.m_accidental = 1;
    EXPECT_FALSE (InsertNote (triplet));
    EXPECT_EQ (CAlert::GetRecordedSounds(), 1);
    EXPECT_FALSE (gToolState.HasPendingAccidental());
    EXPECT_EQ (Notes (0)[0]->m_numParts, 2);
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));
}

// Where a note goes in an empty voice: a whole note at clock 0, a half note
// no later than the bar's second half, shorter values where they were asked.
TEST_F (TrkBarEntryTest, PlacementInAnEmptyVoice)
{
    const struct { int value; int clock; int expected; } cases[] = {
        { 1, 960, 0 }, { 2, 1440, 960 }, { 2, 480, 480 }, { 3, 1440, 1440 },
    };
    for (const auto& c : cases)
    {
        Fill (TrkBar (0, 0), {});
        TScoreContext ctx = Request (c.value, 512, c.clock);
        ASSERT_TRUE (InsertNote (ctx)) << c.value;
        ASSERT_EQ (Notes (0).size(), 1u);
        EXPECT_EQ (Notes (0)[0]->m_clock, c.expected) << c.value << " at " << c.clock;
    }
}

// A note that replaces a rest takes its clock; one whose time is taken by
// another value goes to the next free voice with automatic voices and
// chords of one value.
TEST_F (TrkBarEntryTest, ChordsOfOneValueAndAutomaticVoices)
{
    TScoreContext quarter = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (quarter));

    gPrefs.m_bChordSameValue = true;
    gPrefs.m_bAutoVoice = true;
    TScoreContext eighth = Request (4, Notes (0)[0]->m_slot, 0, 0, 3);
    ASSERT_TRUE (InsertNote (eighth));
    EXPECT_EQ (Notes (0).size(), 1u);
    EXPECT_EQ (Notes (0)[0]->m_numParts, 1);
    ASSERT_EQ (Notes (1).size(), 1u);
    EXPECT_EQ (Notes (1)[0]->GetValueIndex(), 4);
    EXPECT_EQ (eighth.m_voice, 0);   // the request's voice is given back

    // Without automatic voices the eighth replaces the quarter.
    gPrefs.m_bAutoVoice = false;
    Fill (TrkBar (0, 0), {});
    TScoreContext first = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (first));
    TScoreContext replace = Request (4, Notes (0)[0]->m_slot, 0, 0, 3);
    ASSERT_TRUE (InsertNote (replace));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 4), RestAt (240, 4), RestAt (480, 3), RestAt (960, 2) }));
}

// A note placed on a rest takes the rest's place.
TEST_F (TrkBarEntryTest, NoteOnARest)
{
    TScoreContext quarter = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (quarter));
    CBarItem* rest = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).GetNextItemOfType (rest, REST_OBJ, { 0, 0 }));
    ASSERT_EQ (rest->m_clock, 480);
    TScoreContext onRest = Request (3, rest->m_slot, 480, 0, 1);
    ASSERT_TRUE (InsertNote (onRest));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 3), NoteAt (480, 3), RestAt (960, 2) }));
}

// Grace notes: a whole grace note becomes a half, at the grace size; Ctrl
// enters into voice 1 and gives the voice back.
TEST_F (TrkBarEntryTest, GraceNotesAndTheCtrlVoice)
{
    TScoreContext grace = Request (1, 0, 0);
    grace.m_grace = 1;
    ASSERT_TRUE (InsertNote (grace));
    ASSERT_EQ (Notes (0).size(), 1u);
    EXPECT_TRUE (Notes (0)[0]->HasFlag (CRawHead::GRACE));
    EXPECT_EQ (Notes (0)[0]->GetValueIndex(), 2);
    EXPECT_EQ (Notes (0)[0]->m_scalePct, gEngraver.gracePct);

    Fill (TrkBar (0, 0), {});
    gCtrlDown = true;
    TScoreContext ctrl = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (ctrl));
    gCtrlDown = false;
    EXPECT_TRUE (Notes (0).empty());
    EXPECT_EQ (Notes (1).size(), 1u);
    EXPECT_EQ (ctrl.m_voice, 0);
}

// On a drum track the drum map's first sixteen entries decide the voice of
// a pending drum request; later entries do not.
TEST_F (TrkBarEntryTest, DrumMapDecidesTheVoice)
{
    CTrack& track = *m_score.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    for (TDrumPart& part : track.m_drumMap)
        part = TDrumPart { 0, 0, 99, 0, 0 };
    track.m_drumMap[3] = TDrumPart { 38, 0, 4, 2, 9 };
    track.m_drumMap[20] = TDrumPart { 42, 0, 6, 3, 9 };

    TScoreContext snare = Request (3, 0, 0, 0, 4);
    snare.m_drumVoicePending = 1;
    ASSERT_TRUE (InsertNote (snare));
    EXPECT_EQ (Notes (2).size(), 1u);

    TScoreContext hat = Request (3, 0, 0, 0, 6);
    hat.m_drumVoicePending = 1;
    ASSERT_TRUE (InsertNote (hat));
    EXPECT_EQ (Notes (0).size(), 1u);
}

// The search tolerance: notes from the zoom (100 % → 7, half of it, 3 view
// units, in slots over this measure's note area, whatever measure was drawn
// last), grace notes a quarter of it, rests from the music-font size.
TEST_F (TrkBarEntryTest, Tolerances)
{
    CTrkBarEntry entry (TrkBar (0, 0));
    const int w = Bar().GetNotesSpan();
    ASSERT_GT (w, 0);
    gChainView.bars.assign (1, TChainBar { 0, 4 * w });
    EXPECT_EQ (entry.GetTolerance (false, false), (w / 2 - 1 + 3 * 1024) / w);
    EXPECT_EQ (entry.GetTolerance (false, true), (w / 2 - 1 + 3 * 1024) / w / 4);
    EXPECT_GE (entry.GetTolerance (true, false), 1);
}

// The head drawn over a slot: a head reaches from its slot 1.18 staff
// spaces to the right, a grace head only for grace requests; slots left of
// a head or past its right edge find none.
TEST_F (TrkBarEntryTest, HeadUnderASlot)
{
    TScoreContext quarter = Request (3, 0, 480);
    ASSERT_TRUE (InsertNote (quarter));
    ASSERT_EQ (Notes (0).size(), 1u);
    const int slot = Notes (0)[0]->m_slot;
    const int w = Bar().GetNotesSpan();
    const float space = TrkBar (0, 0).GetStaff()->GetSpaceSize (0);
    const int reach = (static_cast<int> (space * 1.18f) * 1024 + w / 2 - 1) / w;
    ASSERT_GT (reach, 1);

    CTrkBarEntry entry (TrkBar (0, 0));
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 0 }, slot, false), Notes (0)[0]);
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 0 }, slot + reach, false), Notes (0)[0]);
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 0 }, slot + reach + 1, false), nullptr);
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 0 }, slot - 1, false), nullptr);
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 0 }, slot, true), nullptr) << "not a grace head";
    EXPECT_EQ (entry.FindHeadUnderSlot ({ 0, 1 }, slot, false), nullptr) << "another voice";
}

// Rests: into an empty voice (the rest of the bar is filled after it), and
// onto a note, which the rest replaces.
TEST_F (TrkBarEntryTest, InsertRest)
{
    TScoreContext rest = Request (12, 0, 0);
    ASSERT_TRUE (CTrkBarEntry (TrkBar (0, 0)).InsertRest (&rest, true));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { RestAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));
    EXPECT_EQ (rest.m_clock, 480.0);

    Fill (TrkBar (0, 0), {});
    TScoreContext note = Request (3, 0, 0);
    ASSERT_TRUE (InsertNote (note));
    TScoreContext onNote = Request (12, Notes (0)[0]->m_slot, 0);
    ASSERT_TRUE (CTrkBarEntry (TrkBar (0, 0)).InsertRest (&onNote, true));
    EXPECT_TRUE (Notes (0).empty());
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { RestAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));
}

// A triplet note into an empty voice makes a tuplet over its group, and
// the voice is filled with triplet rests up to the group's end.
TEST_F (TrkBarEntryTest, TripletNoteMakesItsTuplet)
{
    TScoreContext triplet = Request (4, 0, 0);
    triplet.m_tupletTop = 3;
    triplet.m_tupletBot = 2;
    gToolState.m_tupletNum = 3;
    gToolState.m_tupletIn = 2;
    ASSERT_TRUE (InsertNote (triplet));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 4, 0, 3, 2), RestAt (160, 4, 0, 3, 2), RestAt (320, 4, 0, 3, 2),
                                                    RestAt (480, 3), RestAt (960, 2) }));
    CBarItem* tuplet = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).GetNextItemOfType (tuplet, TUPLET_OBJ, { 0, 0 }));
    EXPECT_EQ (tuplet->m_clock, 0);
    // The numbers stand in the tuplet's own fields; its spanner block (bytes
    // 20 and 21: staves and pitch) holds none of them.
    const CTuplet& made = *static_cast<const CTuplet*> (tuplet);
    EXPECT_EQ (made.m_length, CTuplet::RECORD_LENGTH);
    EXPECT_EQ (made.m_tupletTop, 3);
    EXPECT_EQ (made.m_tupletBot, 2);
    EXPECT_EQ (GetTupletTop (made), 3);
    EXPECT_EQ (GetTupletBot (made), 2);
    EXPECT_EQ (made.GetRecordByte (20) & ~CTieType::ABOVE, 0);
    EXPECT_EQ (made.GetRecordByte (21), 0);
    EXPECT_TRUE (made.HasFlag (CTuplet::HAS_BRACKET));
}

// A second grace note entered at the very start of the bar sits ten slots
// left of the first.
TEST_F (TrkBarEntryTest, SecondGraceNoteAtTheStart)
{
    for (int i = 0; i < 2; ++i)
    {
        TScoreContext grace = Request (4, 0, 0, 0, i);
        grace.m_grace = 1;
        grace.m_clickPos = 100;   // off the staff: no occupant is looked for
        ASSERT_TRUE (InsertNote (grace));
    }
    const auto notes = Notes (0);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0]->m_slot, -10);
    EXPECT_EQ (notes[1]->m_slot, 0);
}

// A note with marks that a shorter note replaces becomes a rest without
// marks: the rest does not read the note's head bytes as marks.
TEST_F (TrkBarEntryTest, ReplacedNoteLeavesARestWithoutMarks)
{
    RawItems::TBytes note = RawItems::Note (0, 0, 3);
    note[RhythmField::VALUE] = static_cast<std::uint8_t> (note[RhythmField::VALUE] | (2 << CRawHead::MARKS_SHIFT));
    Fill (TrkBar (0, 0), { note });
    CBarItem* first = CTrkBarEntry (TrkBar (0, 0)).NotesToRests (RawItems::Records (*TrkBar (0, 0).GetItems())[0], 480);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->m_type, REST_OBJ);
    EXPECT_EQ (static_cast<CRawHead*> (first)->GetNumMarks(), 0);
    EXPECT_EQ (static_cast<CRawHead*> (first)->GetValueIndex(), 3);
}
