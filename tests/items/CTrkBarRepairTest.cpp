// Bringing a track-bar back into shape: notes carried and split across bar
// lines with their ties, tuplets refitted to their members, slash-notation
// spanners, record sizes and spanner links.

#include "items/SpannerFixture.h"

#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTrkBarRepair.h"
#include "items/CTuplet.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

using TrkBarFixture::Note;

namespace
{
    const TItemSV VOICE_0 { 0, 0 };

    class TrkBarRepairTest : public SpannerFixture::Test
    {
    protected:
        // The live notes of a track-bar.
        std::vector<CRawNote*> Notes (int bar)
        {
            std::vector<CRawNote*> notes;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, bar).GetNextNote (cursor, VOICE_0))
                notes.push_back (static_cast<CRawNote*> (cursor));
            return notes;
        }
        // The live items of a type in a track-bar.
        std::vector<CBarItem*> ItemsOf (int bar, TItemType type)
        {
            std::vector<CBarItem*> found;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, bar).FindNextOfType (cursor, type))
                found.push_back (cursor);
            return found;
        }
        // A note with one head (middle C on the third space down) and dots.
        static RawItems::TBytes OneHead (int clock, int slot, int value, int dots, int links = 0)
        {
            RawItems::TBytes bytes = Note (clock, slot, value, 0, { { -6, 60, 0, links, 0 } });
            AsRawHead (RawItems::Item (bytes)).SetNumDots (dots);
            return bytes;
        }
    };
}

// A note that runs past the bar line keeps the value that fills its measure
// and is tied to the rest at clock 0 of the next; one whose clock lies past
// its measure is carried on first.
TEST_F (TrkBarRepairTest, FitItemToBar)
{
    struct TCase
    {
        const char* name;
        int clock;
        int value;
        int dots;
        int keptValue;      // the value left in measure 0 (-1: carried away)
        int keptDots;
        int restBar;        // the measure the rest starts in
        int restValue;
        int restDots;
    };
    const TCase cases[] = {
        { "dotted half at 1440", 1440, HALF_NOTE_INDEX, 1, QUARTER_NOTE_INDEX, 0, 1, HALF_NOTE_INDEX, 0 },
        { "whole at 480", 480, WHOLE_NOTE_INDEX, 0, HALF_NOTE_INDEX, 1, 1, QUARTER_NOTE_INDEX, 0 },
        { "two bar lengths on", 3840, QUARTER_NOTE_INDEX, 0, -1, 0, 2, QUARTER_NOTE_INDEX, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        Build (1, 4);
        for (int bar = 0; bar < 4; ++bar)
            Fill (TrkBar (0, bar), {});
        std::vector<RawItems::TBytes> records { OneHead (0, 0, QUARTER_NOTE_INDEX, 0) };
        if (c.clock < 1920)
            records = { OneHead (0, 0, c.clock == 480 ? QUARTER_NOTE_INDEX : HALF_NOTE_INDEX, c.clock == 480 ? 0 : 1) };
        records.push_back (OneHead (c.clock, 700, c.value, c.dots));
        std::vector<CBarItem*> items = Fill (TrkBar (0, 0), records);

        ASSERT_TRUE (CTrkBarRepair (TrkBar (0, 0)).FitItemToBar (items.back()));

        const std::vector<CRawNote*> here = Notes (0);
        if (c.keptValue < 0)
        {
            EXPECT_EQ (here.size(), 1u);
        }
        else
        {
            ASSERT_EQ (here.size(), 2u);
            EXPECT_EQ (here[1]->m_clock, c.clock);
            EXPECT_EQ (here[1]->GetValueIndex(), c.keptValue);
            EXPECT_EQ (here[1]->GetNumDots(), c.keptDots);
            EXPECT_TRUE ((here[1]->GetPart (0)->m_links & THeadPart::TIE_OUT) != 0);
            EXPECT_EQ (here[1]->GetPart (0)->m_clocks, 1920 - c.clock);
            const std::vector<CBarItem*> ties = ItemsOf (0, TIE_OBJ);
            ASSERT_EQ (ties.size(), 1u);
            EXPECT_EQ (ties[0]->GetBarSpan(), 1);
            EXPECT_EQ (ties[0]->GetEndSlot(), 0);
        }
        const std::vector<CRawNote*> rest = Notes (c.restBar);
        ASSERT_EQ (rest.size(), 1u);
        EXPECT_EQ (rest[0]->m_clock, 0);
        EXPECT_EQ (rest[0]->m_slot, 0);
        EXPECT_EQ (rest[0]->GetValueIndex(), c.restValue);
        EXPECT_EQ (rest[0]->GetNumDots(), c.restDots);
        EXPECT_EQ ((rest[0]->GetPart (0)->m_links & THeadPart::TIE_IN) != 0, c.keptValue >= 0);
        EXPECT_EQ (rest[0]->GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
    }
}

// A note that runs past the last measure, or whose clock lies past it,
// cannot be placed: false, and the score is not cut short.
TEST_F (TrkBarRepairTest, FitItemToBarInTheLastMeasure)
{
    for (const int clock : { 1440, 1920 })
    {
        SCOPED_TRACE (clock);
        std::vector<CBarItem*> items = Fill (TrkBar (0, 3), { OneHead (clock, 700, HALF_NOTE_INDEX, 0) });
        EXPECT_FALSE (CTrkBarRepair (TrkBar (0, 3)).FitItemToBar (items.back()));
        EXPECT_EQ (m_score.GetNumBars(), 4);
    }
}

// A note tied on to a later note hands its tie to its rest in the next
// measure, which ends where the rest ends; the rest alone keeps the tie-out.
TEST_F (TrkBarRepairTest, FitItemToBarCarriesTheNotesOwnTie)
{
    Fill (TrkBar (0, 1), {});
    RawItems::TBytes tie = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 1440, 700, 1, 256, -6, -6, 60);
    std::vector<CBarItem*> items = Fill (TrkBar (0, 0), { OneHead (0, 0, HALF_NOTE_INDEX, 1), OneHead (1440, 700, HALF_NOTE_INDEX, 0, THeadPart::TIE_OUT), tie });

    ASSERT_TRUE (CTrkBarRepair (TrkBar (0, 0)).FitItemToBar (items[1]));

    const std::vector<CBarItem*> carried = ItemsOf (1, TIE_OBJ);
    ASSERT_EQ (carried.size(), 1u);
    EXPECT_EQ (carried[0]->m_slot, 0);
    EXPECT_EQ (carried[0]->GetBarSpan(), 0);
    EXPECT_EQ (carried[0]->GetEndSlot(), TrkBar (0, 1).ClockToSlot (480));
    EXPECT_EQ (ItemsOf (0, TIE_OBJ).size(), 1u);
    const std::vector<CRawNote*> rest = Notes (1);
    ASSERT_EQ (rest.size(), 1u);
    EXPECT_NE (rest[0]->GetPart (0)->m_links & THeadPart::TIE_OUT, 0);
}

// A marked tuplet takes the heads from its slot to its end slot and is
// applied to them; one that covers no head stays deleted; an unbeamed head
// outside every tuplet loses its numbers.
TEST_F (TrkBarRepairTest, RefitTuplet)
{
    RawItems::TBytes inside = OneHead (0, 100, 4, 0);
    RawItems::TBytes outside = OneHead (960, 600, QUARTER_NOTE_INDEX, 0);
    RawItems::SetRatio (outside, 3, 2);
    RawItems::TBytes tuplet = RawItems::Tuplet (0, 90, 300, 3, 2);
    RawItems::TBytes empty = RawItems::Tuplet (0, 800, 900, 5, 4);
    RawItems::Item (tuplet).SetNeedsUpdate (true);
    RawItems::Item (empty).SetNeedsUpdate (true);
    Fill (TrkBar (0, 0), { tuplet, inside, OneHead (240, 200, 4, 0), outside, empty });

    CTrkBarRepair (TrkBar (0, 0)).RefitTuplet (VOICE_0, 0);

    const std::vector<CBarItem*> tuplets = ItemsOf (0, TUPLET_OBJ);
    ASSERT_EQ (tuplets.size(), 1u);
    EXPECT_EQ (tuplets[0]->m_slot, 100);
    EXPECT_EQ (tuplets[0]->GetEndSlot(), 200);
    EXPECT_FALSE (tuplets[0]->NeedsUpdate());
    for (CRawNote* note : Notes (0))
    {
        const bool member = note->m_slot <= 200;
        EXPECT_EQ (note->HasFlag (CRawHead::HAS_TUPLET), member) << note->m_slot;
        EXPECT_EQ (note->m_tupletTop, member ? 3 : 0) << note->m_slot;
    }
}

// Slash notation: a tie from a slash head becomes rhythmic and turns above;
// one from a later head of a slash chord is hidden; a spanner from a plain
// note is shown and not rhythmic.
TEST_F (TrkBarRepairTest, RepairSlashNotes)
{
    RawItems::TBytes slash = Note (0, 0, QUARTER_NOTE_INDEX, 0, { { 0, 71, 0, THeadPart::TIE_OUT }, { 4, 77, 0, THeadPart::TIE_OUT } });
    AsRawHead (RawItems::Item (slash)).SetRhythmFlag (CRawHead::RHYTHMIC, true);
    for (int k = 0; k < 2; ++k)
        static_cast<CRawNote&> (RawItems::Item (slash)).GetPart (k)->m_flags = 2 << THeadPart::HEAD_TYPE_SHIFT;
    RawItems::TBytes below = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, 0, 0, 256, 0, 0, 71);
    reinterpret_cast<CTie&> (RawItems::Item (below)).m_height = -100;
    RawItems::TBytes upper = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, 0, 0, 256, 4, 4, 77);
    RawItems::Item (upper).m_flags |= BAR_ITEM_HIDDEN;
    RawItems::TBytes plain = OneHead (480, 256, QUARTER_NOTE_INDEX, 0, THeadPart::TIE_OUT);
    RawItems::TBytes fromPlain = RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 480, 256, 0, 512, -6, -6, 60);
    RawItems::Item (fromPlain).m_flags |= BAR_ITEM_HIDDEN;
    RawItems::TBytes next = OneHead (960, 512, QUARTER_NOTE_INDEX, 0);
    Fill (TrkBar (0, 0), { slash, below, upper, plain, fromPlain, next });

    CTrkBarRepair (TrkBar (0, 0)).RepairSlashNotes();

    const std::vector<CBarItem*> ties = ItemsOf (0, TIE_OBJ);
    ASSERT_EQ (ties.size(), 3u);
    const auto& first = static_cast<const CTie&> (*ties[0]);
    EXPECT_TRUE (first.IsRhythmic());
    EXPECT_TRUE (first.IsAbove());
    EXPECT_EQ (first.m_flags & BAR_ITEM_HIDDEN, 0);
    EXPECT_NE (ties[1]->m_flags & BAR_ITEM_HIDDEN, 0);
    const auto& third = static_cast<const CTie&> (*ties[2]);
    EXPECT_FALSE (third.IsRhythmic());
    EXPECT_EQ (third.m_flags & BAR_ITEM_HIDDEN, 0);

}

// Spanners are attached again to the notes at their slot (out bit) and at
// their end slot in their end measure (in bit).
TEST_F (TrkBarRepairTest, RelinkSpanners)
{
    RawItems::TBytes slur = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 0, 1, 512, -6, -6, 60);
    Fill (TrkBar (0, 0), { OneHead (0, 0, HALF_NOTE_INDEX, 0), slur });
    Fill (TrkBar (0, 1), { OneHead (0, 0, QUARTER_NOTE_INDEX, 0), OneHead (960, 512, QUARTER_NOTE_INDEX, 0) });

    CTrkBarRepair (TrkBar (0, 0)).RelinkSpanners();

    EXPECT_TRUE (Notes (0)[0]->HasLink (CRawNote::SLUR_OUT));
    EXPECT_FALSE (Notes (0)[0]->HasLink (CRawNote::SLUR_IN));
    EXPECT_FALSE (Notes (1)[0]->HasLink (CRawNote::SLUR_IN));
    EXPECT_TRUE (Notes (1)[1]->HasLink (CRawNote::SLUR_IN));
}

// Records come back to their natural sizes, notes without heads are
// deleted, and a hairpin ending past the last measure ends in it.
TEST_F (TrkBarRepairTest, RepairItemSizes)
{
    RawItems::TBytes grown = OneHead (0, 0, QUARTER_NOTE_INDEX, 0);
    grown.resize (grown.size() + 8, 0);
    RawItems::Item (grown).m_length = static_cast<std::int16_t> (grown.size());
    RawItems::TBytes empty = Note (480, 256, QUARTER_NOTE_INDEX, 0, {});
    RawItems::TBytes hairpin = RawItems::Record (HAIRPIN_OBJ, 72, 960, 512);
    RawItems::Item (hairpin).SetRecordInt16 (HairpinField::BAR_SPAN, 5);
    RawItems::Item (hairpin).SetRecordInt16 (HairpinField::END_SLOT, 300);
    Fill (TrkBar (0, 2), { grown, empty, hairpin });

    CTrkBarRepair (TrkBar (0, 2)).RepairItemSizes();

    const std::vector<CBarItem*> records = RawItems::Records (*TrkBar (0, 2).GetItems());
    ASSERT_EQ (records.size(), 3u);
    EXPECT_EQ (records[0]->m_length, records[0]->GetSize());
    EXPECT_TRUE (records[1]->IsMarkedDeleted());
    EXPECT_EQ (records[2]->GetRecordInt16 (HairpinField::BAR_SPAN), 1);
    EXPECT_EQ (records[2]->GetRecordInt16 (HairpinField::END_SLOT), MAX_SLOT);
}
