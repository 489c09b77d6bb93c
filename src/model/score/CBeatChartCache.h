#pragma once

// What each measure's last beat-chart build took from every track-bar, kept
// by the score so that the next build of that measure redoes only what
// changed: a track-bar whose bytes are as the last build left them, and
// which that build's clock pass, measuring and arrangement did not change,
// gives its clocks and its room again without being walked, and is not
// arranged again on a chart that came out the same. Every kept part is
// checked against the track-bar's bytes (a 64-bit digest), the settings the
// build reads, the slot clocks and the chart before it is used, so a build
// from the kept parts gives the chart and items that a build over every
// track-bar gives.
//
// Slot clocks 480 per quarter; spaces and gaps are spacing values.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct CTrkBar;

class CBeatChartCache
{
public:
    // The room one track-bar asked for at one slot-table entry.
    struct TRoom
    {
        std::int16_t space;
        std::int16_t gap;
        std::int16_t endFlag;
    };

    // What one track-bar gave its measure's last build.
    struct TTrackPart
    {
        const CTrkBar* trkBar = nullptr;    // the track-bar it came from
        std::uint64_t digest = 0;           // its bytes as the build left them
        bool settled = false;               // the build's passes left its bytes unchanged
        bool reused = false;                // this build took it over without its clock pass
        bool arrangesAlways = false;        // its arrangement reads beyond the track-bar and the chart
        int endClock = 0;                   // where its clock pass ended the content, clocks
        bool hasFrame = false;              // a guitar frame gave or withheld a clock
        bool frameFlag = false;             // the frame flag its frames left
        std::vector<std::int16_t> clocks;   // the clocks it gave the slot table, in walk order
        bool measured = false;              // room holds its measuring against slotClocks
        std::int16_t trailingSpace = 0;     // the trailing space it set, 0 none
        std::vector<TRoom> room;            // by slot-table entry
    };

    // What a measure's last build read and made.
    struct TMeasure
    {
        std::uint64_t context = 0;          // digest of the settings the passes read
        std::vector<std::int16_t> slotClocks;
        std::vector<std::uint8_t> chart;    // the chart record and the measure's length it was laid out for
        std::vector<TTrackPart> tracks;     // by track index
    };

    // The room value that no measuring gave (below any space or gap).
    static constexpr std::int16_t NO_ROOM = -32768;

    // Whether builds use the kept parts (on by default); off, every build
    // walks every track-bar, as a reference for comparing.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled (bool enabled);

    // The parts of a measure by its index, empty the first time.
    TMeasure& At (int measure);
    // Forgets every measure's parts.
    void Clear();

    // A 64-bit digest of bytes, continuing from a seed.
    static std::uint64_t Digest (const void* data, std::size_t size, std::uint64_t seed);
    // The digest of a track-bar: its record and its item buffer.
    static std::uint64_t DigestTrkBar (const CTrkBar& trkBar);

private:
    bool m_enabled = true;
    std::unordered_map<int, TMeasure> m_measures;
};
