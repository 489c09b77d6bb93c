#include "notation/CLyricSlotFit.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/TSlotEntry.h"

#include <algorithm>
#include <cmath>
#include <juce_graphics/juce_graphics.h>

namespace
{
    // The syllable's flag bits read here.
    constexpr std::uint8_t LYRIC_IS_DASH = 0x01;
    constexpr std::uint8_t LYRIC_HAS_UNDERLINE = 0x02;
    constexpr std::uint8_t LYRIC_SHOW_VERSE = 0x10;
    constexpr std::uint8_t LYRIC_TIE_OUT = 0x20;
    // A syllable with one of these starts at its note instead of being centred.
    constexpr std::uint8_t LYRIC_LEFT_ALIGNED = LYRIC_SHOW_VERSE | LYRIC_HAS_UNDERLINE | LYRIC_TIE_OUT;
    // The room a word leaves before the next one of its verse (spacing
    // value: three quarters of the spacing unit, a word space of the lyric
    // font with room for a screen font drawn a little wider than measured);
    // a hyphen's room already holds more.
    constexpr int WORD_GAP = 75;

    // The first entry whose clock is not below the clock; -1 when none is.
    int EntryAtOrAfter (const TSlotEntry* copy, int count, int clock)
    {
        for (int e = 0; e < count; ++e)
            if (copy[e].clock >= clock)
                return e;
        return -1;
    }

    // Adds to a 16-bit table value, held to its range.
    void AddTo (std::int16_t& field, int amount)
    {
        field = static_cast<std::int16_t> (std::clamp (field + amount, -32768, 32767));
    }
}

// See the header.
int CLyricSlotFit::VerseOf (const CBarItem& lyric)
{
    return std::clamp<int> (lyric.GetRecordInt16 (LyricField::VERSE), 0, NUM_VERSES - 1);
}

// Each flagged verse is fitted; when its first attempt finds a syllable's
// left room too short, the copy goes back to how it was before the verse,
// every entry grows and the verse is fitted again without that test.
void CLyricSlotFit::FitVerses (TSlotEntry* copy, int count, int staff, int voice,
                               const std::array<bool, NUM_VERSES>& versesUsed)
{
    if (copy == nullptr || count <= 0)
        return;
    std::array<TSyllable, MAX_SYLLABLES> syllables {};
    std::array<TSlotEntry, 256> backup {};
    const int kept = std::min (count, static_cast<int> (backup.size()));
    for (int verse = 0; verse < NUM_VERSES; ++verse)
    {
        if (! versesUsed[static_cast<std::size_t> (verse)])
            continue;
        const int n = CollectVerse (staff, voice, verse, syllables);
        if (n == 0)
            continue;
        std::copy (copy, copy + kept, backup.begin());
        const int grow = FitOnce (copy, kept, syllables.data(), n, true);
        if (grow == 0)
            continue;
        std::copy (backup.begin(), backup.begin() + kept, copy);
        for (int e = 0; e < kept; ++e)
            AddTo (copy[e].space, grow);
        FitOnce (copy, kept, syllables.data(), n, false);
    }
}

// The syllables of the staff, voice and verse, each measured with its
// hyphens and extender switched off for the measuring.
int CLyricSlotFit::CollectVerse (int staff, int voice, int verse, std::array<TSyllable, MAX_SYLLABLES>& syllables)
{
    const CStaff* row = gCurStaff;
    int n = 0;
    CBarItem* cursor = nullptr;
    while (n < MAX_SYLLABLES && m_trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, TItemSV { staff, voice }))
    {
        if (cursor->m_length < LyricField::RECORD_LENGTH || VerseOf (*cursor) != verse)
            continue;
        const std::uint8_t flags = static_cast<std::uint8_t> (cursor->GetRecordByte (LyricField::FLAGS));
        cursor->SetRecordByte (LyricField::FLAGS, flags & ~(LYRIC_IS_DASH | LYRIC_HAS_UNDERLINE));
        juce::Rectangle<int> box;
        cursor->GetBounds (box);
        cursor->SetRecordByte (LyricField::FLAGS, flags);
        TSyllable& syllable = syllables[static_cast<std::size_t> (n++)];
        syllable.item = cursor;
        syllable.clock = cursor->m_clock;
        syllable.flags = flags;
        syllable.width = ToSpacing (row != nullptr ? row->UnscaleSixteenths (box.getWidth()) : box.getWidth());
    }
    return n;
}

// A text width in score units as a spacing value: hundredths of the
// system's spacing unit, rounded up. The measure's slots are laid out in
// that unit, and a text does not shrink with a smaller staff.
int CLyricSlotFit::ToSpacing (int width) const
{
    const CBar* bar = m_trkBar.GetBar();
    const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    const int unit = line != nullptr ? line->m_maxSpacing : 0;
    if (unit <= 0)
        return width;
    return static_cast<int> (std::ceil (static_cast<double> (width) * 100.0 / unit));
}

// Each syllable's needs left and right of its entry against the room the
// entries give there; what is short is added to the entry's gap and space.
int CLyricSlotFit::FitOnce (TSlotEntry* copy, int count, const TSyllable* syllables, int n, bool testLeft)
{
    const CBar* bar = m_trkBar.GetBar();
    const int notesOffset = bar != nullptr ? bar->m_notesOffset : 0;
    int before = 0;   // E: the right-hand need of the syllable before
    for (int i = 0; i < n; ++i)
    {
        const TSyllable& syllable = syllables[i];
        const int e = EntryAtOrAfter (copy, count, syllable.clock);
        if (e < 0)
            continue;
        TSlotEntry& entry = copy[e];
        const bool nextLeftAligned = i + 1 < n && (syllables[i + 1].flags & LYRIC_LEFT_ALIGNED) != 0;
        const bool dash = (syllable.flags & LYRIC_IS_DASH) != 0;
        const int w = syllable.width;
        int left = 0;
        int right = 0;
        if ((syllable.flags & LYRIC_LEFT_ALIGNED) != 0)
            right = w + 50 + (dash && nextLeftAligned ? 100 : 0);
        else
        {
            left = w / 2;
            right = dash ? w / 2 + 150 + (nextLeftAligned ? 50 : 0) : w / 2 + WORD_GAP;
        }

        int leftRoom = 0;
        if (e == 0)
        {
            if (i == 0 && (syllable.flags & LYRIC_SHOW_VERSE) != 0)
                entry.gap = std::max<std::int16_t> (entry.gap, 100);
            leftRoom = entry.gap + notesOffset;
        }
        else
            leftRoom = entry.gap + copy[e - 1].space - before;
        const int rightRoom = entry.space + (e + 1 < count ? copy[e + 1].gap : 0);

        if (testLeft && left - leftRoom > entry.gap)
            return std::max (left - leftRoom - entry.gap, 100);
        AddTo (entry.gap, std::max (left - leftRoom, 0));
        AddTo (entry.space, std::max (right - rightRoom, 0));
        before = right;
    }
    return 0;
}
