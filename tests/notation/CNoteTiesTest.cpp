#include "model/items/TrkBarFixture.h"

#include "items/CTie.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/RepaintLinks.h"
#include "notation/CNote.h"

using TrkBarFixture::Note;

namespace
{
    // A tie of a head at a position and pitch from a slot to an end slot.
    RawItems::TBytes Tie (int slot, int endSlot, int sPos, int pitch, int voice = 0)
    {
        return RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, slot, 0, endSlot, sPos, sPos, pitch, 0, voice);
    }

    CNote& AsNote (CBarItem* item) { return *static_cast<CNote*> (item); }
    CTie& AsTie (CBarItem* item) { return *static_cast<CTie*> (item); }

    class NoteTiesTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 3);
        }

        // A quarter on the middle line tied to a quarter at slot 512; the
        // first note's stem as asked, the second head displaced as asked.
        std::vector<CBarItem*> TiedPair (bool stemUp, int endHOffset)
        {
            auto items = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), Tie (0, 512, 0, 60),
                                                Note (960, 512, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }) });
            AsNote (items[0]).SetStemUp (stemUp);
            AsNote (items[2]).GetPart (0)->SetHOffset (endHOffset);
            TrkBar (0, 1).m_voiceUsed[0] = 1;
            TrkBar (0, 1).LinkChain();
            return items;
        }
    };
}

// The side of a tie: the upper voice above and the lower below when voices
// share the staff; one voice by the track's setting or against the stem,
// except that a stem-up note tied to a head right of the stem bows above.
TEST_F (NoteTiesTest, TieDirection)
{
    struct TCase
    {
        const char* name;
        bool stemUp;
        int voiceStemDir;
        int endHOffset;
        bool above;
    };
    const TCase cases[] = {
        { "stem up, automatic", true, 0, 0, false },
        { "stem down, automatic", false, 0, 0, true },
        { "track says up", false, 1, 0, false },
        { "track says down", true, 2, 0, true },
        { "stem up, next head right of the stem", true, 0, 1, true },
        { "stem up, next head left of the stem", true, 0, -1, false },
        { "stem down, next head right of the stem", false, 1, 1, false },
    };
    for (const auto& c : cases)
    {
        auto items = TiedPair (c.stemUp, c.endHOffset);
        gFoundTrkBar = nullptr;
        EXPECT_EQ (AsNote (items[0]).GetTieDir (0, c.voiceStemDir), c.above) << c.name;
        EXPECT_EQ (gFoundTrkBar, nullptr) << c.name;   // the look at the next note leaves no trace
    }

    // Two voices on the staff: voice 0 lies higher.
    auto items = Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 4, 72 } }), Note (0, 0, 3, 1, { { -4, 55 } }) });
    TrkBar (0, 2).m_voiceUsed[0] = TrkBar (0, 2).m_voiceUsed[1] = 1;
    TrkBar (0, 2).LinkChain();
    const struct { int item; bool stemUp; bool above; } voices[] = {
        { 0, true, true }, { 0, false, true }, { 1, true, false }, { 1, false, false },
    };
    for (const auto& v : voices)
    {
        AsNote (items[static_cast<std::size_t> (v.item)]).SetStemUp (v.stemUp);
        EXPECT_EQ (AsNote (items[static_cast<std::size_t> (v.item)]).GetTieDir (v.item == 0 ? 4 : -4, 0), v.above) << v.item;
    }
}

// Placing the tie of a single quarter: height and side from GetTieDir,
// offsets clear of the heads, closer on the stem's side, and out past a
// head displaced right at the far end.
TEST_F (NoteTiesTest, AlignTiesOfASingleNote)
{
    const struct { bool stemUp; int endHOffset; int height; int v; int startH; int endH; } cases[] = {
        { false, 0, 75, -50, -36, 36 },
        { true, 0, -75, 60, -36, 36 },
        { true, 1, 75, -48, 12, 100 },
    };
    for (const auto& c : cases)
    {
        auto items = TiedPair (c.stemUp, c.endHOffset);
        AsNote (items[0]).AlignTies (-1, true);
        const CTie& tie = AsTie (items[1]);
        EXPECT_EQ (tie.m_height, c.height) << c.stemUp << c.endHOffset;
        EXPECT_EQ (tie.IsAbove(), c.height > 0);
        EXPECT_EQ ((tie.m_spanFlags & CTieType::ABOVE) != 0, c.height > 0);
        EXPECT_EQ (tie.m_startVOffset, c.v);
        EXPECT_EQ (tie.m_endVOffset, c.v);
        EXPECT_EQ (tie.m_startHOffset, c.startH);
        EXPECT_EQ (tie.m_endHOffset, c.endH);
    }

    // Without setting the direction only selected ties are placed.
    auto items = TiedPair (true, 0);
    AsTie (items[1]).m_startHOffset = 999;
    AsNote (items[0]).AlignTies (-1, false);
    EXPECT_EQ (AsTie (items[1]).m_startHOffset, 999);
    AsTie (items[1]).SetSelected (true);
    AsNote (items[0]).AlignTies (-1, false);
    EXPECT_EQ (AsTie (items[1]).m_height, 100);   // its side and height stay: above, on the stem's side
    EXPECT_EQ (AsTie (items[1]).m_startHOffset, 12);
    EXPECT_EQ (AsTie (items[1]).m_startVOffset, -48);
}

// A dotted chord's ties start right of the dots; a whole note's further out.
TEST_F (NoteTiesTest, AlignTiesOfChords)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { -2, 57, 0, THeadPart::TIE_OUT }, { 2, 64, 0, THeadPart::TIE_OUT } }),
                                        Tie (0, 512, -2, 57), Tie (0, 512, 2, 64) });
    AsNote (items[0]).SetNumDots (1);
    AsNote (items[0]).SetStemUp (true);   // heads in rising order
    TrkBar (0, 1).LinkChain();
    AsNote (items[0]).AlignTies (-1, true);
    EXPECT_EQ (AsTie (items[1]).m_startHOffset, 75);
    EXPECT_EQ (AsTie (items[2]).m_startHOffset, 75);
    EXPECT_LT (AsTie (items[1]).m_height, 0);   // the lower head below
    EXPECT_GT (AsTie (items[2]).m_height, 0);
    EXPECT_EQ (AsTie (items[1]).m_startVOffset, 0);

    AsNote (items[0]).SetNumDots (0);
    AsNote (items[0]).SetValueIndex (1);
    AsNote (items[0]).AlignTies (-1, true);
    EXPECT_EQ (AsTie (items[1]).m_startHOffset, 25);
    EXPECT_EQ (AsTie (items[1]).m_height, -96);
}

// Relinking sets tie-out on the head of each tie's position and pitch and
// clears it where no tie starts.
TEST_F (NoteTiesTest, RelinkTies)
{
    auto items = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT }, { 2, 64 }, { 2, 65 } }), Tie (0, 512, 2, 65),
                                        Tie (0, 512, 2, 66) });
    TrkBar (0, 1).LinkChain();
    CNote& note = AsNote (items[0]);
    note.RelinkTies();
    EXPECT_EQ (note.GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
    EXPECT_EQ (note.GetPart (1)->m_links & THeadPart::TIE_OUT, 0);
    EXPECT_NE (note.GetPart (2)->m_links & THeadPart::TIE_OUT, 0);
}

// Edits carry the ties: a note moving to a slot takes the ends of its ties
// along, a moved head its tie's pitch and positions, a deleted head its ties.
TEST_F (NoteTiesTest, EditsCarryTheirTies)
{
    auto items = TiedPair (true, 0);
    CNote& first = AsNote (items[0]);
    CNote& second = AsNote (items[2]);
    CTie& tie = AsTie (items[1]);

    second.SetSlotRaw (600);
    EXPECT_EQ (tie.m_endSlot, 600);
    first.SetSlotRaw (40);
    EXPECT_EQ (tie.m_slot, 40);

    first.GetPart (0)->m_pitch = 62;
    first.ShiftHeadPosLinked (0, 1, 60);
    EXPECT_EQ (tie.GetPitch(), 62);
    EXPECT_EQ (tie.m_startSPos, 1);
    EXPECT_EQ (tie.m_endSPos, 1);

    // A head whose tie is missing loses its bit.
    first.GetPart (0)->m_pitch = 70;
    first.ShiftHeadPosLinked (0, 1, -1);
    EXPECT_EQ (first.GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
    first.SetSlotRaw (80);
    EXPECT_EQ (tie.m_slot, 40);

    // The tie ending on the second note's head goes with the head.
    tie.m_endSPos = 0;
    tie.SetPitch (60);
    second.DeleteHeadLinks (0);
    EXPECT_TRUE (tie.IsDeleted());
    EXPECT_EQ (second.GetPart (0)->m_links & THeadPart::TIE_IN, 0);
}

// The note's own edits reach what hangs on its heads: a new slot moves the
// ties, glissandi and the lyric at the note; a moved head its tie and its
// glissando's end; a deleted head its ties, whose other ends lose their bits.
TEST_F (NoteTiesTest, NoteEditsReachTheirLinkedItems)
{
    RawItems::TBytes gliss = RawItems::Spanner (GLISSANDO_OBJ, 102, 0, 0, 0, 512, 0, 0, 60);
    RawItems::TBytes lyric = RawItems::Record (LYRIC_OBJ, 44, 960, 512, 0, 0);
    auto items = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT | THeadPart::GLISS_OUT } }), Tie (0, 512, 0, 60),
                                        gliss, lyric, Note (960, 512, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN | THeadPart::GLISS_IN } }) });
    TrkBar (0, 1).LinkChain();
    CNote& first = AsNote (items[0]);
    CNote& second = AsNote (items[4]);

    second.SetSlotRaw (700);
    EXPECT_EQ (second.m_slot, 700);
    EXPECT_EQ (items[1]->GetRecordInt16 (TieTypeField::END_SLOT), 700);
    EXPECT_EQ (items[2]->GetRecordInt16 (TieTypeField::END_SLOT), 700);
    EXPECT_EQ (items[3]->m_slot, 700);

    // A head moved up two steps: the glissando's end and the tie follow.
    second.ShiftHeadPos (0, 2);
    EXPECT_EQ (second.GetPart (0)->m_sPos, 2);
    EXPECT_EQ (items[2]->GetRecordInt16 (24), 2);
    first.ShiftHeadPos (0, 1);
    EXPECT_EQ (items[1]->GetRecordInt16 (TieTypeField::STAFF_POS), 1);
    EXPECT_EQ (items[2]->GetRecordInt16 (TieTypeField::STAFF_POS), 1);

    // Deleting the first note's head deletes its tie and glissando.
    items[1]->SetRecordInt16 (24, 2);
    first.DeleteHeadPart (0);
    EXPECT_TRUE (first.IsDeleted());
    EXPECT_TRUE (items[1]->IsDeleted());
    EXPECT_TRUE (items[2]->IsDeleted());
    EXPECT_EQ (second.GetPart (0)->m_links & THeadPart::TIE_IN, 0);
}

// A tie across the barline lies in the measure where it starts: deleting
// the head it ends on deletes it with that measure current, so the head it
// starts on loses its bit, not a head tied on from the same slot of the
// note's own measure; the note's measure is current afterwards.
TEST_F (NoteTiesTest, DeletingAHeadTiedAcrossTheBarline)
{
    const auto tieOn = [] (int clock, int slot) {
        return RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, clock, slot, 1, 100, 0, 0, 60);
    };
    auto first = Fill (TrkBar (0, 0), { Note (1440, 900, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), tieOn (1440, 900) });
    auto second = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }),
                                         Note (1440, 900, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), tieOn (1440, 900) });
    Fill (TrkBar (0, 2), { Note (0, 100, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }) });
    TrkBar (0, 1).LinkChain();

    AsNote (second[0]).DeleteHeadLinks (0);
    EXPECT_TRUE (first[1]->IsDeleted());
    EXPECT_EQ (AsNote (first[0]).GetPart (0)->m_links & THeadPart::TIE_OUT, 0) << "the start's bit";
    EXPECT_EQ (AsNote (second[0]).GetPart (0)->m_links & THeadPart::TIE_IN, 0);
    EXPECT_FALSE (second[2]->IsDeleted());
    EXPECT_NE (AsNote (second[1]).GetPart (0)->m_links & THeadPart::TIE_OUT, 0) << "the next tie's start keeps its bit";
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 1));
}

// Repainting what hangs on a note queues the tie's area with the tie's
// track-bar current, and leaves the note's track-bar current afterwards.
TEST_F (NoteTiesTest, RepaintAttachedQueuesTheTie)
{
    static std::vector<CTrkBar*> queuedIn;
    gRepaintLinks.addSelectionRect = [] (CScore*, int, const juce::Rectangle<int>&) { queuedIn.push_back (gCurTrkBar); };
    queuedIn.clear();
    auto items = TiedPair (true, 0);
    TrkBar (0, 0).LinkChain();
    gScore = &m_score;
    TrkBar (0, 1).LinkChain();
    AsNote (items[0]).RepaintAttached();
    EXPECT_EQ (queuedIn, std::vector<CTrkBar*> { &TrkBar (0, 1) });
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 1));

    // Nothing is queued while no score is shown.
    gScore = nullptr;
    queuedIn.clear();
    AsNote (items[0]).RepaintAttached();
    EXPECT_TRUE (queuedIn.empty());
}
