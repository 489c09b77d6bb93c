#include "model/items/EntryFixture.h"

#include "items/CLyric.h"
#include "items/LyricRecords.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/TSlotEntry.h"
#include "notation/CLyricSlotFit.h"
#include "notation/CTrkBarLayout.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"

#include <vector>

using TrkBarFixture::Note;

namespace
{
    // A syllable at a clock with its flags, at a slot half its clock.
    RawItems::TBytes VerseSyllable (int clock, const juce::String& text, std::uint8_t flags, int verse = 0)
    {
        return LyricRecords::Syllable (clock, clock / 2, text, flags, verse);
    }

    class LyricSlotFitTest : public EntryFixture::Test
    {
    protected:
        void SetUp() override
        {
            EntryFixture::Test::SetUp();
            gArtist = &m_artist;
        }

        // The measure's table of clocks 0, 480 and 960 for the track-bar's
        // notes and the given syllables.
        std::vector<TSlotEntry> Measure (const std::vector<RawItems::TBytes>& syllables)
        {
            std::vector<RawItems::TBytes> records = { Note (0, 0, 3, 0, { { 0 } }), Note (480, 256, 3, 0, { { 0 } }), Note (960, 512, 3, 0, { { 0 } }) };
            records.insert (records.end(), syllables.begin(), syllables.end());
            Fill (TrkBar (0, 0), records);
            std::vector<TSlotEntry> table (3);
            for (int i = 0; i < 3; ++i)
            {
                table[static_cast<std::size_t> (i)].index = static_cast<std::int16_t> (i);
                table[static_cast<std::size_t> (i)].clock = static_cast<std::int16_t> (480 * i);
            }
            CTrkBarLayout (TrkBar (0, 0)).MeasureSlots (table.data(), 3);
            return table;
        }

        // W: a text's width on the track's staff in spacing values, the
        // system's spacing unit being a hundred of them.
        int WidthOf (const juce::String& text)
        {
            TrkBar (0, 0).LinkChain();
            const int width = gCurStaff->UnscaleSixteenths (m_artist.GetStringWidth (text));
            const CLine* line = TrkBar (0, 0).GetBar()->GetLine();
            const int unit = line != nullptr && line->m_maxSpacing > 0 ? line->m_maxSpacing : 100;
            return (width * 100 + unit - 1) / unit;
        }

        CRecordingArtist m_artist;
    };
}

// Right of its slot a syllable with an extender asks for its width and 50,
// a centred one with hyphens for half its width and 150, a plain centred
// one for half its width and a word's gap of 75, each less the room its entry and the next gap
// give; a syllable of a verse on another voice asks nothing of this one.
TEST_F (LyricSlotFitTest, RightHandNeeds)
{
    const auto bare = Measure ({});
    const int room = bare[1].space + bare[2].gap;
    const int leftRoom = bare[1].gap + bare[0].space;
    // A text whose half fits left of its slot while its hyphens do not fit
    // right of it.
    juce::String text = "m";
    while (WidthOf (text) / 2 + 150 <= room)
        text += "m";
    const int w = WidthOf (text);
    ASSERT_LE (w / 2, leftRoom);
    struct TCase
    {
        std::uint8_t flags;
        int right;
    };
    const TCase cases[] = {
        { CLyric::HAS_UNDERLINE, w + 50 },
        { CLyric::IS_DASH | CLyric::HAS_UNDERLINE, w + 50 },
        { CLyric::IS_DASH, w / 2 + 150 },
        { 0, w / 2 + 75 },
    };
    for (const TCase& c : cases)
    {
        const auto table = Measure ({ VerseSyllable (480, text, c.flags) });
        EXPECT_EQ (table[1].space, bare[1].space + std::max (c.right - room, 0)) << int (c.flags);
        EXPECT_EQ (table[1].gap, bare[1].gap) << int (c.flags);
        EXPECT_EQ (table[0].space, bare[0].space) << int (c.flags);
    }

    auto other = VerseSyllable (480, text, CLyric::HAS_UNDERLINE);
    RawItems::Item (other).SetVoice (1);
    const auto untouched = Measure ({ other });
    EXPECT_EQ (untouched[1].space, bare[1].space);
}

// A hyphen before a syllable that starts at its note asks 50 more; an
// extender's syllable before one asks 100 more; a verse number at the
// measure's start asks for a gap of 100 there.
TEST_F (LyricSlotFitTest, NeedsGrowBeforeALeftAlignedSyllable)
{
    const auto bare = Measure ({});
    const int room = bare[1].space + bare[2].gap;
    juce::String text = "m";
    while (WidthOf (text) / 2 + 150 <= room)
        text += "m";
    const int w = WidthOf (text);
    ASSERT_LE (w / 2, bare[1].gap + bare[0].space);
    const auto dashed = Measure ({ VerseSyllable (480, text, CLyric::IS_DASH), VerseSyllable (960, "a", CLyric::SHOW_VERSE) });
    EXPECT_EQ (dashed[1].space, bare[1].space + std::max (w / 2 + 200 - room, 0));
    const auto held = Measure ({ VerseSyllable (480, text, CLyric::IS_DASH | CLyric::TIE_OUT), VerseSyllable (960, "a", CLyric::TIE_OUT) });
    EXPECT_EQ (held[1].space, bare[1].space + std::max (w + 150 - room, 0));

    // A verse opening the measure with its number keeps room for it before
    // the first slot.
    const auto numbered = Measure ({ VerseSyllable (0, "a", CLyric::SHOW_VERSE) });
    EXPECT_EQ (numbered[0].gap, std::max<int> (bare[0].gap, 100));
}

// A centred syllable whose left half does not fit before its slot widens
// every entry and is fitted again: the measure grows, and a second verse is
// fitted from the widened table on its own.
TEST_F (LyricSlotFitTest, WideSyllableWidensTheTable)
{
    const auto bare = Measure ({});
    const juce::String text = juce::String::repeatedString ("w", 40);
    const int w = WidthOf (text);
    const int leftRoom = bare[1].gap + bare[0].space;
    ASSERT_GT (w / 2 - leftRoom, bare[1].gap);   // the case: the left half is short
    const int grow = std::max (w / 2 - leftRoom - bare[1].gap, 100);
    const auto table = Measure ({ VerseSyllable (480, text, 0) });
    EXPECT_EQ (table[0].space, bare[0].space + grow);
    EXPECT_EQ (table[2].space, bare[2].space + grow);
    // Fitted again without the test: the rest of the left half as a gap.
    EXPECT_EQ (table[1].gap, bare[1].gap + std::max (w / 2 - (bare[1].gap + bare[0].space + grow), 0));
    EXPECT_GE (table[1].space, bare[1].space + grow);
}
