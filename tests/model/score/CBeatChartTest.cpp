#include "app/ProgramGlobals.h"
#include "model/items/CBinStream.h"
#include "model/score/TChainView.h"
#include "model/score/TSlotEntry.h"
#include "model/score/CBeatChart.h"
#include "music/TMeter.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace
{
    // Storage of the size a reader gives a chart, holding one chart.
    class ChartStorage
    {
    public:
        ChartStorage() : m_bytes (static_cast<std::size_t> (CBeatChart::SizeForPulses (CBeatChart::MAX_PULSES)), 0)
        {
            m_chart = new (m_bytes.data()) CBeatChart();
        }

        // A chart of n pulses whose record is exactly as long as they need.
        CBeatChart& WithPulses (int n)
        {
            m_chart->m_numPulses = static_cast<std::int16_t> (n);
            m_chart->m_length = static_cast<std::int16_t> (CBeatChart::SizeForPulses (n));
            return *m_chart;
        }

        CBeatChart& Chart() { return *m_chart; }

    private:
        std::vector<std::uint8_t> m_bytes;
        CBeatChart* m_chart = nullptr;
    };

    // A 4/4 chart of four even pulses.
    void MakeFourFour (ChartStorage& storage)
    {
        storage.WithPulses (4).InitPulses (200, 480);
    }

    // The chart's "BeatChart" element as text.
    juce::String ChartXml (const CBeatChart& chart)
    {
        juce::XmlElement element ("BeatChart");
        chart.WriteXml (element);
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    class BeatChartTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Evenly spaced pulses: integer division leaves the last pulse wider.
TEST_F (BeatChartTest, InitPulses)
{
    ChartStorage four;
    MakeFourFour (four);
    const int slots[] = { 0, 256, 512, 768 };
    for (int i = 0; i < 4; ++i)
    {
        const TPulse& p = four.Chart().GetPulse (i);
        EXPECT_EQ (p.slot, slots[i]);
        EXPECT_EQ (p.numSlots, 256);
        EXPECT_EQ (p.clock, 480 * i);
        EXPECT_EQ (p.space, 200);
    }

    ChartStorage three;
    three.WithPulses (3).InitPulses (CBeatChart::DEFAULT_PULSE_SPACE, 640);
    EXPECT_EQ (three.Chart().GetPulse (1).slot, 341);
    EXPECT_EQ (three.Chart().GetPulse (2).slot, 682);
    EXPECT_EQ (three.Chart().GetPulse (2).numSlots, 342);

    // No pulses, nothing to divide.
    ChartStorage none;
    none.WithPulses (0).InitPulses (200, 480);
    EXPECT_EQ (none.Chart().GetNumPulses(), 0);

    // The note-spacing class of a beat stays inside the eight-row table.
    EXPECT_EQ (CBeatChart::NoteSpacingClass (480), 4);
    EXPECT_EQ (CBeatChart::NoteSpacingClass (960), 3);
    EXPECT_EQ (CBeatChart::NoteSpacingClass (240), 5);
    EXPECT_EQ (CBeatChart::NoteSpacingClass (60), 7);
    EXPECT_EQ (CBeatChart::NoteSpacingClass (0), 3);
}

// Positions to clocks on a 4/4 chart, with and without snapping.
TEST_F (BeatChartTest, SlotToClock)
{
    ChartStorage storage;
    MakeFourFour (storage);
    const CBeatChart& chart = storage.Chart();

    const struct { int position; bool snap; int clock; } cases[] = {
        { 128, false, 240 },
        { 64, true, 0 },        // within 64 of the first pulse
        { 128, true, 0 },       // 240 + 239 rounded down on the 480 grid
        { 160, true, 480 },
        { 0, false, 0 },
        { -20, true, 0 },
        { 256, false, 480 },
        { 1023, false, 1918 },
        { 1024, false, 1920 },
        { 896, true, 1440 },
        { 1000, true, 1440 },   // kept at most one grid step before the bar's end
        { 2000, false, 1440 },  // beyond every stretch
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "position " << c.position << " snap " << c.snap);
        EXPECT_EQ (chart.SlotToClock (c.position, 1920, c.snap), c.clock);
    }

    // Damaged charts answer without dividing by zero.
    ChartStorage stacked;
    CBeatChart& same = stacked.WithPulses (3);
    for (int i = 0; i < 3; ++i)
        same.GetPulse (i) = { 512, 0, 200, static_cast<std::int16_t> (480 * i) };
    EXPECT_EQ (same.SlotToClock (512, 1920, false), 0);
    EXPECT_EQ (same.SlotToClock (700, 1920, false), 1312);   // the last stretch, 512 to 1024
    EXPECT_EQ (same.SlotToClock (700, 1920, true), 1440);

    ChartStorage empty;
    EXPECT_EQ (empty.WithPulses (0).SlotToClock (300, 1920, true), 0);
}

// Clocks to positions on a 4/4 chart, exact and plain, and back again.
TEST_F (BeatChartTest, ClockToPos)
{
    TMeter meter;
    std::memset (&meter, 0, sizeof (meter));
    meter.Init (TMeter::KIND_4_4, false);

    ChartStorage storage;
    MakeFourFour (storage);
    const CBeatChart& chart = storage.Chart();

    const struct { int clock; bool exact; int barLength; int position; } cases[] = {
        { 490, true, 1920, 256 },        // less than 16 clocks from a pulse: the pulse
        { 500, true, 1920, 267 },        // 20 away: interpolated
        { 240, false, 1920, 128 },
        { 1440, false, 1920, 768 },
        { 1680, false, 1920, 896 },
        { 1440, false, 1440, 1023 },     // the last pulse ends the bar
        { 2000, false, 1920, 1067 },     // notes beyond the meter run on
        { -480, false, 1920, -255 },     // before the bar: linear from the first pulse
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " exact " << c.exact);
        EXPECT_EQ (chart.ClockToPos (c.clock, meter, c.barLength, c.exact), c.position);
    }

    // Every clock of the grid comes back from its position.
    for (int clock = 0; clock < 1920; clock += 120)
    {
        SCOPED_TRACE (clock);
        EXPECT_EQ (chart.SlotToClock (chart.ClockToPos (clock, meter, 1920, false), 1920, false), clock);
        EXPECT_EQ (chart.SlotToClock (chart.ClockToPos (clock, meter, 1920, true), 1920, false), clock);
    }

    // A single pulse puts notes on the beat grid, never left of the pulse.
    ChartStorage single;
    single.WithPulses (1).GetPulse (0) = { 410, 614, 200, 0 };
    EXPECT_EQ (single.Chart().ClockToPos (500, meter, 1920, true), 410);
    EXPECT_EQ (single.Chart().ClockToPos (1000, meter, 1920, true), 512);

    // No pulses: linear over the bar; no length: no division.
    ChartStorage none;
    EXPECT_EQ (none.WithPulses (0).ClockToPos (480, meter, 1920, true), 256);
    EXPECT_EQ (none.Chart().ClockToPos (480, meter, 0, false), 0);
}

// Pulses laid out from a slot table: each at its share of the total width.
TEST_F (BeatChartTest, InitFromMeter)
{
    TSlotEntry entries[3] = {};
    entries[0] = { 0, 0, 300, 0, 0, 0, 0 };
    entries[1] = { 1, 480, 200, 100, 0, 0, 0 };
    entries[2] = { 2, 960, 300, 0, 0, 0, 0 };

    ChartStorage storage;
    CBeatChart& chart = storage.WithPulses (3);
    chart.InitFromMeter (entries, 3, 900, false);
    const struct { int slot, numSlots, space, clock; } expected[] = {
        { 0, 455, 400, 0 }, { 455, 227, 200, 480 }, { 682, 342, 300, 960 },
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const TPulse& p = chart.GetPulse (i);
        EXPECT_EQ (p.slot, expected[i].slot);
        EXPECT_EQ (p.numSlots, expected[i].numSlots);
        EXPECT_EQ (p.space, expected[i].space);
        EXPECT_EQ (p.clock, expected[i].clock);
    }

    // Trailing space asked for: the last pulse is no wider than the one before.
    entries[0].trailingSpace = 150;
    chart.InitFromMeter (entries, 3, 900, false);
    EXPECT_EQ (chart.GetPulse (2).numSlots, 227);

    // A single note of a score that centres them.
    ChartStorage single;
    single.WithPulses (1).InitFromMeter (entries, 1, 300, true);
    EXPECT_EQ (single.Chart().GetPulse (0).slot, 410);
    EXPECT_EQ (single.Chart().GetPulse (0).numSlots, 614);

    // A table without width spreads the pulses evenly instead of dividing by zero.
    entries[0].trailingSpace = 0;
    ChartStorage flat;
    flat.WithPulses (3).InitFromMeter (entries, 3, 0, false);
    EXPECT_EQ (flat.Chart().GetPulse (1).slot, 341);
    EXPECT_EQ (flat.Chart().GetPulse (2).numSlots, 342);

    // More entries than the record has room for: only what fits.
    ChartStorage small;
    small.WithPulses (2).InitFromMeter (entries, 3, 900, false);
    EXPECT_EQ (small.Chart().m_numPulses, 2);
}

// The chart plugs into the class table: size, kind name and XML by type code.
TEST_F (BeatChartTest, DispatchesByTypeCode)
{
    ChartStorage storage;
    MakeFourFour (storage);
    CScoreItem& item = storage.Chart();
    EXPECT_EQ (item.GetSize(), 54);
    EXPECT_EQ (item.GetTypeName(), "BeatChart");

    // A record whose count claims more pulses than its length holds is read within its length.
    storage.Chart().m_length = 38;
    EXPECT_EQ (storage.Chart().GetNumPulses(), 2);
    EXPECT_EQ (item.GetSize(), 38);
}

// A chart read from its element and written again yields the same element.
TEST_F (BeatChartTest, XmlRoundTrip)
{
    ChartStorage storage;
    MakeFourFour (storage);
    CBeatChart& chart = storage.Chart();
    chart.m_clock = 0;
    chart.SetVoice (2);
    chart.SetHidden (true);
    chart.GetPulse (2).space = 260;

    const juce::String written = ChartXml (chart);
    EXPECT_TRUE (written.contains ("numPulses=\"4\""));
    EXPECT_TRUE (written.contains ("<Pulse slot=\"512\" numSlots=\"256\" space=\"260\" clock=\"960\"/>"));

    ChartStorage readBack;
    auto element = juce::parseXML (written);
    ASSERT_NE (element, nullptr);
    readBack.Chart().ReadXml (*element);
    EXPECT_EQ (readBack.Chart().m_length, 54);
    EXPECT_EQ (ChartXml (readBack.Chart()), written);
}

// Counts from damaged files: missing, negative, more than the children, far too many.
TEST_F (BeatChartTest, ReadXmlLimitsTheCount)
{
    ChartStorage storage;
    CBeatChart& chart = storage.Chart();

    auto missing = juce::parseXML ("<BeatChart status=\"9\"/>");
    chart.ReadXml (*missing);
    EXPECT_EQ (chart.m_numPulses, 0);
    EXPECT_EQ (chart.GetSize(), 22);

    auto negative = juce::parseXML ("<BeatChart numPulses=\"-4\"><Pulse slot=\"1\"/></BeatChart>");
    chart.ReadXml (*negative);
    EXPECT_EQ (chart.m_numPulses, 0);

    // Pulses without a child keep their values; a child without an attribute keeps it too.
    storage.WithPulses (3).InitPulses (200, 480);
    auto partial = juce::parseXML ("<BeatChart numPulses=\"3\"><Pulse slot=\"10\" clock=\"5\"/><Other space=\"7\"/></BeatChart>");
    chart.ReadXml (*partial);
    EXPECT_EQ (chart.GetNumPulses(), 3);
    EXPECT_EQ (chart.GetPulse (0).slot, 10);
    EXPECT_EQ (chart.GetPulse (0).clock, 5);
    EXPECT_EQ (chart.GetPulse (0).numSlots, 341);
    EXPECT_EQ (chart.GetPulse (1).space, 7);
    EXPECT_EQ (chart.GetPulse (2).slot, 682);

    // A count beyond any record is cut to what a reader's record holds.
    auto huge = juce::parseXML ("<BeatChart numPulses=\"100000\"/>");
    chart.ReadXml (*huge);
    EXPECT_EQ (chart.m_numPulses, CBeatChart::MAX_PULSES);
    EXPECT_EQ (chart.GetSize(), CBeatChart::SizeForPulses (CBeatChart::MAX_PULSES));
}

// The old binary body: big-endian count and pulses, spaces in old units.
TEST_F (BeatChartTest, ReadMacBody)
{
    const std::uint8_t body[] = {
        0x00, 0x02,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x78, 0x00, 0x00,     // slot 0, width 512, space 120, clock 0
        0x02, 0x00, 0x02, 0x00, 0x00, 0xF0, 0x03, 0xC0,     // slot 512, width 512, space 240, clock 960
    };
    ChartStorage storage;
    const int room = CBeatChart::SizeForPulses (CBeatChart::MAX_PULSES);
    CBinStream stream (std::make_unique<juce::MemoryInputStream> (body, sizeof (body), false));
    storage.Chart().ReadMacBody (stream, room);

    const CBeatChart& chart = storage.Chart();
    EXPECT_EQ (chart.m_numPulses, 2);
    EXPECT_EQ (chart.m_length, 38);
    EXPECT_EQ (chart.GetPulse (0).space, 500);
    EXPECT_EQ (chart.GetPulse (1).slot, 512);
    EXPECT_EQ (chart.GetPulse (1).space, 1000);
    EXPECT_EQ (chart.GetPulse (1).clock, 960);

    // A negative count reads nothing; a huge one stops at the record's room
    // and the missing pulses read as zeros.
    const std::uint8_t negative[] = { 0xFF, 0xFE };
    CBinStream negativeStream (std::make_unique<juce::MemoryInputStream> (negative, sizeof (negative), false));
    storage.Chart().ReadMacBody (negativeStream, room);
    EXPECT_EQ (storage.Chart().m_numPulses, 0);

    const std::uint8_t huge[] = { 0x7F, 0xFF, 0x00, 0x07 };
    CBinStream hugeStream (std::make_unique<juce::MemoryInputStream> (huge, sizeof (huge), false));
    storage.Chart().ReadMacBody (hugeStream, room);
    EXPECT_EQ (storage.Chart().m_numPulses, CBeatChart::MAX_PULSES);
    EXPECT_EQ (storage.Chart().GetPulse (0).slot, 7);
    EXPECT_EQ (storage.Chart().GetPulse (CBeatChart::MAX_PULSES - 1).clock, 0);

    // Smaller storage holds fewer pulses: the count is cut to what fits.
    CBinStream smallStream (std::make_unique<juce::MemoryInputStream> (body, sizeof (body), false));
    storage.Chart().ReadMacBody (smallStream, CBeatChart::SizeForPulses (1) + 7);
    EXPECT_EQ (storage.Chart().m_numPulses, 1);
    EXPECT_EQ (storage.Chart().m_length, 30);
}

// Dragging pulses marks the chart active until the drop; the reset clears it.
TEST_F (BeatChartTest, DragState)
{
    ChartStorage storage;
    MakeFourFour (storage);
    storage.Chart().BeginPulseDrag (2);
    EXPECT_EQ (gActiveBeatChart, &storage.Chart());
    EXPECT_EQ (gActiveBeatPulse, 2);
    storage.Chart().DropAt();
    EXPECT_EQ (gActiveBeatChart, nullptr);

    storage.Chart().BeginPulseDrag (1);
    gShowPulseLines = true;
    ResetProgramGlobals();
    EXPECT_EQ (gActiveBeatChart, nullptr);
    EXPECT_EQ (gActiveBeatPulse, -1);
    EXPECT_FALSE (gShowPulseLines);
}

// Drawing: nothing unless pulse lines or the bar's chart are shown; pulse
// lines run down the system at each clock, stronger on beats; the band
// shows a square per pulse, one square lower off the beat, and the
// dragged pulse's line.
TEST_F (BeatChartTest, Drawing)
{
    ChartStorage storage;
    storage.WithPulses (3);
    auto& chart = storage.Chart();
    const std::int16_t clocks[3] = { 0, 240, 480 };
    for (int i = 0; i < 3; ++i)
    {
        chart.GetPulse (i).clock = clocks[i];
        chart.GetPulse (i).slot = static_cast<std::int16_t> (i * 341);
    }
    CRecordingArtist artist;
    gArtist = &artist;
    gChainView.bars = { TChainBar { 100, 960, 1920 } };
    gChainView.systemTop = 50;
    gChainView.systemBottom = 400;
    gChainView.barItemStaffTop = 80;

    chart.Draw();
    EXPECT_TRUE (artist.m_calls.empty());

    gShowPulseLines = true;
    chart.Draw();
    const auto lines = artist.Named ("DrawVBar");
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[1].m_args[0], 100 + 240 * 960 / 1920);
    EXPECT_EQ (lines[1].m_args[1], 50);
    EXPECT_EQ (lines[1].m_args[2], 400);
    const auto colours = artist.Named ("SetColour");
    EXPECT_EQ (juce::Colour ((juce::uint32) colours[0].m_args[0]).getFloatAlpha() > 0.2f, true);
    EXPECT_EQ (juce::Colour ((juce::uint32) colours[1].m_args[0]).getFloatAlpha() < 0.2f, true);

    gShowPulseLines = false;
    gChainView.bars[0].showBeatChart = true;
    gActiveBeatChart = &chart;
    gActiveBeatPulse = 1;
    artist.Clear();
    chart.Draw();
    const int m = (75 + 25) * 6 / 100;
    const auto rects = artist.Named ("DrawRect");
    ASSERT_EQ (rects.size(), 4u);   // the band and three squares
    EXPECT_EQ (rects[1].m_args[1], 80 + m);
    EXPECT_EQ (rects[2].m_args[1], 80 + 2 * m);
    EXPECT_EQ (rects[2].m_args[0], ChainSlotToX (341) - m / 2);
    const auto selected = artist.Named ("DrawVBar");
    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (selected[0].m_args[1], 80 + 3 * m);
    EXPECT_EQ (selected[0].m_args[2], 400);
}
