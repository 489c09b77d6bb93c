#include "model/items/TrkBarFixture.h"

#include "items/CTie.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

using TrkBarFixture::Note;

namespace
{
    class TrkBarVoicesTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 1);
        }
    };

    // Whether a note's stem points up.
    bool StemUp (const CBarItem* note)
    {
        return static_cast<const CRawNote*> (note)->StemIsUp();
    }
}

// Voice statistics: highest, lowest and the rounded middle per voice; an
// empty staff reports one voice.
TEST_F (TrkBarVoicesTest, VoiceRanges)
{
    CTrkBar& t = TrkBar (0, 0);
    TVoiceRanges ranges;
    EXPECT_EQ (CTrkBarVoices (t).GetVoiceRanges (0, ranges, false), 1);
    EXPECT_EQ (ranges.voices[0].count, 1);

    RawItems::TBytes rest = RawItems::Rest (0, 0, 3, 0, 3);
    Fill (t, { Note (0, 0, 3, 0, { { 3 }, { 0 } }), Note (480, 256, 3, 0, { { 4 } }),
               Note (0, 0, 3, 1, { { -3 } }), Note (480, 256, 3, 1, { { 0 } }), rest,
               Note (0, 0, 3, 0, { { 9 } }, 1) });
    EXPECT_EQ (CTrkBarVoices (t).GetVoiceRanges (0, ranges, true), 2);
    EXPECT_EQ (ranges.voices[0].highest, 4);
    EXPECT_EQ (ranges.voices[0].lowest, 0);
    EXPECT_EQ (ranges.voices[0].middle, 3);     // 2 + 4 = 6 over two: 3
    EXPECT_EQ (ranges.voices[1].middle, -1);    // -2 + 0 = -2 over two, toward zero: -1
    EXPECT_EQ (ranges.voices[3].count, 0);
    EXPECT_EQ (CTrkBarVoices (t).GetVoiceRanges (0, ranges, false), 3);
    EXPECT_EQ (t.m_voiceUsed[3], 1);
    EXPECT_EQ (CTrkBarVoices (t).CountVoices(), 3);
    EXPECT_TRUE (CTrkBarVoices (t).HasOtherVoice ({ 0, 0 }));
}

// Stems: one voice changes nothing; voice 0 above voice 1 gets stems up and
// voice 1 down; with voices 0 and 2, the empty voice 1 takes part and
// voice 2 keeps automatic stems.
TEST_F (TrkBarVoicesTest, StemDirections)
{
    CTrkBar& t = TrkBar (0, 0);
    auto items = Fill (t, { Note (0, 0, 3, 0, { { -3 } }), Note (480, 256, 3, 0, { { 3 } }) });
    CTrkBarVoices (t).SetStemDirections (0, false);
    EXPECT_FALSE (StemUp (items[0]));
    EXPECT_FALSE (StemUp (items[1]));

    items = Fill (t, { Note (0, 0, 3, 0, { { 3 } }), Note (0, 0, 3, 1, { { 2 } }), Note (480, 256, 3, 1, { { -4 } }) });
    CTrkBarVoices (t).SetStemDirections (0, false);
    items = RawItems::Records (*t.GetItems());
    EXPECT_TRUE (StemUp (items[0]));
    EXPECT_FALSE (StemUp (items[1]));
    EXPECT_FALSE (StemUp (items[2]));

    items = Fill (t, { Note (0, 0, 3, 0, { { 3 } }), Note (0, 0, 3, 2, { { -4 } }) });
    CTrkBarVoices (t).SetStemDirections (0, false);
    items = RawItems::Records (*t.GetItems());
    EXPECT_TRUE (StemUp (items[0]));
    EXPECT_TRUE (StemUp (items[1]));   // automatic: below the middle line

    // From the track: voice 0 down whatever its place.
    m_score.GetTrack (0)->SetStemDir (0, 2);
    CTrkBarVoices (t).SetStemDirections (0, true);
    items = RawItems::Records (*t.GetItems());
    EXPECT_FALSE (StemUp (items[0]));
}

// A note whose stem turns has the slurs passing over it redone (not one
// starting on it, nor one ending before it), and the ties starting on the
// staff's notes are placed again: the upper voice's tie bows above at a
// quarter's height.
TEST_F (TrkBarVoicesTest, StemDirectionsRedoSlursOverTurnedNotesAndTies)
{
    CTrkBar& t = TrkBar (0, 0);
    const auto line = [] (TItemType type, int slot, int endSlot, int voice) {
        return RawItems::Spanner (type, CTie::RECORD_LENGTH, slot * 2, slot, 0, endSlot, 3, 3, 60, 0, voice);
    };
    RawItems::TBytes turning = Note (960, 512, 3, 0, { { 3, 60, 0, THeadPart::TIE_IN } });
    static_cast<CRawNote&> (RawItems::Item (turning)).SetStemUp (false);
    RawItems::TBytes first = Note (0, 0, 3, 0, { { 3, 60, 0, THeadPart::TIE_OUT } });
    static_cast<CRawNote&> (RawItems::Item (first)).SetStemUp (true);
    RawItems::TBytes lower = Note (960, 512, 3, 1, { { -4 } });
    static_cast<CRawNote&> (RawItems::Item (lower)).SetStemUp (false);
    auto items = Fill (t, { first, line (TIE_OBJ, 0, 512, 0), turning, lower, line (SLUR_OBJ, 0, 512, 1),
                            line (SLUR_OBJ, 512, 800, 0), line (SLUR_OBJ, 0, 256, 0) });
    for (CBarItem* item : items)
        item->SetNeedsUpdate (false);
    static std::vector<int> fitted;
    fitted.clear();
    // The slur fitting stands in for the real one (the fixture's reset removes it).
    gMarkedItemServices.fitSlur = [] (CTrkBar&, CBarItem& slur) { fitted.push_back (slur.GetRecordInt16 (TieTypeField::END_SLOT)); };

    CTrkBarVoices (t).SetStemDirections (0, false);
    items = RawItems::Records (*t.GetItems());
    ASSERT_TRUE (StemUp (items[2]));
    EXPECT_EQ (fitted, std::vector<int> { 512 })
        << "only the slur over the turned note, though of another voice: not the one starting on it "
           "nor the one ending before it";
    EXPECT_EQ (static_cast<CTie*> (items[1])->m_height, 75);
    EXPECT_TRUE (static_cast<CTie*> (items[1])->IsAbove());
}

// Rest places between two voices, clear of the heads at their slot.
TEST_F (TrkBarVoicesTest, RestPositions)
{
    CTrkBar& t = TrkBar (0, 0);
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> notes;
        int restVoice;
        int restValue;
        int restSlot;
        int expected;
    };
    const std::vector<TCase> cases = {
        { "one voice", { Note (0, 0, 3, 0, { { 3 } }) }, 0, 2, 512, 0 },
        { "upper voice over a head on the middle line",
          { Note (0, 0, 3, 0, { { 3 } }), Note (0, 0, 3, 1, { { -3 } }), Note (960, 512, 3, 1, { { 0 } }) }, 0, 2, 512, 3 },
        { "upper voice, quarter rest", { Note (0, 0, 3, 0, { { 3 } }), Note (0, 0, 3, 1, { { -3 } }) }, 0, 3, 512, 0 },
        { "lower voice", { Note (0, 0, 3, 0, { { 3 } }), Note (0, 0, 3, 1, { { -3 } }) }, 1, 2, 700, -4 },
        { "upper voice, lower voice far below",
          { Note (0, 0, 3, 0, { { 5 } }), Note (0, 0, 3, 1, { { -6 } }) }, 0, 2, 700, 4 },
        { "lower voice pushed under a head", { Note (0, 0, 3, 0, { { 8 } }), Note (0, 512, 3, 0, { { -2 } }),
                                               Note (0, 0, 3, 1, { { 3 } }) }, 1, 2, 512, -5 },
    };
    for (const TCase& c : cases)
    {
        std::vector<RawItems::TBytes> records = c.notes;
        records.push_back (RawItems::Rest (0, c.restSlot, c.restValue, 0, c.restVoice));
        auto items = Fill (t, records);
        CBarItem& rest = *items.back();
        rest.SetStaffPos (99);
        CTrkBarVoices (t).PositionRest (rest);
        EXPECT_EQ (rest.GetStaffPos(), c.expected) << c.name;
    }
}

// Rests of secondary voices that only repeat voice 0 are hidden; voice 0's
// rests that no other voice shares return to the middle.
TEST_F (TrkBarVoicesTest, HideDuplicateRests)
{
    CTrkBar& t = TrkBar (0, 0);
    auto items = Fill (t, { RawItems::Rest (0, 0, 3, 0, 0), Note (480, 256, 3, 0, { { 0 } }),
                            RawItems::Rest (0, 0, 3, 0, 1), RawItems::Rest (480, 256, 3, 0, 1),
                            RawItems::Rest (0, 0, 3, 0, 2), Note (480, 256, 3, 2, { { -3 } }),
                            RawItems::Rest (960, 512, 3, 0, 2) });
    items[0]->SetStaffPos (4);
    CTrkBarVoices (t).HideDuplicateRests (0);
    items = RawItems::Records (*t.GetItems());
    EXPECT_TRUE (items[2]->IsHidden());     // voice 1 holds only rests
    EXPECT_TRUE (items[3]->IsHidden());
    EXPECT_TRUE (items[4]->IsHidden());     // voice 2 rest before its note where voice 0 has a head
    EXPECT_TRUE (items[6]->IsHidden());     // after voice 2's last note
    EXPECT_EQ (items[0]->GetStaffPos(), 0);

    items = Fill (t, { RawItems::Rest (0, 0, 3, 0, 0), RawItems::Rest (0, 0, 3, 0, 1), Note (480, 256, 3, 1, { { 0 } }) });
    items[0]->SetStaffPos (4);
    CTrkBarVoices (t).HideDuplicateRests (0);
    items = RawItems::Records (*t.GetItems());
    EXPECT_FALSE (items[1]->IsHidden());    // voice 0 has no head where voice 1's note stands
    EXPECT_EQ (items[0]->GetStaffPos(), 4);
}
