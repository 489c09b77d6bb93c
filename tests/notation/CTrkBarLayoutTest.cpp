#include "model/items/EntryFixture.h"

#include "items/CTie.h"
#include "notation/CTrkBarLayout.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/TSlotEntry.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"

#include <vector>

using TrkBarFixture::Note;

namespace
{
    class TrkBarLayoutTest : public EntryFixture::Test
    {
    protected:
        // A slot table of the clocks, indexed.
        static std::vector<TSlotEntry> Table (const std::vector<int>& clocks)
        {
            std::vector<TSlotEntry> table (clocks.size());
            for (std::size_t i = 0; i < clocks.size(); ++i)
            {
                table[i].index = static_cast<std::int16_t> (i);
                table[i].clock = static_cast<std::int16_t> (clocks[i]);
            }
            return table;
        }

        void Measure (std::vector<TSlotEntry>& table)
        {
            CTrkBarLayout (TrkBar (0, 0)).MeasureSlots (table.data(), static_cast<int> (table.size()));
        }
    };

    // A note with its stem up (byte 24, bit 0) and dots.
    RawItems::TBytes StemNote (int clock, int value, int voice, int sPos, bool up, int dots = 0)
    {
        RawItems::TBytes bytes = Note (clock, 0, value, voice, { { sPos } });
        bytes[24] = up ? 1 : 0;
        bytes[RhythmField::FLAGS] = static_cast<std::uint8_t> (bytes[RhythmField::FLAGS] | (dots << 6));
        return bytes;
    }
}

// Spreading hands an entry's space out by clock distance and stops at the
// head's end; merging keeps the larger values and the end flag.
TEST_F (TrkBarLayoutTest, SpreadAndMergeSlotTables)
{
    auto table = Table ({ 0, 240, 480, 960, 1440 });
    CTrkBarLayout::SpreadSlotSpace (table.data(), 5, 960, 400);
    EXPECT_EQ (table[0].space, 100);
    EXPECT_EQ (table[1].space, 100);
    EXPECT_EQ (table[2].space, 200);
    EXPECT_EQ (table[3].space, 0);

    auto target = Table ({ 0, 480 });
    target[0].space = 150;
    target[0].gap = 10;
    auto source = Table ({ 0, 480 });
    source[0].space = 100;
    source[0].gap = 20;
    source[1].endFlag = 1;
    source[1].index = 7;
    CTrkBarLayout::MergeSlotTables (target.data(), source.data(), 2);
    EXPECT_EQ (target[0].space, 150);
    EXPECT_EQ (target[0].gap, 20);
    EXPECT_EQ (target[1].endFlag, 1);
    EXPECT_EQ (target[1].index, 7);
}

// A clef at the bar's end asks for trailing room: 150 when the last entry
// lies an eighth or more after the one before it, else 200. A pass with
// only a clef adds no space and no gap.
TEST_F (TrkBarLayoutTest, ClefAtTheBarsEnd)
{
    const struct { std::vector<int> clocks; int trailing; } cases[] = {
        { { 0, 480, 960, 1440 }, 150 },
        { { 0, 1680, 1800 }, 200 },
        { { 0 }, 200 },
    };
    for (const auto& c : cases)
    {
        Fill (TrkBar (0, 0), { RawItems::Clef (1920, 1023) });
        auto table = Table (c.clocks);
        Measure (table);
        EXPECT_EQ (table[0].trailingSpace, c.trailing);
        for (const TSlotEntry& e : table)
        {
            EXPECT_EQ (e.space, 0);
            EXPECT_EQ (e.gap, 0);
        }
    }
}

// A shown accidental claims room before its note when the note before it
// lies within three staff positions, or when the note opens the bar;
// otherwise only parenthesised accidentals do.
TEST_F (TrkBarLayoutTest, AccidentalsClaimAGap)
{
    const int sharp = THeadPart::SHOW_ACC | (1 << THeadPart::ACC_SHIFT);
    auto items = Fill (TrkBar (0, 0), { Note (0, 0, 5, 0, { { 0 } }), Note (120, 256, 3, 0, { { 1, 61, 0, 0, sharp } }) });
    const int width = static_cast<const CRawNote*> (items[1])->GetAccidentalWidth (0);
    ASSERT_GT (width, 0);
    auto table = Table ({ 0, 120 });
    Measure (table);
    // The sixteenth before it keeps 180 - 108 of its own room, 50 of which
    // the accidental may not take.
    EXPECT_EQ (table[1].gap, width - (180 - 108 - 50));
    EXPECT_EQ (table[0].gap, 0);

    // At the bar's start without a note before: three quarters of barToOther.
    Fill (TrkBar (0, 0), { Note (0, 0, 3, 0, { { 1, 61, 0, 0, sharp } }) });
    auto first = Table ({ 0 });
    Measure (first);
    EXPECT_EQ (first[0].gap, width - (75 - 50));

    // Far from the note before: no room.
    Fill (TrkBar (0, 0), { Note (0, 0, 5, 0, { { 8 } }), Note (120, 256, 3, 0, { { 1, 61, 0, 0, sharp } }) });
    auto far = Table ({ 0, 120 });
    Measure (far);
    EXPECT_EQ (far[1].gap, 0);
}

// Rests take their row's width, at least 200 for eighths and shorter; a
// rest as long as the bar takes the plain width of its row.
TEST_F (TrkBarLayoutTest, RestWidths)
{
    const struct { int value; int space; } cases[] = { { 1, 600 }, { 3, 300 }, { 4, 220 }, { 6, 200 }, { 7, 200 } };
    for (const auto& c : cases)
    {
        Fill (TrkBar (0, 0), { RawItems::Rest (0, 0, c.value) });
        auto table = Table ({ 0 });
        Measure (table);
        EXPECT_EQ (table[0].space, c.space) << c.value;
    }
}

// Arranging: a lone whole rest is centred; two voices a second apart with
// opposite stems set the stem-up note aside (the other head right of the
// stem, dotted on its line); a dotted upper note listed first takes the
// pair offset instead.
TEST_F (TrkBarLayoutTest, ArrangeItemsCentresAndPairsVoices)
{
    auto rest = Fill (TrkBar (0, 0), { RawItems::Rest (0, 100, 1) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
    EXPECT_EQ (RawItems::Records (*TrkBar (0, 0).GetItems())[0]->m_slot, CTrkBarLayout::CENTRED_REST_SLOT);

    auto notes = Fill (TrkBar (0, 0), { StemNote (0, 3, 0, 1, true), StemNote (0, 3, 1, 0, false) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
    auto records = RawItems::Records (*TrkBar (0, 0).GetItems());
    ASSERT_EQ (records.size(), 2u);
    auto* upper = static_cast<CRawNote*> (records[0]->GetVoice() == 0 ? records[0] : records[1]);
    auto* lower = static_cast<CRawNote*> (records[0]->GetVoice() == 0 ? records[1] : records[0]);
    EXPECT_TRUE (upper->HasFlag (0x20));
    EXPECT_FALSE (lower->HasFlag (0x20));
    EXPECT_EQ (lower->GetPart (0)->m_links & 0x30, 0x10);
    EXPECT_EQ (lower->GetPart (0)->m_accFlags & 0x03, 0x03);
    EXPECT_EQ (upper->m_links & 0xE0, 0);

    Fill (TrkBar (0, 0), { StemNote (0, 3, 0, 1, true, 1), StemNote (0, 3, 1, 0, false) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
    records = RawItems::Records (*TrkBar (0, 0).GetItems());
    upper = static_cast<CRawNote*> (records[0]->GetVoice() == 0 ? records[0] : records[1]);
    EXPECT_TRUE (upper->HasNoteFlag (CRawNote::SHIFT_RIGHT));
    EXPECT_FALSE (upper->HasFlag (0x20));
}

// A MIDI data item keeps its message, which lives in its slot field, when
// the notes around it are arranged.
TEST_F (TrkBarLayoutTest, ArrangeItemsKeepsTheMessageOfDataItems)
{
    constexpr int MESSAGE = 0x6407;
    Fill (TrkBar (0, 0), { StemNote (0, 3, 0, 1, true), RawItems::Record (CONTROLLER_OBJ, 20, 480, MESSAGE),
                           StemNote (480, 3, 0, 1, true) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
    int found = 0;
    for (CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        if (item->m_type == CONTROLLER_OBJ)
        {
            EXPECT_EQ (item->m_slot, MESSAGE);
            ++found;
        }
    EXPECT_EQ (found, 1);
}

// The items hanging on the notes move with them: a tie from the first note
// to the second takes both its ends along (its end only through the
// renumbering), and a dynamic under the second note takes that note's slot.
TEST_F (TrkBarLayoutTest, ArrangeItemsCarriesTheItemsOfTheNotes)
{
    const int firstOld = 5;
    const int secondOld = 40;
    RawItems::TBytes tie = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, firstOld, 0, secondOld, 0, 0, 60);
    RawItems::TBytes dynamic = RawItems::Record (DYNAMIC_OBJ, GetItemTypeInfo (DYNAMIC_OBJ).length, 960, secondOld);
    Fill (TrkBar (0, 0), { Note (0, firstOld, 3, 0, { { 0, 60, 0, THeadPart::TIE_OUT } }), tie,
                           Note (960, secondOld, 3, 0, { { 0, 60, 0, THeadPart::TIE_IN } }), dynamic });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);

    CBar& bar = *m_score.GetBar (0);
    const int first = bar.ClockToPos (0, true);
    const int second = bar.ClockToPos (960, true);
    ASSERT_NE (second, secondOld);
    std::vector<int> noteSlots;
    for (CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        if (item->IsNote())
            noteSlots.push_back (item->m_slot);
        else if (item->m_type == TIE_OBJ)
        {
            EXPECT_EQ (item->m_slot, first);
            EXPECT_EQ (item->GetEndSlot(), second);
            EXPECT_EQ (item->GetBarSpan(), 0);
        }
        else if (item->IsDynamic())
        {
            EXPECT_EQ (item->m_slot, second);
        }
    EXPECT_EQ (noteSlots, (std::vector<int> { first, second }));
}

// Grace notes before a main note stand at or left of its slot in their
// order, the first farthest left, never below -129.
TEST_F (TrkBarLayoutTest, GraceNotesStandLeftOfTheirMainNote)
{
    CBar& bar = *m_score.GetBar (0);
    bar.GetLine()->m_maxSpacing = 100;
    bar.m_width = 9600;
    RawItems::TBytes first = RawItems::Grace (480, 0, 4, RawItems::THead {});
    RawItems::TBytes second = RawItems::Grace (480, 0, 4, RawItems::THead {});
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 3), first, second, RawItems::Note (480, 300, 3) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);

    std::vector<int> graceSlots;
    int mainSlot = 0;
    for (const CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        if (item->m_clock == 480)
        {
            if (IsGraceHead (*item))
                graceSlots.push_back (item->m_slot);
            else
                mainSlot = item->m_slot;
        }
    ASSERT_EQ (graceSlots.size(), 2u);
    EXPECT_EQ (mainSlot, bar.ClockToPos (480, true));
    EXPECT_LT (graceSlots[0], graceSlots[1]);
    EXPECT_LE (graceSlots[1], mainSlot);
    EXPECT_GE (graceSlots[0], CTrkBarLayout::LOWEST_GRACE_SLOT);

    // With no room at all to their left they stop at -129.
    bar.m_width = 200;
    Fill (TrkBar (0, 0), { first, second, RawItems::Note (0, 0, 3) });
    CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
    for (const CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        if (IsGraceHead (*item))
        {
            EXPECT_GE (item->m_slot, CTrkBarLayout::LOWEST_GRACE_SLOT);
        }
}

namespace
{
    // The beam the fake note-link search answers for every note.
    RawItems::TBytes gBeamRecord;

    CBarItem* FindRecordedBeam (CTrkBar&, const CRawNote&, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = nullptr;
        return link == TNoteLink::BEAM && ! gBeamRecord.empty() ? &RawItems::Item (gBeamRecord) : nullptr;
    }
}

// A beamed note whose head stands on a lower staff than its beam's start
// moves one music-font size left of its clock's slot; one on the beam's
// staff stays.
TEST_F (TrkBarLayoutTest, BeamedNoteOnAnotherStaffShifts)
{
    CBar& bar = *m_score.GetBar (0);
    bar.GetLine()->m_maxSpacing = 100;
    bar.m_width = 9600;
    gBeamRecord = RawItems::Record (BEAM_OBJ, 50, 960, 512);
    gNoteLinkFinder = &FindRecordedBeam;

    for (const int staff : { 0, 1 })
    {
        RawItems::TBytes note = Note (960, 0, 4, 0, { { 0, 60, staff } });
        note[RhythmField::FLAGS] |= CRawHead::HAS_BEAM;
        Fill (TrkBar (0, 0), { note });
        CTrkBarLayout (TrkBar (0, 0)).ArrangeItems (0);
        const int slot = RawItems::Records (*TrkBar (0, 0).GetItems())[0]->m_slot;
        if (staff == 0)
            EXPECT_EQ (slot, bar.ClockToPos (960, true));
        else
            EXPECT_LT (slot, bar.ClockToPos (960, true));
    }
    gBeamRecord.clear();
}

// A guitar frame stands on its slot (offset 0) and asks for half its name's
// width and 50 more as room and as gap (50 less at the bar's first entry).
TEST_F (TrkBarLayoutTest, GuitarFrameNameRoom)
{
    gChordFrameLinks.nameWidth = [] (const CBarItem&) { return 1000; };
    RawItems::TBytes frame = RawItems::Record (GUITARFRAME_OBJ, 120, 480, 0);
    RawItems::TBytes first = RawItems::Record (GUITARFRAME_OBJ, 120, 0, 0);
    auto items = Fill (TrkBar (0, 0), { first, Note (0, 0, 3, 0, { { 0 } }), frame, Note (480, 256, 3, 0, { { 0 } }) });
    items[2]->SetHOffset (40);
    auto table = Table ({ 0, 480 });
    Measure (table);
    EXPECT_EQ (items[2]->GetHOffset(), 0);
    EXPECT_EQ (table[1].space, 550);
    EXPECT_EQ (table[1].gap, 550);
    EXPECT_EQ (table[0].gap, 500);
    ResetChordFrameLinks();
}
