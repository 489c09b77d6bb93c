// The smaller editing services of a track-bar: free spans and gaps of a
// voice, a spanner's clocks across measures, part-alteration ids, and the
// number helpers.

#include "model/items/TrkBarFixture.h"

#include "notation/CTrkBarEditing.h"

#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/items/CurrentChain.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CScoreTask.h"
#include "notation/CNote.h"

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

// A copy of a half note at clock 0 takes the voice of a whole rest, joins a
// half note of voice 0 there as a chord, and goes into the first voice no
// note takes otherwise; it is spelled for the clef and key and tied on when
// its length runs past its value.
TEST_F (TrkBarEditingTest, PlaceNoteCopy)
{
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> voice;
        int asked;          // the voice asked for (-1 any)
        int length;
        int notes;          // live notes afterwards
        int parts;          // head parts of the result
        int resultVoice;
        bool tied;
    };
    const std::vector<TCase> cases {
        { "over a whole rest", { RawItems::Rest (0, 0, WHOLE) }, -1, 960, 1, 1, 0, false },
        { "onto a half note", { RawItems::Note (0, 0, HALF) }, -1, 960, 1, 2, 0, false },
        { "beside a quarter note", { RawItems::Note (0, 0, QUARTER) }, -1, 960, 2, 1, 1, false },
        { "into the asked voice", { RawItems::Note (0, 0, HALF) }, 2, 960, 2, 1, 2, false },
        { "longer than its value", {}, -1, 1440, 1, 1, 0, true },
    };
    RawItems::TBytes source = TrkBarFixture::Note (0, 0, HALF, 0, { { 0, 61, 0, 0, 0 } });
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fill (TrkBar (0, 0), c.voice);
        CNote* placed = CTrkBarEditing (TrkBar (0, 0)).PlaceNoteCopy (static_cast<CNote&> (RawItems::Item (source)), c.length,
                                                                       c.asked);
        ASSERT_NE (placed, nullptr);
        EXPECT_EQ (placed->GetVoice(), c.resultVoice);
        EXPECT_EQ (placed->m_numParts, c.parts);
        const THeadPart& head = *placed->GetPart (c.parts - 1);
        EXPECT_EQ (head.m_pitch, 61);
        EXPECT_EQ (head.GetAccidental(), 1);       // C sharp in C major
        EXPECT_EQ (head.m_sPos, -6);
        EXPECT_EQ ((head.m_links & THeadPart::TIE_OUT) != 0, c.tied);
        int notes = 0;
        CBarItem* cursor = nullptr;
        while (TrkBar (0, 0).GetNextAnyNote (cursor))
            ++notes;
        EXPECT_EQ (notes, c.notes);
    }
}

// A source with more heads than a copy holds is copied with its first ones.
TEST_F (TrkBarEditingTest, PlaceNoteCopyOfAHugeChord)
{
    std::vector<TrkBarFixture::THead> heads;
    for (int k = 0; k < 200; ++k)
        heads.push_back ({ 0, 20 + k % 100, 0, 0, 0 });
    RawItems::TBytes source = TrkBarFixture::Note (0, 0, HALF, 0, heads);
    Fill (TrkBar (0, 0), {});
    CNote* placed = CTrkBarEditing (TrkBar (0, 0)).PlaceNoteCopy (static_cast<CNote&> (RawItems::Item (source)), 960, -1);
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->m_numParts, CTrkBarEditing::MAX_COPY_PARTS);
    EXPECT_EQ (placed->m_length, RhythmField::NOTE_FIXED_SIZE + CTrkBarEditing::MAX_COPY_PARTS * RhythmField::PART_SIZE);
}

namespace
{
    // A task that records the track-bars it is asked to save.
    class CRangeSavingTask : public CScoreTask
    {
    public:
        bool SaveTrkBar (CTrkBar& trkBar) override
        {
            saved.push_back (trkBar.GetBarIndex());
            return true;
        }
        bool SaveTrkBar (int, int bar) override
        {
            saved.push_back (bar);
            return true;
        }
        std::vector<int> saved;
    };
}

// The notes and rests of the voice from a clock for a length go, across the
// bar line, with the ties into and out of them; the task saves the next
// measure's track-bar before it is touched.
TEST_F (TrkBarEditingTest, DeleteHeadsInRange)
{
    auto tie = RawItems::Spanner (TIE_OBJ, GetItemTypeInfo (TIE_OBJ).length, 480, 256, 1, 0, -6, -6, 60);
    Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, QUARTER, 0, { { -6, 60, 0, 0, 0 } }),
                           TrkBarFixture::Note (480, 256, HALF, 0, { { -6, 60, 0, THeadPart::TIE_OUT, 0 } }), tie,
                           RawItems::Note (1440, 768, QUARTER, 0, 1) });
    Fill (TrkBar (0, 1), { TrkBarFixture::Note (0, 0, QUARTER, 0, { { -6, 60, 0, THeadPart::TIE_IN, 0 } }),
                           RawItems::Note (480, 256, QUARTER) });
    TrkBar (0, 2).LinkChain();
    CRangeSavingTask task;

    CTrkBarEditing (TrkBar (0, 0)).DeleteHeadsInRange (task, 0, 480, 1920, VOICE_0);

    const auto live = [this] (int bar) {
        std::vector<std::pair<int, int>> items;
        CBarItem* cursor = nullptr;
        while (TrkBar (0, bar).GetNextItem (cursor, TItemSV { -1, -1 }))
            items.emplace_back (cursor->m_clock, static_cast<int> (cursor->m_type));
        return items;
    };
    const int note = static_cast<int> (NOTE_OBJ);
    EXPECT_EQ (live (0), (std::vector<std::pair<int, int>> { { 0, note }, { 1440, note } }));
    EXPECT_EQ (live (1), (std::vector<std::pair<int, int>> { { 480, note } }));
    EXPECT_EQ (task.saved, (std::vector<int> { 1 }));
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 2));
}

// A tied-into note deleted on its own takes its tie from the measure before,
// whose track-bar the task saves first; the note the tie came from stays.
TEST_F (TrkBarEditingTest, DeleteHeadsInRangeTakesTheTieIn)
{
    auto tie = RawItems::Spanner (TIE_OBJ, GetItemTypeInfo (TIE_OBJ).length, 480, 256, 1, 0, -6, -6, 60);
    Fill (TrkBar (0, 0), { TrkBarFixture::Note (480, 256, HALF, 0, { { -6, 60, 0, THeadPart::TIE_OUT, 0 } }), tie });
    Fill (TrkBar (0, 1), { TrkBarFixture::Note (0, 0, QUARTER, 0, { { -6, 60, 0, THeadPart::TIE_IN, 0 } }) });
    CRangeSavingTask task;

    CTrkBarEditing (TrkBar (0, 1)).DeleteHeadsInRange (task, 0, 0, 480, VOICE_0);

    EXPECT_EQ (task.saved, (std::vector<int> { 0 }));
    CBarItem* cursor = nullptr;
    EXPECT_FALSE (TrkBar (0, 0).FindNextOfType (cursor, TIE_OBJ));
    cursor = nullptr;
    EXPECT_TRUE (TrkBar (0, 0).GetNextNote (cursor, VOICE_0));
    cursor = nullptr;
    EXPECT_FALSE (TrkBar (0, 1).GetNextNote (cursor, VOICE_0));
}

// Every live item of the track-bar is queued for repaint; the current
// track-bar is the same afterwards.
TEST_F (TrkBarEditingTest, RepaintItems)
{
    std::vector<RawItems::TBytes> records { RawItems::Note (0, 0, QUARTER), RawItems::Rest (480, 256, QUARTER),
                                            RawItems::Note (960, 512, QUARTER) };
    RawItems::SetDeleted (records[1]);
    Fill (TrkBar (0, 1), records);
    static int queued = 0;
    queued = 0;
    gRepaintLinks.addSelectionRect = [] (CScore*, int, const juce::Rectangle<int>&) { ++queued; };
    gScore = &m_score;
    TrkBar (0, 3).LinkChain();

    CTrkBarEditing (TrkBar (0, 1)).RepaintItems();

    EXPECT_EQ (queued, 2);
    EXPECT_EQ (gCurTrkBar, &TrkBar (0, 3));
    gScore = nullptr;
}

// The buffer conveniences: a record at a clock, copies and swaps of whole
// buffers, and what the measure answers.
TEST_F (TrkBarEditingTest, BufferConveniences)
{
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, QUARTER), RawItems::Note (960, 512, QUARTER) });
    CTrkBarEditing editing (TrkBar (0, 0));
    RawItems::TBytes text = RawItems::Record (TEXT_OBJ, 80, -20, 0);
    CBarItem* placed = editing.InsertItemAtClock (RawItems::Item (text));
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->m_clock, 0);
    ASSERT_NE (editing.InsertRecordAtClock (700, RawItems::Item (text)), nullptr);
    std::vector<CBarItem*> records = RawItems::Records (*TrkBar (0, 0).GetItems());
    ASSERT_EQ (records.size(), 4u);
    EXPECT_EQ (records[2]->m_type, TEXT_OBJ);      // between the clocks 0 and 960

    editing.CopyItemsTo (TrkBar (0, 1));
    EXPECT_EQ (RawItems::Records (*TrkBar (0, 1).GetItems()).size(), 4u);
    Fill (TrkBar (0, 2), {});
    CItemArray* mine = TrkBar (0, 0).GetItems();
    editing.SwapItemBuffers (TrkBar (0, 2));
    EXPECT_EQ (TrkBar (0, 2).GetItems(), mine);
    EXPECT_TRUE (RawItems::Records (*TrkBar (0, 0).GetItems()).empty());
    CTrkBarEditing (TrkBar (0, 2)).ReleaseItems (true);
    EXPECT_EQ (TrkBar (0, 2).GetItems(), nullptr);

    EXPECT_TRUE (CTrkBarEditing (TrkBar (0, 0)).IsFirstInSystem());
    EXPECT_FALSE (CTrkBarEditing (TrkBar (0, 1)).IsFirstInSystem());
    TMeter meter {};
    CTrkBarEditing (TrkBar (0, 1)).GetMeter (meter);
    EXPECT_EQ (meter.m_barClocks, 1920);
    EXPECT_EQ (CTrkBarEditing (TrkBar (0, 1)).GetPickupGap(), 0);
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
