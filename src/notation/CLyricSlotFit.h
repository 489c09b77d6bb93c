#pragma once

// The room the lyric syllables of one staff and voice of a track-bar ask
// of a measure's slot table: each verse's syllables, in buffer order, are
// measured without their hyphens and extender and claim room on both sides
// of their slot's entry for their text and what joins them to the next
// one. A step of CTrkBarLayout::MeasureSlots, run on a voice pass's own
// copy of the table before it is merged.
//
// Spaces and gaps are spacing values (hundredths of the system's spacing
// unit); widths are measured in score units and taken into that unit, so
// that a text keeps its room on a staff of any size. A word leaves a gap
// before the next syllable; a hyphen's room holds the hyphen and its gaps.

#include <array>
#include <cstdint>

struct CBarItem;
struct CTrkBar;
struct TSlotEntry;

class CLyricSlotFit
{
public:
    static constexpr int NUM_VERSES = 8;
    // Syllables of one verse taken from a track-bar; later ones are not.
    static constexpr int MAX_SYLLABLES = 64;

    explicit CLyricSlotFit (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Fits the syllables of every verse flagged in use into the copy's
    // count entries.
    void FitVerses (TSlotEntry* copy, int count, int staff, int voice, const std::array<bool, NUM_VERSES>& versesUsed);

    // The verse row of a syllable, held to the eight rows.
    static int VerseOf (const CBarItem& lyric);

private:
    struct TSyllable
    {
        const CBarItem* item = nullptr;
        int clock = 0;
        int width = 0;             // W: the text's width, spacing value
        std::uint8_t flags = 0;
    };

    // A text width in score units as a spacing value.
    int ToSpacing (int width) const;
    // The syllables of a verse in buffer order, measured; their number.
    int CollectVerse (int staff, int voice, int verse, std::array<TSyllable, MAX_SYLLABLES>& syllables);
    // One fitting of a verse into the copy. With testLeft, a syllable
    // whose left need passes its room by more than its entry's gap stops
    // the fitting: the answer is then how much every entry's space must
    // grow before the verse is fitted again; 0 once fitted.
    int FitOnce (TSlotEntry* copy, int count, const TSyllable* syllables, int n, bool testLeft);

    CTrkBar& m_trkBar;
};
