#include "model/score/CBeatChart.h"

#include "model/items/CBinStream.h"
#include "model/items/CXmlAttr.h"
#include "model/score/TChainView.h"
#include "model/score/TSlotEntry.h"
#include "music/TMeter.h"
#include "render/CArtist.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstdlib>

CBeatChart* gActiveBeatChart = nullptr;
int gActiveBeatPulse = -1;
bool gShowPulseLines = false;

namespace
{
    // A "Pulse" child's attributes, for the writer and the reader alike
    // (the reader keeps what the element lacks).
    template <typename TPulseRecord, typename TVisitor>
    void ForEachPulseField (TPulseRecord& pulse, TVisitor&& f)
    {
        f.Int ("slot", pulse.slot);
        f.Int ("numSlots", pulse.numSlots);
        f.Int ("space", pulse.space);
        f.Int ("clock", pulse.clock);
    }

    constexpr int BEAT_CHART_HEADER_SIZE = 22;
    constexpr int POSITIONS = 1024;
    constexpr int SNAP_GRID_MAX = CLOCKS_PER_QUARTER;
    constexpr int EXACT_CLOCK_DISTANCE = 16;

    // The position of a clock spread linearly over a length, rounded to nearest (halves down).
    int LinearPos (std::int64_t clock, std::int64_t length)
    {
        if (length <= 0)
            return 0;
        return static_cast<int> ((clock * POSITIONS + length / 2 - 1) / length);
    }

    // A position between two pulses, rounded to nearest; pulses on one clock give the first.
    int Interpolate (int pos, int nextPos, int clock, int pulseClock, int nextClock)
    {
        const std::int64_t span = nextClock - pulseClock;
        if (span <= 0)
            return pos;
        return pos + static_cast<int> ((static_cast<std::int64_t> (nextPos - pos) * (clock - pulseClock) + span / 2 - 1) / span);
    }
}

// Clears the drag state and the pulse-line view switch.
void ResetBeatChartGlobals()
{
    gActiveBeatChart = nullptr;
    gActiveBeatPulse = -1;
    gShowPulseLines = false;
}

// Makes a chart of one zeroed pulse.
CBeatChart::CBeatChart() noexcept
    : m_numPulses (1), m_firstPulse { 0, 0, 0, 0 }
{
    m_type = BEATCHART_OBJ;
    m_length = static_cast<std::int16_t> (SizeForPulses (1));
}

// Gives the record length of a chart of n pulses.
int CBeatChart::SizeForPulses (int numPulses)
{
    return BEAT_CHART_HEADER_SIZE + 8 * std::clamp (numPulses, 0, MAX_PULSES);
}

// Picks the note-spacing class of a beat; beats of 32nds and shorter stay in the table.
int CBeatChart::NoteSpacingClass (int beatClocks)
{
    if (beatClocks <= 0)
        return 3;
    return std::clamp (CLOCKS_PER_QUARTER / beatClocks + 3, 0, SIXTY_FOURTH_NOTE_INDEX);
}

// Counts the pulses the record has room for, never more than it claims.
int CBeatChart::GetNumPulses() const
{
    const int room = std::max (0, (m_length - BEAT_CHART_HEADER_SIZE) / 8);
    return std::clamp (static_cast<int> (m_numPulses), 0, room);
}

// Finds pulse i in the record's storage.
TPulse& CBeatChart::GetPulse (int i)
{
    return reinterpret_cast<TPulse*> (GetBytes() + BEAT_CHART_HEADER_SIZE)[i];
}

// Finds pulse i in the record's storage.
const TPulse& CBeatChart::GetPulse (int i) const
{
    return reinterpret_cast<const TPulse*> (GetBytes() + BEAT_CHART_HEADER_SIZE)[i];
}

// Spreads the pulses evenly over the note area; the last one takes what integer division leaves.
void CBeatChart::InitPulses (int space, int clocksPerPulse)
{
    const int n = GetNumPulses();
    if (n == 0)
        return;

    const int width = POSITIONS / n;
    for (int i = 0; i < n; ++i)
    {
        TPulse& pulse = GetPulse (i);
        pulse.slot = static_cast<std::int16_t> (width * i);
        pulse.numSlots = static_cast<std::int16_t> (width);
        pulse.clock = static_cast<std::int16_t> (clocksPerPulse * i);
        pulse.space = static_cast<std::int16_t> (space);
    }
    TPulse& last = GetPulse (n - 1);
    last.numSlots = static_cast<std::int16_t> (POSITIONS - last.slot);
}

// Places each pulse at the share of the total width that the entries before it and its own gap take.
void CBeatChart::InitFromMeter (const TSlotEntry* entries, int count, int totalWidth, bool centerSingleNotes)
{
    const int room = std::max (0, (m_length - BEAT_CHART_HEADER_SIZE) / 8);
    const int n = std::clamp (count, 0, std::min (room, MAX_PULSES));
    m_numPulses = static_cast<std::int16_t> (n);
    if (n == 0)
        return;

    if (n == 1 && centerSingleNotes)
    {
        GetPulse (0).slot = 410;
        GetPulse (0).numSlots = 614;
        return;
    }

    std::int64_t running = 0;
    for (int i = 0; i < n; ++i)
    {
        const TSlotEntry& entry = entries[i];
        TPulse& pulse = GetPulse (i);

        // A table without width would divide by zero: its pulses are spread evenly.
        pulse.slot = totalWidth > 0
                   ? static_cast<std::int16_t> ((entry.gap + running) * POSITIONS / totalWidth)
                   : static_cast<std::int16_t> ((POSITIONS / n) * i);
        pulse.space = entry.space;
        pulse.clock = entry.clock;

        if (i > 0)
        {
            TPulse& previous = GetPulse (i - 1);
            previous.space = static_cast<std::int16_t> (previous.space + entry.gap);
            previous.numSlots = static_cast<std::int16_t> (pulse.slot - previous.slot);
        }
        running += entry.gap + entry.space;
    }

    TPulse& last = GetPulse (n - 1);
    last.numSlots = static_cast<std::int16_t> (POSITIONS - last.slot);
    if (entries[0].trailingSpace != 0 && n > 1)
        last.numSlots = std::min (last.numSlots, GetPulse (n - 2).numSlots);
}

// Interpolates the clock between the pulses around a position; snapping
// prefers a nearby pulse, else rounds to the grid of the stretch (at most a quarter).
int CBeatChart::SlotToClock (int position, int barLength, bool snap) const
{
    const int n = GetNumPulses();
    if (n == 0)
        return 0;

    if (position <= GetPulse (0).slot)
        return GetPulse (0).clock;

    if (snap)
    {
        for (int i = 0; i < n; ++i)
            if (std::abs (GetPulse (i).slot - position) <= SNAP_DISTANCE)
                return GetPulse (i).clock;
    }

    for (int i = 0; i < n; ++i)
    {
        const int s = GetPulse (i).slot;
        const int c = GetPulse (i).clock;
        const int s2 = i + 1 < n ? GetPulse (i + 1).slot : POSITIONS;
        const int c2 = i + 1 < n ? GetPulse (i + 1).clock : barLength;
        if (position < s || position > s2)
            continue;

        // Two pulses on one position leave no stretch to interpolate over.
        if (s2 == s)
            return c;

        const std::int64_t span = s2 - s;
        int clock = c + static_cast<int> ((static_cast<std::int64_t> (c2 - c) * (position - s) + span / 2 - 1) / span);

        if (snap)
        {
            const int grid = std::min (c2 - c, SNAP_GRID_MAX);
            if (grid > 0)
            {
                clock += grid / 2 - 1;
                clock -= clock % grid;
                clock = std::min (clock, barLength - grid);
            }
        }
        return clock;
    }

    return GetPulse (n - 1).clock;
}

// Places a clock on the chart: exact placing prefers the pulses and the beat
// grid, the plain one interpolates between the pulses around the clock.
int CBeatChart::ClockToPos (int clock, const TMeter& meter, int barLength, bool exact) const
{
    const int n = GetNumPulses();
    if (clock < 0 || n == 0)
    {
        const int p = LinearPos (clock, barLength);
        return n > 0 ? GetPulse (0).slot + p : p;
    }

    const int barClocks = meter.m_barClocks;
    if (exact)
    {
        if (n == 1)
        {
            const int beat = meter.m_topNum != 0 ? barClocks / meter.m_topNum : 0;
            int c = clock;
            if (beat > 0)
            {
                c += beat / 2 - 1;
                c -= c % beat;
            }
            return std::max (static_cast<int> (GetPulse (0).slot), LinearPos (c, barClocks));
        }

        for (int i = 0; i < n; ++i)
            if (std::abs (GetPulse (i).clock - clock) < EXACT_CLOCK_DISTANCE)
                return GetPulse (i).slot;

        for (int i = 0; i < n; ++i)
        {
            const TPulse& pulse = GetPulse (i);
            const int nextClock = i + 1 < n ? GetPulse (i + 1).clock : barClocks;
            const int nextPos = i + 1 < n ? GetPulse (i + 1).slot : POSITIONS;
            if (pulse.clock <= clock && clock <= nextClock)
                return Interpolate (pulse.slot, nextPos, clock, pulse.clock, nextClock);
        }
        return GetPulse (0).slot;
    }

    int i = 0;
    for (int k = 0; k < n; ++k)
        if (GetPulse (k).clock <= clock)
            i = k;

    const TPulse& pulse = GetPulse (i);
    if (i == n - 1)
    {
        if (barLength <= pulse.clock)
            return POSITIONS - 1;
        return Interpolate (pulse.slot, POSITIONS, clock, pulse.clock, barLength);
    }
    return Interpolate (pulse.slot, GetPulse (i + 1).slot, clock, pulse.clock, GetPulse (i + 1).clock);
}

// Reads the pulse count and the pulses of the old Mac record.
void CBeatChart::Ops::ReadMacBody (CBeatChart& self, CBinStream& stream, int capacity)
{
    const int room = std::max (0, (capacity - SizeForPulses (0)) / static_cast<int> (sizeof (TPulse)));
    const int n = std::clamp (static_cast<int> (stream.ReadShort()), 0, std::min (MAX_PULSES, room));
    self.m_numPulses = static_cast<std::int16_t> (n);
    self.m_length = static_cast<std::int16_t> (SizeForPulses (n));

    for (int i = 0; i < n; ++i)
    {
        TPulse& pulse = self.GetPulse (i);
        pulse.slot = stream.ReadShort();
        pulse.numSlots = stream.ReadShort();
        pulse.space = static_cast<std::int16_t> (stream.ReadShort() * 500 / 120);
        pulse.clock = stream.ReadShort();
    }
}

// Makes this chart the active one with a selected pulse.
void CBeatChart::BeginPulseDrag (int pulse)
{
    gActiveBeatChart = this;
    gActiveBeatPulse = pulse;
}

// Leaves no chart active.
void CBeatChart::DropAt()
{
    gActiveBeatChart = nullptr;
    gActiveBeatPulse = -1;
}

// The natural length: 22 bytes and 8 per pulse.
int CBeatChart::Ops::GetSize (const CBeatChart& self)
{
    return SizeForPulses (self.GetNumPulses());
}

// Writes the header attributes, "numPulses" and one "Pulse" child per pulse.
void CBeatChart::Ops::WriteXml (const CBeatChart& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    const int n = self.GetNumPulses();
    CXmlAttr::SetInt (element, "numPulses", n);
    for (int i = 0; i < n; ++i)
    {
        const TPulse& pulse = self.GetPulse (i);
        auto* child = &CXmlAttr::NewChild (element, "Pulse");
        ForEachPulseField (pulse, CXmlAttr::CFieldWriter { *child });
    }
}

// Reads the header, the pulse count (limited to MAX_PULSES) and the pulses
// from the children in order; a missing attribute keeps the pulse's value.
void CBeatChart::Ops::ReadXml (CBeatChart& self, const juce::XmlElement& element)
{
    CBarItem::Ops::ReadXml (self, element);

    const int count = CXmlAttr::GetInt (element, "numPulses", 0);
    if (count <= 0)
    {
        self.m_numPulses = 0;
        self.m_length = static_cast<std::int16_t> (SizeForPulses (0));
        return;
    }

    const int n = std::min (count, MAX_PULSES);
    self.m_numPulses = static_cast<std::int16_t> (n);
    self.m_length = static_cast<std::int16_t> (SizeForPulses (n));

    for (int i = 0; i < n && i < element.getNumChildElements(); ++i)
    {
        const juce::XmlElement* child = element.getChildElement (i);
        TPulse& pulse = self.GetPulse (i);
        ForEachPulseField (pulse, CXmlAttr::CFieldReader { *child, CXmlAttr::TMissing::KEEP });
    }
}

// Pulse lines, or the band with its pulse squares and the selected pulse's line.
void CBeatChart::Ops::Draw (CBeatChart& self)
{
    if (gChainView.bars.empty())
        return;
    const auto& bar = gChainView.bars.front();
    if (! gShowPulseLines && ! bar.showBeatChart)
        return;

    // The accent colour of the chart's marks.
    const juce::Colour accent (0xFF2F7FD0);
    const int m = gPrinting ? 24 : (gChainView.zoom + 25) * 6 / 100;
    const int count = self.GetNumPulses();

    if (gShowPulseLines)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto& pulse = self.GetPulse (i);
            const bool onBeat = bar.beatClocks > 0 && pulse.clock % bar.beatClocks == 0;
            gArtist->SetColour (accent.withAlpha (onBeat ? 0.25f : 0.1f));
            gArtist->DrawVBar (static_cast<float> (ChainClockToX (pulse.clock)), static_cast<float> (gChainView.systemTop),
                               static_cast<float> (gChainView.systemBottom), 1.0f, 1);
        }
        gArtist->SetColour (juce::Colours::black);
        return;
    }

    const int top = gChainView.barItemStaffTop;
    const CRect band { bar.noteLeft, top, bar.width, 4 * m };
    gArtist->SetColour (accent.withAlpha (0.1f));
    gArtist->FillRect (band);
    gArtist->SetColour (accent);
    gArtist->DrawRect (band, 1.0f);
    for (int i = 0; i < count; ++i)
    {
        const auto& pulse = self.GetPulse (i);
        const bool onBeat = bar.beatClocks > 0 && pulse.clock % bar.beatClocks == 0;
        const int x = ChainSlotToX (pulse.slot);
        const int squareTop = top + (onBeat ? m : 2 * m);
        gArtist->DrawRect ({ x - m / 2, squareTop, m, m }, 1.0f);
        if (gActiveBeatChart == &self && gActiveBeatPulse == i)
            gArtist->DrawVBar (static_cast<float> (x), static_cast<float> (squareTop + m),
                               static_cast<float> (gChainView.systemBottom), 1.0f, 1);
    }
    gArtist->SetColour (juce::Colours::black);
}
