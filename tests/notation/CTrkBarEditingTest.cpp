// The smaller editing services of a track-bar: free spans and gaps of a
// voice, a spanner's clocks across measures, part-alteration ids, and the
// number helpers.

#include "model/items/TrkBarFixture.h"

#include "notation/CTrkBarEditing.h"

namespace
{
    constexpr int WHOLE = 1;
    constexpr int HALF = 2;
    constexpr int QUARTER = 3;

    class TrkBarEditingTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 4, 4, 1);
        }
    };

    const TItemSV VOICE_0 { 0, 0 };
}

// A quarter at 480 is free over a quarter there, not over a half; notes that
// overlap the span from before or inside it take it.
TEST_F (TrkBarEditingTest, IsSpanFree)
{
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> notes;
        bool free;
    };
    const std::vector<TCase> cases {
        { "quarter there", { RawItems::Note (480, 256, QUARTER) }, true },
        { "half there", { RawItems::Note (480, 256, HALF) }, false },
        { "half from before", { RawItems::Note (0, 0, HALF) }, false },
        { "quarter inside", { RawItems::Note (0, 0, QUARTER), RawItems::Note (720, 300, QUARTER) }, false },
        { "before and after", { RawItems::Note (0, 0, QUARTER), RawItems::Note (960, 512, QUARTER) }, true },
        { "other voice", { RawItems::Note (480, 256, HALF, 0, 1) }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fill (TrkBar (0, 0), c.notes);
        EXPECT_EQ (CTrkBarEditing (TrkBar (0, 0)).IsSpanFree (VOICE_0, 480, 480), c.free);
    }
}

// The first gap or overlap of a voice, and a voice that fills its measure.
TEST_F (TrkBarEditingTest, FindFirstGap)
{
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> heads;
        bool found;
        int clock;
    };
    const std::vector<TCase> cases {
        { "gap after a quarter", { RawItems::Note (0, 0, QUARTER), RawItems::Note (960, 512, HALF) }, true, 480 },
        { "overlap", { RawItems::Note (0, 0, HALF), RawItems::Note (480, 256, HALF) }, true, 0 },
        { "short voice", { RawItems::Note (0, 0, QUARTER), RawItems::Rest (480, 256, QUARTER) }, true, 960 },
        { "full voice", { RawItems::Note (0, 0, HALF), RawItems::Rest (960, 512, HALF) }, false, 1920 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fill (TrkBar (0, 0), c.heads);
        int clock = -1;
        EXPECT_EQ (CTrkBarEditing (TrkBar (0, 0)).FindFirstGap (VOICE_0, clock), c.found);
        EXPECT_EQ (clock, c.clock);
    }
}

// Over measures without heads the ends come from the slots on the measures'
// lengths; heads at the slots give their clocks; a tie at a head ends with it.
TEST_F (TrkBarEditingTest, GetSpanClocks)
{
    auto slur = RawItems::Spanner (SLUR_OBJ, GetItemTypeInfo (SLUR_OBJ).length, 0, 256, 2, 512, 0, 0, 60);
    Fill (TrkBar (0, 0), { slur });
    CBarItem* item = TrkBar (0, 0).GetFirstItem();
    TSpanClocks clocks = CTrkBarEditing (TrkBar (0, 0)).GetSpanClocks (*item);
    EXPECT_EQ (clocks.start, (256 * 1920 + 511) / 1024);
    EXPECT_EQ (clocks.end, 2 * 1920 + (512 * 1920 + 511) / 1024);

    Fill (TrkBar (0, 2), { RawItems::Note (0, 0, QUARTER), RawItems::Note (480, 512, QUARTER) });
    clocks = CTrkBarEditing (TrkBar (0, 0)).GetSpanClocks (*item);
    EXPECT_EQ (clocks.end, 2 * 1920 + 480);

    auto tie = RawItems::Spanner (TIE_OBJ, GetItemTypeInfo (TIE_OBJ).length, 480, 256, 1, 0, 0, 0, 60);
    Fill (TrkBar (0, 0), { RawItems::Note (480, 256, HALF), tie });
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).FindNextOfType (cursor, TIE_OBJ));
    clocks = CTrkBarEditing (TrkBar (0, 0)).GetSpanClocks (*cursor);
    EXPECT_EQ (clocks.start, 480);
    EXPECT_EQ (clocks.end, 1440);
}

// An id the item has stays; the lowest free one among its kind is given;
// none when all 15 are taken; deleted items and other kinds do not count.
TEST_F (TrkBarEditingTest, AssignAlterId)
{
    std::vector<RawItems::TBytes> records;
    for (int id = 1; id <= 2; ++id)
    {
        records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
        RawItems::Item (records.back()).SetAlterId (id);
    }
    records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
    RawItems::Item (records.back()).SetAlterId (4);
    RawItems::SetDeleted (records.back());
    records.push_back (RawItems::Record (HITPOINT_OBJ, 120, 0, 0));
    RawItems::Item (records.back()).SetAlterId (3);
    records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
    records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
    RawItems::Item (records.back()).SetAlterId (3);
    std::vector<CBarItem*> items = Fill (TrkBar (0, 0), records);

    CTrkBarEditing editing (TrkBar (0, 0));
    EXPECT_EQ (editing.AssignAlterId (*items[5]), 3);
    EXPECT_EQ (editing.AssignAlterId (*items[4]), 4);
    EXPECT_EQ (items[4]->GetAlterId(), 4);

    records.clear();
    for (int id = 1; id <= 15; ++id)
    {
        records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
        RawItems::Item (records.back()).SetAlterId (id);
    }
    records.push_back (RawItems::Record (TEXT_OBJ, 80, 0, 0));
    items = Fill (TrkBar (0, 0), records);
    EXPECT_EQ (CTrkBarEditing (TrkBar (0, 0)).AssignAlterId (*items.back()), -1);
    EXPECT_EQ (items.back()->GetAlterId(), 0);
}

TEST (TrkBarEditingNumbers, RoundToMultiple)
{
    struct TCase
    {
        int a, b, expected;
    };
    for (const TCase& c : { TCase { 0, 480, 0 }, TCase { 240, 480, 0 }, TCase { 241, 480, 480 }, TCase { 719, 480, 480 },
                            TCase { 720, 480, 480 }, TCase { 721, 480, 960 }, TCase { 10, 3, 9 } })
        EXPECT_EQ (RoundToMultiple (c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST (TrkBarEditingNumbers, FindSplitPitch)
{
    EXPECT_EQ (FindSplitPitch ({ 60, 64, 67, 40 }, 55), 41);     // more than an octave below
    EXPECT_EQ (FindSplitPitch ({ 72, 70, 68, 63 }, 55), 64);     // 5 below from the fourth on
    EXPECT_EQ (FindSplitPitch ({ 72, 66, 64 }, 55), 55);         // 6 below the first: not wide
    EXPECT_EQ (FindSplitPitch ({}, 55), 55);
}
