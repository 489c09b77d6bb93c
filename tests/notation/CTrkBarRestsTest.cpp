#include "model/items/EntryFixture.h"

#include "notation/CTrkBarEntry.h"
#include "model/items/CRawMemory.h"
#include "notation/CTrkBarRests.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "prefs/TPrefs.h"

using EntryFixture::NoteAt;
using EntryFixture::RestAt;
using EntryFixture::THeadInfo;

namespace
{
    class TrkBarRestsTest : public EntryFixture::Test
    {
    protected:
        // Sets the measure's meter.
        void SetMeter (int top, int bottom)
        {
            CBar& bar = *m_score.GetBar (0);
            bar.m_meter.m_topNum = static_cast<std::uint8_t> (top);
            bar.m_meter.m_botNum = static_cast<std::uint8_t> (bottom);
            bar.m_meter.CalcWidth();
            bar.m_actualLength = bar.m_meter.m_barClocks;
        }

        // Fills voice 0 of staff 0 from clock 0 without re-layout.
        bool FillVoice() { return CTrkBarRests (TrkBar (0, 0)).FillRests ({ 0, 0 }, 0, false, false); }
    };

    // A triplet eighth (three in the time of two) at a clock.
    RawItems::TBytes TripletEighth (int clock, int slot)
    {
        RawItems::TBytes note = RawItems::Note (clock, slot, 4);
        RawItems::SetRatio (note, 3, 2);
        return note;
    }

    // A half note at 2:1 (one of a double-note tremolo's pair) at a clock.
    RawItems::TBytes TwoToOneHalf (int clock, int slot)
    {
        RawItems::TBytes note = RawItems::Note (clock, slot, 2);
        RawItems::SetRatio (note, 2, 1);
        return note;
    }
}

// The beat unit: three meter units for /8 meters and compound meters,
// otherwise one.
TEST_F (TrkBarRestsTest, BeatUnitFollowsTheMeter)
{
    const struct { int top, bottom, unit; } cases[] = {
        { 4, 4, 480 }, { 3, 4, 480 }, { 6, 8, 720 }, { 5, 8, 720 }, { 2, 8, 720 }, { 12, 16, 360 }, { 3, 16, 360 }, { 2, 2, 960 },
    };
    for (const auto& c : cases)
    {
        SetMeter (c.top, c.bottom);
        EXPECT_EQ (CTrkBarRests (TrkBar (0, 0)).GetBeatUnit(), c.unit) << c.top << "/" << c.bottom;
    }
}

// The rests that fill a voice after its notes, by meter: beats, pairs of
// beats, dotted beats in compound time, and the group of a running triplet.
TEST_F (TrkBarRestsTest, GapsAreFilledAlongTheBeats)
{
    struct TCase
    {
        const char* name;
        int top, bottom;
        std::vector<RawItems::TBytes> notes;
        std::vector<THeadInfo> expected;
    };
    const std::vector<TCase> cases = {
        { "4/4 quarter", 4, 4, { RawItems::Note (0, 0, 3) }, { NoteAt (0, 3), RestAt (480, 3), RestAt (960, 2) } },
        { "4/4 eighth", 4, 4, { RawItems::Note (0, 0, 4) },
          { NoteAt (0, 4), RestAt (240, 4), RestAt (480, 3), RestAt (960, 2) } },
        { "4/4 half in the middle", 4, 4, { RawItems::Note (480, 256, 2) },
          { RestAt (0, 3), NoteAt (480, 2), RestAt (1440, 3) } },
        { "6/8 dotted quarter", 6, 8, { RawItems::Note (0, 0, 3) },
          { NoteAt (0, 3), RestAt (480, 4), RestAt (720, 3, 1) } },
        { "5/8 eighth", 5, 8, { RawItems::Note (0, 0, 4) }, { NoteAt (0, 4), RestAt (240, 3), RestAt (720, 3) } },
        { "triplet eighth", 4, 4, { TripletEighth (0, 0) },
          { NoteAt (0, 4, 0, 3, 2), RestAt (160, 4, 0, 3, 2), RestAt (320, 4, 0, 3, 2), RestAt (480, 3), RestAt (960, 2) } },
        // A 2:1 pair starting off its span's grid ends the full bar: its
        // group is not closed past the bar line.
        { "3/4 ending in an off-grid 2:1 pair", 3, 4, { RawItems::Note (0, 0, 3), TwoToOneHalf (480, 256), TwoToOneHalf (960, 512) },
          { NoteAt (0, 3), NoteAt (480, 2, 0, 2, 1), NoteAt (960, 2, 0, 2, 1) } },
    };
    for (const TCase& c : cases)
    {
        SetMeter (c.top, c.bottom);
        Fill (TrkBar (0, 0), c.notes);
        EXPECT_TRUE (FillVoice()) << c.name;
        EXPECT_EQ (Heads (0), c.expected) << c.name;
    }
}

// A gap found directly: 240 to the bar's end in 4/4 gives an eighth, a
// quarter and a half; 720 to 1440 in 6/8 one dotted quarter.
TEST_F (TrkBarRestsTest, SingleGaps)
{
    Fill (TrkBar (0, 0), {});
    TGapInfo info;
    ASSERT_TRUE (CTrkBarRests (TrkBar (0, 0)).FillGap ({ 0, 0 }, 240, 1920, false, &info));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { RestAt (240, 4), RestAt (480, 3), RestAt (960, 2) }));

    SetMeter (6, 8);
    Fill (TrkBar (0, 0), {});
    TGapInfo compound;
    ASSERT_TRUE (CTrkBarRests (TrkBar (0, 0)).FillGap ({ 0, 0 }, 720, 1440, false, &compound));
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { RestAt (720, 3, 1) }));
}

// An empty voice gets no rests; rests after the from-clock are made again;
// overlapping rests give way.
TEST_F (TrkBarRestsTest, EmptyVoicesAndOldRests)
{
    Fill (TrkBar (0, 0), {});
    EXPECT_TRUE (FillVoice());
    EXPECT_TRUE (Heads (0).empty());

    // A stale whole-bar rest behind a quarter note is replaced.
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 3), RawItems::Rest (480, 256, 1) });
    EXPECT_TRUE (FillVoice());
    EXPECT_EQ (Heads (0), (std::vector<THeadInfo> { NoteAt (0, 3), RestAt (480, 3), RestAt (960, 2) }));

    // Voice 1 is left alone.
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 3, 0, 1) });
    EXPECT_TRUE (FillVoice());
    EXPECT_EQ (Heads (1), (std::vector<THeadInfo> { NoteAt (0, 3) }));
}

// With hideEarlier, rests before the last insertion's clock are hidden.
TEST_F (TrkBarRestsTest, HidesRestsBeforeTheInsertion)
{
    Fill (TrkBar (0, 0), { RawItems::Note (960, 512, 2) });
    gInsertClock = 960;
    ASSERT_TRUE (CTrkBarRests (TrkBar (0, 0)).FillRests ({ 0, 0 }, CTrkBarRests::NO_CLOCK, true, false));
    CBarItem* rest = nullptr;
    ASSERT_TRUE (CTrkBarRests (TrkBar (0, 0)).GetNextRest (rest, { 0, 0 }));
    EXPECT_EQ (rest->m_clock, 0);
    EXPECT_TRUE (rest->IsHidden());
    EXPECT_TRUE (rest->IsMarked());
}

// A full buffer: the rest cannot be made and the fill reports it.
TEST_F (TrkBarRestsTest, FailsWhenNoRestCanBeMade)
{
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 3) });
    CRawMemory::FailAfter (0);
    EXPECT_FALSE (FillVoice());
    CRawMemory::Reset();
}
