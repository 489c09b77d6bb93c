#include "model/items/EntryFixture.h"

#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CBeatChart.h"
#include "music/TMeter.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"

#include <utility>
#include <vector>

namespace
{
    class BarBeatChartTest : public EntryFixture::Test
    {
    protected:
        CBar& Bar() { return *m_score.GetBar (0); }

        // The chart's slots as (position, clock) pairs.
        std::vector<std::pair<int, int>> Slots()
        {
            std::vector<std::pair<int, int>> slots;
            const CBeatChart* chart = Bar().GetBeatChart();
            for (int i = 0; chart != nullptr && i < chart->GetNumPulses(); ++i)
                slots.emplace_back (chart->GetPulse (i).slot, chart->GetPulse (i).clock);
            return slots;
        }

        // Places the measure on its system: spacing unit 100, xPos 1600,
        // width 9600, notes offset 200, right gap 100.
        void SetGeometry()
        {
            Bar().GetLine()->m_maxSpacing = 100;
            Bar().m_xPos = 1600;
            Bar().m_width = 9600;
            Bar().m_notesOffset = 200;
            Bar().m_rightGap = 100;
        }

        // Gives the chart pulses at (position, clock) pairs.
        void SetChart (const std::vector<std::pair<int, int>>& pulses)
        {
            ASSERT_TRUE (Bar().NewBeatChart (static_cast<int> (pulses.size()), false));
            CBeatChart& chart = *Bar().GetBeatChart();
            for (std::size_t i = 0; i < pulses.size(); ++i)
            {
                chart.GetPulse (static_cast<int> (i)).slot = static_cast<std::int16_t> (pulses[i].first);
                chart.GetPulse (static_cast<int> (i)).clock = static_cast<std::int16_t> (pulses[i].second);
            }
        }
    };
}

// An empty 4/4 measure: four beat slots with the quarter's width, the last
// one taking the end-of-bar space (300 × 4 = 1200, less 100 at the end).
TEST_F (BarBeatChartTest, EmptyMeasureGetsFourBeatSlots)
{
    ASSERT_TRUE (Bar().BuildBeatChart());
    EXPECT_EQ (Slots(), (std::vector<std::pair<int, int>> { { 0, 0 }, { 279, 480 }, { 558, 960 }, { 837, 1440 } }));
    EXPECT_EQ (static_cast<int> (Bar().m_bcWidth), 1100);
    EXPECT_EQ (static_cast<int> (Bar().m_naturalWidth), 1100);
    EXPECT_EQ (static_cast<int> (Bar().m_firstSlotSpace), 0);
    EXPECT_EQ (Bar().GetBeatChart()->GetPulse (0).space, 300);
    EXPECT_EQ (Bar().GetBeatChart()->GetPulse (3).space, 200);
}

// Notes that fill the bar give their own slots only; a locked measure keeps
// its chart; notes move onto the new slots.
TEST_F (BarBeatChartTest, NotesGiveTheSlots)
{
    auto items = Fill (TrkBar (0, 0), { RawItems::Note (0, 100, 2), RawItems::Note (960, 900, 2) });
    ASSERT_TRUE (Bar().BuildBeatChart());
    const auto slots = Slots();
    ASSERT_EQ (slots.size(), 2u);
    EXPECT_EQ (slots[0].second, 0);
    EXPECT_EQ (slots[1].second, 960);
    std::vector<int> noteSlots;
    for (const CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        noteSlots.push_back (item->m_slot);
    EXPECT_EQ (noteSlots, (std::vector<int> { slots[0].first, slots[1].first }));

    Bar().m_flags |= CBar::LOCKED;
    Fill (TrkBar (0, 0), {});
    ASSERT_TRUE (Bar().BuildBeatChart());
    EXPECT_EQ (Slots(), slots);
}

// A single slot is centred when the score centres single notes.
TEST_F (BarBeatChartTest, SingleSlotIsCentred)
{
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 1) });
    m_score.m_settings.centerSingleNotes = true;
    ASSERT_TRUE (Bar().BuildBeatChart());
    const CBeatChart& chart = *Bar().GetBeatChart();
    ASSERT_EQ (chart.GetNumPulses(), 1);
    EXPECT_EQ (chart.GetPulse (0).slot, 410);
    EXPECT_EQ (chart.GetPulse (0).numSlots, 614);
}

// A pickup whose content (a half note) is shorter than the bar: the content
// ends at the barline and the empty beat after it gets a slot.
TEST_F (BarBeatChartTest, PickupFillsItsEmptyBeats)
{
    Bar().m_flags |= CBar::PICKUP;
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 2) });
    ASSERT_TRUE (Bar().BuildBeatChart());
    EXPECT_EQ (static_cast<int> (Bar().m_actualLength), 960);
    std::vector<int> clocks;
    for (const auto& slot : Slots())
        clocks.push_back (slot.second);
    EXPECT_EQ (clocks, (std::vector<int> { 960, 1440 }));
}

// Position to clock: within 64 positions of a slot its clock; otherwise
// interpolated and rounded to the smaller of the slot distance and a
// quarter. Clock to position (exact): within 16 clocks of a slot its
// position, otherwise interpolated.
TEST_F (BarBeatChartTest, SnappingOfPositionsAndClocks)
{
    SetChart ({ { 0, 0 }, { 512, 240 }, { 768, 960 } });
    const struct { int position, clock; } positions[] = {
        { 0, 0 }, { 60, 0 }, { 64, 0 }, { 200, 0 }, { 300, 240 }, { 450, 240 }, { 576, 240 },
        { 640, 480 }, { 700, 960 }, { 900, 1440 }, { 1023, 1440 },
    };
    for (const auto& p : positions)
        EXPECT_EQ (Bar().PosToClock (p.position), p.clock) << p.position;

    const struct { int clock, position; } clocks[] = {
        { 0, 0 }, { 10, 0 }, { 15, 0 }, { 20, 43 }, { 250, 512 }, { 600, 640 }, { 960, 768 },
    };
    for (const auto& c : clocks)
        EXPECT_EQ (Bar().ClockToPos (c.clock, true), c.position) << c.clock;
}

// Positions and page x: the first slot lies at the note area's left edge
// (plus the first slot's gap), positions map back to themselves, and x left
// of the note area gives 0 (or, unclamped, a negative position), right of
// it 1023.
TEST_F (BarBeatChartTest, PositionsAndPageX)
{
    SetGeometry();
    SetChart ({ { 0, 0 }, { 512, 960 } });

    const int left = Bar().GetLeft() + Bar().GetNotesOffset();
    EXPECT_GT (Bar().GetNotesRight(), left);
    EXPECT_EQ (Bar().PosToX (0), left);
    EXPECT_LT (Bar().PosToX (512), Bar().PosToX (1023));
    for (const int p : { 0, 100, 512, 800, 1023 })
        EXPECT_NEAR (Bar().XToPos (Bar().PosToX (p), false), p, 2) << p;

    EXPECT_EQ (Bar().XToPos (left - 40, false), 0);
    EXPECT_LT (Bar().XToPos (left - 40, true), 0);
    EXPECT_EQ (Bar().XToPos (Bar().GetRight() + 100, false), 1023);
    EXPECT_EQ (Bar().XToPos (Bar().GetRight() + 100, true), 1023);
}

// The linear conversions: clocks over the whole measure, page x over the
// note area back to clocks, distances to positions, and the next position
// either way that lies at another x.
TEST_F (BarBeatChartTest, LinearConversions)
{
    SetGeometry();

    EXPECT_EQ (Bar().ClockToX (0), Bar().GetLeft());
    EXPECT_NEAR (Bar().ClockToX (1920), Bar().GetLeft() + Bar().GetWidth(), 1);
    EXPECT_EQ (Bar().XToClock (Bar().GetLeft() + Bar().GetNotesOffset()), 0);
    EXPECT_EQ (Bar().XToClock (Bar().GetLeft() - 50), 0);
    EXPECT_NEAR (Bar().XToClock (Bar().GetLeft() + Bar().GetWidth() - Bar().GetRightGap()), 1920, 10);
    EXPECT_EQ (Bar().XDistToPos (0), 0);
    EXPECT_NEAR (Bar().XDistToPos (Bar().GetNotesRight() - Bar().GetNotesLeft()), 1024, 1);

    EXPECT_EQ (Bar().SnapX (100, 0), 100);
    const int next = Bar().SnapX (100, 1);
    EXPECT_GT (next, 100);
    EXPECT_NE (Bar().PosToX (next), Bar().PosToX (100));
    EXPECT_EQ (Bar().PosToX (next - 1), Bar().PosToX (100));
    EXPECT_EQ (Bar().SnapX (1020, 5), 1023);
    const int back = Bar().SnapX (100, -1);
    EXPECT_LT (back, 100);
    EXPECT_NE (Bar().PosToX (back), Bar().PosToX (100));
    EXPECT_EQ (Bar().PosToX (back + 1), Bar().PosToX (100));
    EXPECT_EQ (Bar().SnapX (3, -5), 0);

    // A measure without width has one x for every position: the walk
    // stops at the slot range's ends, either way.
    Bar().m_width = 0;
    EXPECT_EQ (Bar().SnapX (500, -1), 0);
    EXPECT_EQ (Bar().SnapX (500, 1), 1023);
}

// A meter read with zero counts (no pulses, no beat, no bar) builds a chart
// without dividing by zero.
TEST_F (BarBeatChartTest, ZeroMeterCountsDoNotDivideByZero)
{
    Fill (TrkBar (0, 0), { RawItems::Note (0, 0, 3) });
    Bar().m_meter.m_numPulses = 0;
    Bar().m_meter.m_beatClocks = 0;
    EXPECT_TRUE (Bar().BuildBeatChart());
    Bar().m_meter.m_barClocks = 0;
    Bar().m_actualLength = 0;
    Fill (TrkBar (0, 0), {});
    EXPECT_TRUE (Bar().BuildBeatChart());
    EXPECT_GE (Bar().GetBeatChart()->GetNumPulses(), 1);
}

namespace
{
    // The spaces of a chart's pulses.
    std::vector<int> PulseSpaces (CBar& bar)
    {
        std::vector<int> spaces;
        const CBeatChart* chart = bar.GetBeatChart();
        for (int i = 0; chart != nullptr && i < chart->GetNumPulses(); ++i)
            spaces.push_back (chart->GetPulse (i).space);
        return spaces;
    }
}

// A measure the score adds takes its neighbour's meter; each evenly spaced
// pulse gets the score's note-spacing value of the beat's class
// (480 / beat clocks + 3: row 4 for a quarter beat, 5 for an eighth, 3 for
// a half), not the plain width 200.
TEST_F (BarBeatChartTest, AddedMeasureTakesTheScoreNoteSpacing)
{
    const struct { int kind, pulses, space; } rows[] = {
        { TMeter::KIND_4_4, 4, ROW_WIDTHS[4] },
        { TMeter::KIND_6_8, 6, ROW_WIDTHS[5] },
        { TMeter::KIND_CUT_TIME, 2, ROW_WIDTHS[3] },
    };
    for (const auto& row : rows)
    {
        const int last = m_score.GetNumBars() - 1;
        m_score.GetBar (last)->m_meter.Init (row.kind, false);
        CBar* added = m_score.AppendBar();
        ASSERT_NE (added, nullptr);
        EXPECT_EQ (PulseSpaces (*added), std::vector<int> (static_cast<std::size_t> (row.pulses), row.space)) << row.kind;
    }
}

// Another note-spacing preset of the score gives a new measure other pulse
// spaces; a measure without a score keeps the plain width 200.
TEST_F (BarBeatChartTest, NewMeasureFollowsThePresetOrKeepsThePlainWidth)
{
    SetNoteSpacingPreset (m_score.m_noteSpacing, 1.0f, 1);
    const int fibonacci = m_score.GetNoteSpacing (CBeatChart::NoteSpacingClass (480), false, false);
    SetNoteSpacingPreset (m_score.m_noteSpacing, 1.0f, 2);
    const int proportional = m_score.GetNoteSpacing (CBeatChart::NoteSpacingClass (480), false, false);
    ASSERT_NE (fibonacci, proportional);

    EXPECT_EQ (PulseSpaces (*m_score.InsertBar (0)), std::vector<int> (4, proportional));
    SetNoteSpacingPreset (m_score.m_noteSpacing, 1.0f, 1);
    EXPECT_EQ (PulseSpaces (*m_score.InsertBar (0)), std::vector<int> (4, fibonacci));

    CBar loose;
    loose.Init (nullptr);
    EXPECT_EQ (PulseSpaces (loose), std::vector<int> (4, CBeatChart::DEFAULT_PULSE_SPACE));
}
