#pragma once

#include "model/items/CBarItem.h"

class CBinStream;
struct TMeter;
struct TSlotEntry;

#pragma pack(push, 1)

// One pulse of a beat chart: a clock of the bar tied to a position of the
// bar's note area. Positions are in 1024ths of the note area (0-1023).
struct TPulse
{
    std::int16_t slot;       // position of the pulse
    std::int16_t numSlots;   // width up to the next pulse (the last runs to 1024)
    std::int16_t space;      // spacing width of the pulse (note-spacing value)
    std::int16_t clock;      // clock of the pulse in the bar (480 per quarter)
};

// The bar's time grid (type code 9): a list of pulses in order of position.
// The record is 22 bytes plus 8 per pulse ((numPulses - 1) × 8 + 30); the
// pulses after the first follow m_firstPulse in the record's storage, so a
// chart is always handled in place, in storage of its full length.
struct CBeatChart : CBarItem
{
    std::int16_t m_numPulses;   // number of pulses
    TPulse m_firstPulse;        // pulse 0; pulse i lies i × 8 bytes further on

    // The most pulses a chart holds: a reader's scratch record of 16384 bytes.
    static constexpr int MAX_PULSES = (16384 - 22) / 8;
    // The spacing width of evenly spaced pulses when no score gives one.
    static constexpr int DEFAULT_PULSE_SPACE = 200;
    // How close (in 1024ths) a snapped position must come to a pulse to take its clock.
    static constexpr int SNAP_DISTANCE = 64;

    // A chart of one zeroed pulse: type 9, length 30.
    CBeatChart() noexcept;

    // The record length of a chart of n pulses: 22 + 8 × n.
    static int SizeForPulses (int numPulses);

    // The note-spacing class (0-7) of evenly spaced pulses of a beat length:
    // 480 / beatClocks + 3, limited to the table; 3 when the beat has no length.
    static int NoteSpacingClass (int beatClocks);

    // The pulses the record really holds: m_numPulses, but never more than
    // its length has room for and never below 0.
    int GetNumPulses() const;

    // Pulse i (0 <= i < GetNumPulses()).
    TPulse& GetPulse (int i);
    const TPulse& GetPulse (int i) const;

    // Spaces the chart's pulses evenly: clocks clocksPerPulse apart, each with
    // the spacing width space (the score's note spacing of the beat's class,
    // or DEFAULT_PULSE_SPACE without a score).
    void InitPulses (int space, int clocksPerPulse);

    // Lays the chart out from a measure's slot table: count pulses (the
    // record must have room for them), each at its share of the total width
    // (gaps and spaces of all entries). A single pulse sits at 410 when the
    // score centres single notes. An empty total spaces the pulses evenly.
    void InitFromMeter (const TSlotEntry* entries, int count, int totalWidth, bool centerSingleNotes);

    // The clock at a position (1024ths) of a bar of barLength clocks; with
    // snap, a position near a pulse takes its clock and others round to the
    // beat grid. 0 for a chart without pulses.
    int SlotToClock (int position, int barLength, bool snap) const;

    // The position (1024ths) of a clock of a bar with this meter whose
    // length is barLength clocks (the larger of the meter's bar and the
    // notes). Exact placing snaps to a pulse less than 16 clocks away and
    // puts a single pulse's notes on the beat grid; otherwise the position
    // is interpolated between the pulses around the clock. A chart without
    // pulses spreads the clocks linearly over the note area.
    int ClockToPos (int clock, const TMeter& meter, int barLength, bool exact) const;

    // Makes this chart the one whose pulses are being dragged.
    void BeginPulseDrag (int pulse);

    // Ends the drag of this chart's pulses.
    void DropAt();

    // The beat chart's own behaviour in the class table.
    struct Ops : CBarItem::Ops
    {
        static int GetSize (const CBeatChart& self);
        // With gShowPulseLines a line per pulse down the system; with the
        // bar's display switch a band above the bar with a square per pulse.
        static void Draw (CBeatChart& self);
        static void WriteXml (const CBeatChart& self, juce::XmlElement& element);
        // Reads at most MAX_PULSES pulses; the record must lie in storage of
        // SizeForPulses (MAX_PULSES) bytes, as the bar's reader gives it.
        static void ReadXml (CBeatChart& self, const juce::XmlElement& element);
        // Reads the body of the old Mac record: the pulse count, then per
        // pulse slot, width, space (converted × 500 / 120) and clock. A
        // negative count reads no pulse; the pulses kept are at most
        // MAX_PULSES and at most what capacity bytes of storage hold.
        static void ReadMacBody (CBeatChart& self, CBinStream& stream, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (TPulse) == 8);
static_assert (sizeof (CBeatChart) == 30);
static_assert (std::is_trivially_copyable_v<CBeatChart>);
STAVERLY_ASSERT_OFFSET (CBeatChart, m_numPulses, 20)
STAVERLY_ASSERT_OFFSET (CBeatChart, m_firstPulse, 22)

// The chart whose pulses are being dragged (between the start of the drag
// and the drop), or null, and the index of its selected pulse (-1 none).
extern CBeatChart* gActiveBeatChart;
extern int gActiveBeatPulse;

// The view switch that draws a line for every pulse of every bar.
extern bool gShowPulseLines;

// Brings the beat-chart globals back to their start values.
void ResetBeatChartGlobals();
