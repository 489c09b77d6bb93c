#include "TrkBarFixture.h"

#include "items/CTie.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/CurrentChain.h"
#include "notation/CBeam.h"
#include "model/items/ItemTypes.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"

using TrkBarFixture::Note;

namespace
{
    class TrkBarSearchTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 6);
        }
    };

    // The slot of a found item, -1 for none.
    int SlotOf (const CBarItem* item)
    {
        return item != nullptr ? item->m_slot : -1;
    }

    // A tie of a head: start slot, bar span, end slot, position and pitch.
    RawItems::TBytes Tie (int clock, int slot, int endBar, int endSlot, int sPos, int pitch, int voice = 0)
    {
        return RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, clock, slot, endBar, endSlot, sPos, sPos, pitch, 0, voice);
    }

    // A spanner of another kind from one position to another.
    RawItems::TBytes Span (TItemType type, int slot, int endBar, int endSlot, int sPos, int endSPos, int voice = 0, int kind = 0)
    {
        const int length = GetItemTypeInfo (static_cast<TItemType> (type)).length;
        RawItems::TBytes bytes = RawItems::Spanner (type, length, 0, slot, endBar, endSlot, sPos, endSPos, 60, 0, voice);
        bytes[TieTypeField::KIND] = static_cast<std::uint8_t> (kind);
        return bytes;
    }

    // A lyric of a verse.
    RawItems::TBytes Lyric (int clock, int slot, int verse, int voice = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, 44, clock, slot, 0, voice);
        bytes[LyricField::VERSE] = static_cast<std::uint8_t> (verse);
        return bytes;
    }

    // A beam over its span and end slot.
    RawItems::TBytes Beam (int slot, int endBar, int endSlot, int voice = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (BEAM_OBJ, CBeam::NATURAL_SIZE, 0, slot, 0, voice);
        auto& beam = reinterpret_cast<CBeam&> (RawItems::Item (bytes));
        beam.m_numLevels = 1;
        beam.m_firstLevel.m_endBar = static_cast<std::uint8_t> (endBar);
        beam.m_firstLevel.m_endSlot = static_cast<std::int16_t> (endSlot);
        beam.m_firstLevel.SetLevel (1);
        return bytes;
    }

    // Sets a note record's cross-beam bit.
    RawItems::TBytes CrossBeamed (RawItems::TBytes bytes)
    {
        bytes[NoteField::GRACE] |= CRawHead::CROSS_BEAM;
        return bytes;
    }
}

// Search windows: [s - t/2, s + 3t/2] for items, [s - t/2, s + 2t] for
// heads, where the head's staff must match exactly.
TEST_F (TrkBarSearchTest, SlotWindows)
{
    CTrkBar& t = TrkBar (0, 0);
    Fill (t, { Note (0, 100, 3, 0, { {} }), RawItems::Rest (480, 300, 3, 0, 0), Note (960, 400, 3, 1, { {} }, 1) });
    CTrkBarSearch search (t);
    const struct { int slot; int tolerance; int item; int head; } cases[] = {
        { 110, 20, 100, 100 },    // 100 is at the window's left end
        { 111, 20, -1, -1 },      // just outside on the left
        { 70, 20, 100, 100 },     // 70 + 30 = 100: the item window's right end
        { 65, 20, -1, 100 },      // only the head window reaches 65 + 40
        { 60, 20, -1, 100 },
        { 59, 20, -1, -1 },
        { 290, 20, 300, 300 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (SlotOf (search.FindItemNearSlot ({ 0, -1 }, c.slot, c.tolerance, ANY_ITEM_TYPE)), c.item) << c.slot;
        EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, c.slot, c.tolerance, false)), c.head) << c.slot;
    }
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 290, 20, true)), -1);   // a rest, notes only
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ -1, -1 }, 100, 20, false)), -1); // staff -1 never matches
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 1, 1 }, 400, 20, false)), 400);
    EXPECT_EQ (SlotOf (search.FindItemAtClock ({ -1, -1 }, REST_OBJ, 480)), 300);
    EXPECT_EQ (SlotOf (search.FindHeadAtClock ({ 1, -1 }, 960, false)), 400);
    EXPECT_EQ (SlotOf (search.FindHeadAtClock ({ 1, -1 }, 960, true)), -1);
    EXPECT_EQ (SlotOf (search.FindNearestHead ({ -1, -1 }, 250, false)), 300);
    EXPECT_EQ (SlotOf (search.FindNearestHead ({ -1, -1 }, 250, true)), 100);
}

// A note drawn right of its slot is found one music-font size further
// right; with no note-area width nothing is shifted (and nothing divides).
TEST_F (TrkBarSearchTest, NotesDrawnRightOfTheirSlot)
{
    CTrkBar& t = TrkBar (0, 0);
    auto items = Fill (t, { Note (0, 100, 3, 0, { {} }) });
    static_cast<CRawNote*> (items[0])->SetNoteFlag (CRawNote::SHIFT_RIGHT, true);
    CTrkBarSearch search (t);
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 200, 10, false)), -1);
    gChainView.bars.push_back (TChainBar { 0, 1024 });
    const int shift = static_cast<int> (TrkBar (0, 0).GetStaff()->GetFontSize (0));
    ASSERT_GT (shift, 0);
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 100 + shift, 0, false)), 100);
}

// A tie chain from measure 4 into 5 and on to 6 adds the lengths of the
// measures passed; it stops at a head without its tie-out bit and at a
// measure that does not continue it.
TEST_F (TrkBarSearchTest, TieChainAcrossMeasures)
{
    auto bar4 = Fill (TrkBar (0, 4), { Note (1440, 768, 3, 0, { { 2, 72, 0, THeadPart::TIE_OUT }, { 0, 69 } }) });
    Fill (TrkBar (0, 5), { Note (0, 0, 2, 0, { { 0, 69 } }), Note (0, 0, 2, 0, { { 2, 72, 0, THeadPart::TIE_IN | THeadPart::TIE_OUT } }),
                           Note (960, 512, 2, 0, { { 2, 72, 0, THeadPart::TIE_IN } }) });
    CTrkBarSearch search (TrkBar (0, 4));
    // 480 to the barline, then a half note and another half.
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, false), 480 + 960 + 960);
    // The lower head is not tied.
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 1, false), 480);
    // Performed lengths (480 per head here).
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, true), 480 + 960 + 480);

    // A measure without the continuation ends the chain there.
    Fill (TrkBar (0, 5), { Note (0, 0, 2, 0, { { 2, 71, 0, THeadPart::TIE_IN } }) });
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, false), 480);
}

// A tie from the last note of measure 4 to the first of measure 5: found
// from either end, with the found track-bar naming where each end lies; the
// head part followed is the one of the tie's position and pitch.
TEST_F (TrkBarSearchTest, TieFromMeasureFourIntoFive)
{
    auto bar4 = Fill (TrkBar (0, 4), { Note (1440, 768, 3, 0, { { 2, 72, 0, THeadPart::TIE_OUT }, { 0, 69 } }), Tie (1440, 768, 1, 0, 2, 72) });
    auto bar5 = Fill (TrkBar (0, 5), { Note (0, 0, 2, 0, { { 0, 69 }, { 2, 72, 0, THeadPart::TIE_IN } }) });

    CBarItem* tie = CTrkBarSearch (TrkBar (0, 5)).FindTieTo (*bar5[0], 1);
    EXPECT_EQ (tie, bar4[1]);
    EXPECT_EQ (gFoundTrkBar, &TrkBar (0, 4));

    int head = 0;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 4)).FindNextTiedNote (*bar4[0], head), bar5[0]);
    EXPECT_EQ (head, 1);
    EXPECT_EQ (gFoundTrkBar, &TrkBar (0, 5));

    head = 1;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 5)).FindPrevTiedNote (*bar5[0], head), bar4[0]);
    EXPECT_EQ (head, 0);
    EXPECT_EQ (gFoundTrkBar, &TrkBar (0, 4));

    // The untied head finds nothing and leaves the found track-bar alone.
    head = 1;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 4)).FindNextTiedNote (*bar4[0], head), nullptr);
    EXPECT_EQ (gFoundTrkBar, &TrkBar (0, 4));
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 4)).FindTieFrom (*bar4[0], 1, false), nullptr);

    // The chain from its last note: first note in measure 4 at 1440, last in
    // measure 5 ending at 480 (its performed length); 480 + 1920 - 1440.
    TBarClock start;
    TBarClock end;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 5)).GetTieChainSpan (*bar5[0], 1, start, end), 960);
    EXPECT_EQ (start.bar, 4);
    EXPECT_EQ (start.clock, 1440);
    EXPECT_EQ (end.bar, 5);
    EXPECT_EQ (end.clock, 480);
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 5));
}

// A chord tied to a chord: each head follows to the head of its own
// position, wherever that head sits in the next chord.
TEST_F (TrkBarSearchTest, ChordHeadsFollowTheirOwnPosition)
{
    auto bar1 = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { -2, 64, 0, THeadPart::TIE_OUT }, { 0, 67, 0, THeadPart::TIE_OUT }, { 2, 71, 0, THeadPart::TIE_OUT } }),
                                       Tie (0, 0, 0, 512, -2, 64), Tie (0, 0, 0, 512, 0, 67), Tie (0, 0, 0, 512, 2, 71),
                                       Note (480, 512, 3, 0, { { 2, 71, 0, THeadPart::TIE_IN }, { -2, 64, 0, THeadPart::TIE_IN }, { 0, 67, 0, THeadPart::TIE_IN } }) });
    const struct { int from; int to; } cases[] = { { 0, 1 }, { 1, 2 }, { 2, 0 } };
    for (const auto& c : cases)
    {
        int head = c.from;
        EXPECT_EQ (CTrkBarSearch (TrkBar (0, 1)).FindNextTiedNote (*bar1[0], head), bar1[4]) << c.from;
        EXPECT_EQ (head, c.to) << c.from;
    }
}

// Spans that point past the last measure are clamped and written back, and
// the end is found on the same call; negative spans and ties whose heads
// are missing find nothing.
TEST_F (TrkBarSearchTest, SpansPastTheScoreAndMissingHeads)
{
    auto bar4 = Fill (TrkBar (0, 4), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), Tie (0, 0, 300, 0, 0, 60),
                                       Span (SLUR_OBJ, 0, 30000, 256, 0, 0) });
    auto bar5 = Fill (TrkBar (0, 5), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }), Note (480, 256, 3, 0, { { 0, 60 } }) });
    static_cast<CRawNote*> (bar5[1])->SetLink (CRawNote::SLUR_IN, true);
    CTrkBarSearch search (TrkBar (0, 4));

    int head = 0;
    EXPECT_EQ (search.FindNextTiedNote (*bar4[0], head), bar5[0]);
    EXPECT_EQ (bar4[1]->GetBarSpan(), 1);
    EXPECT_EQ (search.FindEndNote (*bar4[2]), bar5[1]);
    EXPECT_EQ (bar4[2]->GetRecordInt16 (TieTypeField::BAR_SPAN), 1);

    // A negative span, an end slot where nothing stands, a head without its bit.
    bar4[1]->SetRecordInt16 (TieTypeField::BAR_SPAN, -3);
    EXPECT_EQ (search.FindNextTiedNote (*bar4[0], head = 0), nullptr);
    bar4[1]->SetRecordInt16 (TieTypeField::BAR_SPAN, 1);
    bar4[1]->SetRecordInt16 (TieTypeField::END_SLOT, 999);
    EXPECT_EQ (search.FindNextTiedNote (*bar4[0], head = 0), nullptr);
    bar4[1]->SetRecordInt16 (TieTypeField::END_SLOT, 0);
    static_cast<CRawNote*> (bar5[0])->GetPart (0)->SetLinkBits (THeadPart::TIE_IN, false);
    EXPECT_EQ (search.FindNextTiedNote (*bar4[0], head = 0), nullptr);
    EXPECT_EQ (search.FindTieFrom (*bar4[0], 5, false), nullptr);   // no head part 5

    // Records too short for the spanner block are passed over.
    Fill (TrkBar (0, 3), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), RawItems::Record (TIE_OBJ, 24, 0, 0),
                           RawItems::Record (SLUR_OBJ, 20, 0, 0) });
    CBarItem* note = RawItems::Records (*TrkBar (0, 3).GetItems())[0];
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindTieFrom (*note, 0, false), nullptr);
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindSlurFrom (*note)->m_length, 20);
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 4)).FindSlurTo (*bar5[1], false), nullptr);
}

// The searches from a note to the spanners starting or ending there.
TEST_F (TrkBarSearchTest, SpannersFromAndToNotes)
{
    auto bar2 = Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 0, 60 } }), Span (SLUR_OBJ, 0, 0, 512, 0, 0),
                                       Span (GLISSANDO_OBJ, 0, 1, 0, 0, 4), Span (BEND_OBJ, 0, 1, 0, 0, 4, 0, 32),
                                       Span (HAIRPIN_OBJ, 0, 0, 0, 0, 0), Note (960, 512, 3, 0, { { 0, 60 } }),
                                       Span (SLUR_OBJ, 512, 1, 256, 0, 0, 1) });
    bar2[4]->SetRecordInt16 (HairpinField::BAR_SPAN, 1);
    bar2[4]->SetRecordInt16 (HairpinField::END_SLOT, 256);
    auto bar3 = Fill (TrkBar (0, 3), { Note (0, 0, 3, 0, { { 4, 67 } }), Note (480, 256, 3, 2, { { 0, 60 } }) });
    CTrkBarSearch from (TrkBar (0, 2));
    CTrkBarSearch to (TrkBar (0, 3));
    const int any = CTrkBarSearch::ANY_HEAD;

    struct TCase
    {
        const char* name;
        CBarItem* found;
        CBarItem* expected;
    };
    const TCase cases[] = {
        { "slur from", from.FindSlurFrom (*bar2[0]), bar2[1] },
        { "glissando from head 0", from.FindGlissandoFrom (*bar2[0], 0), bar2[2] },
        { "glissando from any head", from.FindGlissandoFrom (*bar2[0], any), bar2[2] },
        { "bend from", from.FindBendFrom (*bar2[0], 0), bar2[3] },
        { "pitch bend from", from.FindPitchBendFrom (*bar2[0], 0), bar2[3] },
        { "any spanner from", from.FindSpannerFrom (*bar2[0], CTrkBarSearch::ANY_SPANNER), bar2[1] },
        { "hairpin from", from.FindSpannerFrom (*bar2[0], HAIRPIN_OBJ), bar2[4] },
        { "slur to", from.FindSlurTo (*bar2[5], false), bar2[1] },
        { "glissando to", to.FindGlissandoTo (*bar3[0], 0), bar2[2] },
        { "bend to", to.FindBendTo (*bar3[0], 0), bar2[3] },
        { "pitch bend to", to.FindPitchBendTo (*bar3[0], any), bar2[3] },
        { "glissando to another position", to.FindGlissandoTo (*bar2[0], 0), nullptr },
        { "hairpin to", to.FindSpannerTo (*bar3[1], HAIRPIN_OBJ), nullptr },   // voice 2: the note's filter
        { "slur of voice 1 to voice 2", to.FindSlurTo (*bar3[1], false), nullptr },
        { "the same with any voice", to.FindSlurTo (*bar3[1], true), bar2[6] },
        { "slur from a note without one", to.FindSlurFrom (*bar3[0]), nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.found, c.expected) << c.name;

    // A bend that is not a slide is no pitch bend.
    bar2[3]->SetRecordByte (TieTypeField::KIND, 0);
    gFoundTrkBar = nullptr;
    EXPECT_EQ (from.FindPitchBendFrom (*bar2[0], 0), nullptr);
    EXPECT_EQ (gFoundTrkBar, nullptr);
    EXPECT_EQ (from.FindBendFrom (*bar2[0], 0), bar2[3]);
}

// From a spanning item to its notes: start notes here, end notes and heads
// bar-span measures on, the other end of ties by their heads' bits.
TEST_F (TrkBarSearchTest, StartAndEndNotes)
{
    auto bar1 = Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), Tie (0, 0, 1, 0, 0, 60),
                                       Span (SLUR_OBJ, 0, 1, 256, 0, 0), Beam (0, 1, 0), RawItems::Tuplet (0, 0, 512, 3, 2) });
    static_cast<CRawNote*> (bar1[0])->SetLink (CRawNote::SLUR_OUT, true);
    static_cast<CRawHead*> (bar1[0])->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    auto bar2 = Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }), RawItems::Rest (480, 256, 3) });
    static_cast<CRawHead*> (bar2[0])->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    CTrkBarSearch search (TrkBar (0, 1));

    // Each search, what it should find and where, and where it said it found it.
    struct TCase
    {
        const char* name;
        CBarItem* found;
        CBarItem* expected;
        CTrkBar* where;
        CTrkBar* foundIn;
    };
    CTrkBar* one = &TrkBar (0, 1);
    CTrkBar* two = &TrkBar (0, 2);
    const auto run = [] (const char* name, CBarItem* found, CBarItem* expected, CTrkBar* where) {
        const TCase c { name, found, expected, where, found != nullptr ? gFoundTrkBar : nullptr };
        gFoundTrkBar = nullptr;
        return c;
    };
    const TCase cases[] = {
        run ("tie starts where its head carries tie-out", search.FindStartNote (*bar1[1]), bar1[0], one),
        run ("slur starts at the note's slur-out link", search.FindStartNote (*bar1[2]), bar1[0], one),
        run ("beam starts at a note with the beam bit", search.FindStartNote (*bar1[3]), bar1[0], one),
        run ("tuplet starts at any note", search.FindStartNote (*bar1[4]), bar1[0], one),
        run ("tie ends a measure on", search.FindEndNote (*bar1[1]), bar2[0], two),
        run ("beam ends a measure on", search.FindEndNote (*bar1[3]), bar2[0], two),
        run ("slur end: a rest, no slur-in link", search.FindEndNote (*bar1[2]), nullptr, nullptr),
        run ("slur end heads: rests end only tuplets", search.FindEndHead (*bar1[2]), nullptr, nullptr),
        run ("a rest is no spanning item", search.FindEndNote (*bar2[1]), nullptr, nullptr),
        run ("a note has no start note", search.FindStartNote (*bar1[0]), nullptr, nullptr),
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.found, c.expected) << c.name;
        EXPECT_EQ (c.foundIn, c.where) << c.name;
    }

    int head = -1;
    EXPECT_EQ (search.FindTiedHead (*bar1[1], head, false), bar2[0]);
    EXPECT_EQ (head, 0);
    EXPECT_EQ (search.FindTiedHead (*bar1[1], head = -1, true), bar1[0]);
}

// Beams: a head with its cross-beam bit looks back into earlier measures;
// other heads take a beam over their slot here.
TEST_F (TrkBarSearchTest, BeamsAcrossMeasures)
{
    auto bar2 = Fill (TrkBar (0, 2), { Beam (768, 1, 256), Note (0, 768, 4, 0, { {} }), Note (240, 900, 4, 0, { {} }) });
    auto bar3 = Fill (TrkBar (0, 3), { CrossBeamed (Note (0, 128, 4, 0, { {} })), CrossBeamed (Note (0, 300, 4, 0, { {} })),
                                       Note (0, 400, 4, 0, { {} }) });
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindBeam (*bar3[0]), bar2[0]);
    EXPECT_EQ (gFoundTrkBar, &TrkBar (0, 2));
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindBeam (*bar3[1]), nullptr);   // past its end slot
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindBeam (*bar3[2]), nullptr);   // no cross bit: only this measure
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 2)).FindBeam (*bar2[2]), bar2[0]);   // the span reaches on

    TrkBar (0, 2).LinkChain();
    EXPECT_EQ (CTrkBarSearch::FindBeamAt (*bar2[1]), bar2[0]);
    EXPECT_EQ (CTrkBarSearch::FindBeamAt (*bar2[2]), nullptr);
    TrkBar (0, 3).LinkChain();
    EXPECT_EQ (CTrkBarSearch::FindBeamAt (*bar3[0]), nullptr);
    EXPECT_EQ (CTrkBarSearch::FindBeamEndingAt (*bar3[1]), nullptr);
    bar3[0]->m_slot = 256;
    EXPECT_EQ (CTrkBarSearch::FindBeamEndingAt (*bar3[0]), bar2[0]);

    std::vector<CBarItem*> heads;
    CTrkBarSearch (TrkBar (0, 2)).CollectBeamHeads (*bar2[0], 0, heads);
    EXPECT_EQ (heads, (std::vector<CBarItem*> { bar2[1], bar2[2], bar3[0] }));
}

// Searches by position across measures.
TEST_F (TrkBarSearchTest, PositionSearchesAcrossMeasures)
{
    auto bar1 = Fill (TrkBar (0, 1), { Note (0, 100, 3, 0, { {} }), Note (480, 300, 3, 0, { {} }), RawItems::Rest (960, 500, 3),
                                       Note (960, 500, 3, 1, { {} }) });
    auto bar2 = Fill (TrkBar (0, 2), { Note (0, 50, 3, 0, { {} }), Note (1440, 700, 3, 0, { {} }) });
    CTrkBarSearch one (TrkBar (0, 1));
    CTrkBarSearch two (TrkBar (0, 2));
    const TItemSV v0 { -1, 0 };
    int measure = -1;

    struct TCase
    {
        const char* name;
        CBarItem* found;
        CBarItem* expected;
    };
    const TCase cases[] = {
        { "next note here", one.FindNextNote (v0, 100, nullptr), bar1[1] },
        { "next note stays here without a measure", one.FindNextNote (v0, 300, nullptr), nullptr },
        { "next note in the next measure", one.FindNextNote (v0, 300, &measure), bar2[0] },
        { "previous note here", two.FindPrevNote (v0, 700, nullptr), bar2[0] },
        { "previous note back a measure", two.FindPrevNote (v0, 40, &measure), bar1[1] },
        { "previous rest back a measure", two.FindPrevItemOfType (v0, 40, REST_OBJ, &measure), bar1[2] },
        { "adjacent head forward", one.FindAdjacentHead (v0, 300, nullptr, true), bar1[2] },
        { "adjacent head one measure on", one.FindAdjacentHead (v0, 600, nullptr, true), bar2[0] },
        { "adjacent head backward stays", two.FindAdjacentHead (v0, 40, nullptr, false), nullptr },
        { "adjacent head back a measure", two.FindAdjacentHead (v0, 40, &measure, false), bar1[2] },
        { "next note after the item", one.GetNextNoteAfter (*bar1[0]), bar1[1] },
        { "tuplet-free slot", one.FindTupletAtSlot (100, v0), nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.found, c.expected) << c.name;
    EXPECT_EQ (one.FindPrevNote (v0, 40, &measure), nullptr);   // back to measure 0, which is empty
    EXPECT_EQ (measure, 0);

    int like = -1;
    EXPECT_EQ (one.FindNextLikeItem (*bar1[1], like), bar2[0]);
    EXPECT_EQ (like, 2);
    EXPECT_EQ (two.FindNextLikeItem (*bar2[1], like), nullptr);
    EXPECT_EQ (like, 5);

    // Clocks to the next head: the rest at 960; from the rest to the first
    // note of the next measure; after the last note of all, its own value.
    EXPECT_EQ (one.GetTimeToNextHead (*bar1[1], 0), 480);
    EXPECT_EQ (one.GetTimeToNextHead (*bar1[2], 0), 1920 - 960);
    EXPECT_EQ (two.GetTimeToNextHead (*bar2[1], 0), 480);
}

// Lyric places: a lyric met first is the answer; a note is remembered until
// a second note or a lyric after it; earlier measures are searched from
// their end.
TEST_F (TrkBarSearchTest, LyricSearches)
{
    auto bar1 = Fill (TrkBar (0, 1), { Lyric (0, 100, 0), Note (0, 100, 3, 0, { {} }), Lyric (480, 300, 0), Note (480, 300, 3, 0, { {} }),
                                       Note (960, 500, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }), Note (1440, 700, 3, 0, { {} }) });
    auto bar2 = Fill (TrkBar (0, 2), { Note (0, 50, 3, 0, { {} }), Lyric (0, 50, 1) });
    CTrkBarSearch one (TrkBar (0, 1));
    CTrkBarSearch two (TrkBar (0, 2));
    const TItemSV v0 { -1, 0 };
    int measure = -1;

    EXPECT_EQ (one.FindNextLyricSlot (v0, 150, 0, nullptr, false), bar1[2]);   // the lyric carried by the next note
    EXPECT_EQ (one.FindNextLyricSlot (v0, 300, 0, nullptr, false), bar1[4]);   // the free note, before a second one
    EXPECT_EQ (one.FindNextLyricSlot (v0, 300, 0, nullptr, true), bar1[5]);    // the tied-in note passed over
    EXPECT_EQ (one.FindNextLyricSlot (v0, 700, 0, nullptr, false), nullptr);
    EXPECT_EQ (one.FindNextLyricSlot (v0, 700, 0, &measure, false), bar2[0]);
    EXPECT_EQ (measure, 2);
    EXPECT_EQ (two.FindPrevLyricSlot (v0, 50, 0, &measure, false), bar1[5]);
    EXPECT_EQ (two.FindPrevLyricSlot (v0, 50, 0, &measure, true), bar1[5]);
    EXPECT_EQ (one.FindPrevLyricSlot (v0, 301, 0, nullptr, false), bar1[3]);
    EXPECT_EQ (two.FindPrevLyric (v0, 1000, 0, nullptr), bar1[0]);
    EXPECT_EQ (two.FindPrevLyric (v0, 1000, 1, nullptr), bar2[1]);
    EXPECT_EQ (one.FindNearestLyric (v0, 250, 0), bar1[2]);
    EXPECT_EQ (one.FindItem (v0, 480, LYRIC_OBJ, 0), bar1[2]);
    EXPECT_EQ (one.FindItem (v0, 480, LYRIC_OBJ, 1), nullptr);
    EXPECT_EQ (one.FindItem (v0, 480, LYRIC_OBJ, -1), bar1[2]);
}

// Slurs passing over a head: here, and back until the first measure that
// has one; each slur once, the list never past its capacity.
TEST_F (TrkBarSearchTest, SlursOverAHead)
{
    auto bar1 = Fill (TrkBar (0, 1), { Span (SLUR_OBJ, 700, 2, 100, 0, 0) });
    auto bar2 = Fill (TrkBar (0, 2), { Span (SLUR_OBJ, 0, 1, 50, 0, 0) });
    auto bar3 = Fill (TrkBar (0, 3), { Span (SLUR_OBJ, 10, 0, 400, 0, 0), Note (0, 300, 3, 0, { {} }), Span (SLUR_OBJ, 10, 0, 200, 0, 0) });
    std::vector<TSlurOver> list;
    CTrkBarSearch search (TrkBar (0, 3));
    EXPECT_TRUE (search.CollectSlursOver (*bar3[1], list, 8));
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].slur, bar3[0]);
    EXPECT_EQ (list[0].trkBar, &TrkBar (0, 3));
    EXPECT_TRUE (search.CollectSlursOver (*bar3[1], list, 8));
    EXPECT_EQ (list.size(), 1u);

    // Without one here the walk goes back: bar 2's slur ends at 50 (before
    // the head), bar 1's reaches bar 3 at slot 100: not over 300 either.
    bar3[0]->m_flags |= BAR_ITEM_DELETED;
    list.clear();
    EXPECT_FALSE (search.CollectSlursOver (*bar3[1], list, 8));
    bar1[0]->SetRecordInt16 (TieTypeField::END_SLOT, 500);
    EXPECT_TRUE (search.CollectSlursOver (*bar3[1], list, 8));
    EXPECT_EQ (list.size(), 1u);
    list.clear();
    EXPECT_TRUE (search.CollectSlursOver (*bar3[1], list, 0));
    EXPECT_TRUE (list.empty());
}

// A damaged chain whose tie leads back to its own note ends: the chain
// span stays that note's, and every search returns.
TEST_F (TrkBarSearchTest, DamagedTieChainEnds)
{
    auto bar2 = Fill (TrkBar (0, 2), { Note (480, 256, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN | THeadPart::TIE_OUT } }), Tie (480, 256, 0, 256, 0, 60) });
    TBarClock start;
    TBarClock end;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 2)).GetTieChainSpan (*bar2[0], 0, start, end), 480);
    EXPECT_EQ (start.bar, 2);
    EXPECT_EQ (end.bar, 2);
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 2)).GetTiedEndClock (*bar2[0], 0, false), 480);

    // A beam's other end: the note on its end staff at its end slot.
    auto bar3 = Fill (TrkBar (0, 3), { Beam (0, 1, 128), Note (0, 0, 4, 0, { {} }) });
    auto bar4 = Fill (TrkBar (0, 4), { Note (0, 128, 4, 0, { {} }) });
    int head = -1;
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindTiedHead (*bar3[0], head, false), bar4[0]);
    EXPECT_EQ (head, 0);
    EXPECT_EQ (CTrkBarSearch (TrkBar (0, 3)).FindTiedHead (*bar3[0], head, true), bar3[1]);
}
