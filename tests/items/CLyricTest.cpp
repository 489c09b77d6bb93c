#include "items/SpannerFixture.h"

#include "items/CLyric.h"
#include "items/LyricRecords.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "prefs/TEngraverSettings.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

namespace
{
    // A syllable at a slot with its text and flags.
    RawItems::TBytes Syllable (int slot, const juce::String& text, std::uint8_t flags = 0, int verse = 0)
    {
        return LyricRecords::Syllable (0, slot, text, flags, verse);
    }

    CLyric& AsLyric (RawItems::TBytes& bytes)
    {
        return reinterpret_cast<CLyric&> (RawItems::Item (bytes));
    }

    class LyricTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            m_artist.m_metrics.m_ascent = 12.0f;
            m_artist.m_metrics.m_descent = 4.0f;
            LinkBar (0);
            gCurStaff->m_headWidth = 10;
        }

        void TearDown() override
        {
            m_score.m_pParent = nullptr;
            gHitPart = 0;
            SpannerFixture::Test::TearDown();
        }

        // The x of every hyphen drawn.
        std::vector<double> Hyphens() const
        {
            std::vector<double> xs;
            for (const auto& call : TopNamed ("TextCentred"))
                if (call.m_text == "-")
                    xs.push_back (call.m_args[0]);
            return xs;
        }
    };
}

// "a^b": the first letter, an arc two half font sizes wide below the
// baseline, then the second letter, starting at the centred start of the
// whole text.
TEST_F (LyricTest, ElisionDrawsAnArcBetweenTheLetters)
{
    auto bytes = Syllable (100, "a^b");
    CLyric& lyric = AsLyric (bytes);
    m_artist.Clear();
    lyric.DrawBody (false);
    const auto texts = TopNamed ("TextLeft");
    const auto arcs = TopNamed ("DrawArcCurve");
    ASSERT_EQ (texts.size(), 2u) << m_artist.Dump();
    ASSERT_EQ (arcs.size(), 1u);
    EXPECT_EQ (texts[0].m_text, "a");
    EXPECT_EQ (texts[1].m_text, "b");
    const int half = static_cast<int> (gCurStaff->GetFontSize (0) * 0.5f);
    const double y = texts[0].m_args[1];
    const double arcStart = arcs[0].m_args[0];
    EXPECT_EQ (arcs[0].m_args[4] - arcStart, 2 * half);            // x0 to x3
    EXPECT_GT (arcs[0].m_args[1], y);                               // below the baseline
    EXPECT_EQ (texts[1].m_args[0], arcStart + 2 * half);
    const int aWidth = m_artist.GetStringWidth ("a");
    EXPECT_EQ (arcStart, texts[0].m_args[0] + aWidth);
    // Centred: the whole text (without the "^") is centred on the note.
    const juce::Point<int> at = lyric.GetPosition();
    EXPECT_EQ (static_cast<int> (texts[0].m_args[0]), at.x + (gCurStaff->m_headWidth + 1) / 2 - m_artist.GetStringWidth ("ab") / 2);
}

// Hyphens: a gap narrower than one hyphen's room gets one hyphen in its
// middle; a syllable whose next one is not in its measure draws them up to
// the measure's end; the count never divides by less than 1.
TEST_F (LyricTest, HyphensOverTheGap)
{
    gEngraver.hyphenSpaces = 4;
    auto items = Fill (TrkBar (0, 0), { Syllable (100, "la", CLyric::IS_DASH), Syllable (140, "lo") });
    LinkBar (0);
    CLyric& first = static_cast<CLyric&> (*items[0]);
    CLyric& second = static_cast<CLyric&> (*items[1]);
    m_artist.Clear();
    first.DrawBody (false);
    auto xs = Hyphens();
    ASSERT_EQ (xs.size(), 1u) << m_artist.Dump();
    const int half = (gCurStaff->m_headWidth + 1) / 2;
    const double end = first.GetPosition().x + half + m_artist.GetStringWidth ("la") / 2;
    juce::Rectangle<int> next;
    second.GetBounds (next);
    const double target = next.getX();   // where the next text begins
    EXPECT_NEAR (xs[0], (end + target) / 2.0, 1.0);

    items = Fill (TrkBar (0, 0), { Syllable (100, "la", CLyric::IS_DASH) });
    LinkBar (0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    xs = Hyphens();
    ASSERT_FALSE (xs.empty());
    for (const double x : xs)
        EXPECT_LT (x, gCurBar->GetRight());

    EXPECT_EQ (CLyric::HyphenCount (5.0f, 0.0f, 0), 5);
    EXPECT_EQ (CLyric::HyphenCount (0.5f, 0.2f, 1), 1);
    EXPECT_EQ (CLyric::HyphenCount (-20.0f, 10.0f, 1), 1);
    gEngraver.hyphenSpaces = 8;
}

// The extender runs from after the text under the following notes to one
// font size past the last of them.
TEST_F (LyricTest, ExtenderUnderTheFollowingNotes)
{
    auto items = Fill (TrkBar (0, 0), { Syllable (100, "la", CLyric::HAS_UNDERLINE), RawItems::Note (0, 300, 3),
                                        RawItems::Note (480, 500, 3) });
    reinterpret_cast<CLyric*> (items[0])->m_numNotes = 1;
    LinkBar (0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    const auto lines = TopNamed ("DrawThickLine");
    ASSERT_EQ (lines.size(), 1u) << m_artist.Dump();
    const int fs = static_cast<int> (gCurStaff->GetFontSize (0));
    EXPECT_EQ (static_cast<int> (lines[0].m_args[2]), ChainSlotToX (300) + fs);
    EXPECT_GT (lines[0].m_args[0], static_cast<CLyric*> (items[0])->GetPosition().x);
}

// Dragging a syllable's hyphens changes only dashOffset, and nothing in a
// part score; a drag of the text moves the offsets, the part's own in a
// part score.
TEST_F (LyricTest, DragOfTheHyphensAndOfTheText)
{
    auto items = Fill (TrkBar (0, 0), { Syllable (100, "la", CLyric::IS_DASH), Syllable (700, "lo") });
    LinkBar (0);
    CLyric& lyric = static_cast<CLyric&> (*items[0]);
    m_artist.Clear();
    lyric.DrawBody (false);
    const auto xs = Hyphens();
    ASSERT_FALSE (xs.empty());
    juce::Rectangle<int> bounds;
    lyric.GetBounds (bounds);
    ASSERT_TRUE (lyric.HitTestPart ({ static_cast<int> (xs[0]), bounds.getCentreY() }));
    EXPECT_EQ (gHitPart, CLyric::HYPHEN_PART);

    TDragInfo step;
    step.unitDelta[0] = 12;
    step.unitDelta[1] = 5;
    lyric.MoveTo (step);
    EXPECT_EQ (lyric.m_dashOffset, 12);
    EXPECT_EQ (lyric.m_hOffset, 0);
    EXPECT_EQ (lyric.m_vOffset, 0);

    m_score.m_pParent = &m_score;
    gChainScore = &m_score;
    lyric.MoveTo (step);
    EXPECT_EQ (lyric.m_dashOffset, 12);
    EXPECT_EQ (lyric.m_childOffset[0], 0);

    ASSERT_TRUE (lyric.HitTestPart (bounds.getCentre()));
    EXPECT_EQ (gHitPart, CLyric::TEXT_PART);
    lyric.MoveTo (step);
    EXPECT_EQ (lyric.m_childOffset[0], 12);
    EXPECT_EQ (lyric.m_childOffset[1], 5);
    EXPECT_EQ (lyric.m_hOffset, 0);
}

// The element writes, reads and writes again the same; a syllable of 40
// bytes survives, a longer text keeps 255 bytes of whole characters, a
// stored "endBar" reads as 0 or 1 and a verse past the eight rows is held
// to them.
TEST_F (LyricTest, XmlRoundTripAndLimits)
{
    const juce::String forty = juce::String::repeatedString ("syll", 10);
    auto bytes = Syllable (100, forty, CLyric::IS_DASH | CLyric::SHOW_VERSE, 2);
    AsLyric (bytes).m_endBar = 1;
    AsLyric (bytes).m_numNotes = 3;
    AsLyric (bytes).m_childOffset[0] = -4;
    auto copy = SpannerFixture::RereadXml (AsLyric (bytes), CLyric::MAX_RECORD_LENGTH, "Lyric");
    CLyric& read = AsLyric (copy);
    EXPECT_EQ (read.GetText(), forty);
    EXPECT_EQ (read.m_length, CLyric::RECORD_LENGTH + 42);
    EXPECT_EQ (read.GetSize(), read.m_length);
    EXPECT_EQ (read.m_endBar, 1);
    EXPECT_EQ (read.m_verse, 2);

    juce::XmlElement plain ("Lyric");
    auto bare = Syllable (100, "a");
    AsLyric (bare).WriteXml (plain);
    for (const char* flag : { "isDash", "hasUnderline", "crossesBar", "tieOut", "showVerse", "endBar" })
        EXPECT_FALSE (plain.hasAttribute (flag)) << flag;

    read.ReadXml (*XmlText::Parse ("<Lyric status=\"24\" endBar=\"3\" verse=\"12\" data=\"x\"/>"));
    EXPECT_EQ (read.m_endBar, 1);
    EXPECT_EQ (read.m_verse, 7);
    read.m_verse = 50;   // a record made elsewhere
    EXPECT_EQ (read.GetVerseRow(), 7);

    // 254 ASCII bytes then a two-byte character: the character does not fit.
    RawItems::TBytes room (CLyric::MAX_RECORD_LENGTH, 0);
    CLyric& big = AsLyric (room);
    big.m_type = LYRIC_OBJ;
    big.SetText (juce::String::repeatedString ("a", 254) + juce::String::fromUTF8 ("\xc3\xa9") + "tail");
    EXPECT_EQ (big.GetText(), juce::String::repeatedString ("a", 254));
    EXPECT_EQ (big.m_dataLength, 256);
    EXPECT_EQ (big.m_length, CLyric::MAX_RECORD_LENGTH);
}

// Saved with its track-bar and read back through the items' reader, a
// syllable of 40 bytes keeps its text and a record sized from it; the list
// writes again identically, and an element too damaged to be an item (no
// type code) is passed over while the rest reads on.
TEST_F (LyricTest, TrackBarItemsSaveAndReload)
{
    const juce::String forty = juce::String::repeatedString ("abcd", 10);
    Fill (TrkBar (0, 0), { Syllable (100, forty, CLyric::IS_DASH), Syllable (300, "lo", 0, 1) });
    juce::XmlElement first ("Items");
    CTrkBar::WriteItemsXml (first, TrkBar (0, 0).GetItems()->GetLiveRecords());
    auto* broken = new juce::XmlElement ("Lyric");
    first.insertChildElement (broken, 1);
    first.setAttribute ("numItems", 3);

    std::vector<RawItems::TBytes> copies;
    CTrkBar::ReadItemsXml (first, [&copies] (CBarItem& item) {
        copies.emplace_back (item.GetBytes(), item.GetBytes() + item.m_length);
    });
    ASSERT_EQ (copies.size(), 2u);
    const CLyric& read = AsLyric (copies[0]);
    EXPECT_EQ (read.GetText(), forty);
    EXPECT_EQ (read.m_length, CLyric::RECORD_LENGTH + 42);
    EXPECT_EQ (AsLyric (copies[1]).GetText(), "lo");

    first.removeChildElement (broken, true);
    first.setAttribute ("numItems", 2);
    juce::XmlElement second ("Items");
    second.setAttribute ("numItems", CTrkBar::WriteItemsXml (second, { &RawItems::Item (copies[0]), &RawItems::Item (copies[1]) }));
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
}

namespace
{
    // The syllables of a track-bar in buffer order (a snap may reorder them).
    std::vector<CLyric*> LyricsOf (CTrkBar& trkBar)
    {
        std::vector<CLyric*> lyrics;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, TItemSV { -1, -1 }))
            lyrics.push_back (static_cast<CLyric*> (cursor));
        return lyrics;
    }

    // The offset, in sixteenths, that moves a syllable by at least a page
    // distance on the current staff.
    int OffsetFor (int distance)
    {
        int h = 0;
        while (static_cast<int> (gCurStaff->Scale (static_cast<float> (h), 0) * 0.0625f) < distance)
            ++h;
        return h;
    }
}

// A syllable dropped over another note of its voice takes that note's slot
// and clock, its offset brought back below one staff unit; one over its
// own note keeps its offset, one over no note stays where it is, and one of
// another voice does not go under the note.
TEST_F (LyricTest, DropSnapsSyllablesToTheNotesTheyOverlap)
{
    Fill (TrkBar (0, 0), { RawItems::Note (0, 100, 3), RawItems::Note (480, 500, 3), Syllable (100, "la"),
                           Syllable (100, "lo", 0, 1), Syllable (100, "li", 0, 2), Syllable (100, "lu", 0, 3) });
    LinkBar (0);
    const int shift = OffsetFor (ChainSlotToX (500) - ChainSlotToX (100));
    auto lyrics = LyricsOf (TrkBar (0, 0));
    ASSERT_EQ (lyrics.size(), 4u);
    lyrics[0]->m_hOffset = static_cast<std::int16_t> (shift);   // over the second note
    lyrics[1]->m_hOffset = 8;                                    // still over its own
    lyrics[2]->m_hOffset = static_cast<std::int16_t> (OffsetFor (ChainSlotToX (900) - ChainSlotToX (100)));
    lyrics[3]->m_hOffset = static_cast<std::int16_t> (shift);
    lyrics[3]->SetVoice (1);
    const int farOffset = lyrics[2]->m_hOffset;

    gChainScore = &m_score;
    TDropState drop;
    lyrics[0]->Drop (drop);

    lyrics = LyricsOf (TrkBar (0, 0));
    ASSERT_EQ (lyrics.size(), 4u);
    const CLyric* moved = nullptr;
    for (CLyric* lyric : lyrics)
    {
        if (lyric->GetText() == "la")
        {
            moved = lyric;
            continue;
        }
        EXPECT_EQ (lyric->m_slot, 100) << lyric->GetText();
        if (lyric->GetText() == "lo")
        {
            EXPECT_EQ (lyric->m_hOffset, 8);
        }
        else if (lyric->GetText() == "li")
        {
            EXPECT_EQ (lyric->m_hOffset, farOffset);
        }
    }
    ASSERT_NE (moved, nullptr);
    EXPECT_EQ (moved->m_slot, 500);
    EXPECT_EQ (moved->m_clock, 480);
    EXPECT_LT (std::abs (moved->m_hOffset), 16);
    EXPECT_EQ ((shift - moved->m_hOffset) % 16, 0);
    // The moved syllable follows the records of clock 0.
    EXPECT_EQ (lyrics.back(), moved);
}

// The arrow keys move a syllable by the smallest step that shows: sideways
// its slot, up and down its offset from the verse row.
TEST_F (LyricTest, NudgeMovesBySteps)
{
    auto bytes = Syllable (100, "la");
    CLyric& lyric = AsLyric (bytes);
    const juce::Point<int> before = lyric.GetPosition();
    lyric.Nudge (1, 0);
    EXPECT_GT (lyric.GetPosition().x, before.x);
    EXPECT_EQ (ChainSlotToX (lyric.m_slot - 1), ChainSlotToX (100));
    const int slot = lyric.m_slot;
    lyric.Nudge (-1, 0);
    EXPECT_LT (lyric.GetPosition().x, ChainSlotToX (slot));

    lyric.Nudge (0, 1);
    EXPECT_GT (lyric.GetPosition().y, before.y);
    EXPECT_GT (lyric.m_vOffset, 0);
    lyric.Nudge (0, -1);
    lyric.Nudge (0, -1);
    EXPECT_LT (lyric.GetPosition().y, before.y);
    EXPECT_LT (lyric.m_vOffset, 0);
}

// An old Mac syllable: the offsets from big-endian and the old unit; the
// line index, syllable index and verse from big-endian, kept for the lyric
// lines that bring the text; the old flag order; the default text font; no
// part offsets.
TEST_F (LyricTest, OldMacRecordIsConverted)
{
    RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, CLyric::RECORD_LENGTH, 0, 100);
    CLyric& lyric = AsLyric (bytes);
    const auto putBig = [&bytes] (int at, int value) {
        bytes[static_cast<std::size_t> (at)] = static_cast<std::uint8_t> ((value >> 8) & 0xFF);
        bytes[static_cast<std::size_t> (at + 1)] = static_cast<std::uint8_t> (value & 0xFF);
    };
    lyric.m_lyricFlags = 0x68;   // old order: first field clear, second and third set, bit 3 set
    putBig (22, 120);
    putBig (24, -24);
    putBig (26, 12);
    putBig (28, 2);
    putBig (30, 5);
    putBig (32, 1);
    lyric.m_childOffset[0] = 77;
    lyric.SwapMacFields (0x0500, CLyric::RECORD_LENGTH);
    EXPECT_EQ (lyric.m_hOffset, 500);
    EXPECT_EQ (lyric.m_vOffset, -100);
    EXPECT_EQ (lyric.m_dashOffset, 50);
    EXPECT_EQ (lyric.m_endBar, 2);
    EXPECT_EQ (lyric.m_dataLength, 5);
    EXPECT_EQ (lyric.m_verse, 1);
    // Old bits 6 and 5 become bits 1 (extender) and 2; bit 6 is kept, bit 3 cleared.
    EXPECT_EQ (lyric.m_lyricFlags, 0x40 | CLyric::HAS_UNDERLINE | CLyric::CROSSES_BAR);
    EXPECT_EQ (lyric.m_numNotes, 1);
    EXPECT_EQ (lyric.m_font.m_id, gTextFont.m_id);
    EXPECT_EQ (lyric.m_childOffset[0], 0);
    EXPECT_EQ (lyric.m_length, CLyric::RECORD_LENGTH);
    EXPECT_TRUE (lyric.GetText().isEmpty());
}

// A version-2 syllable keeps its flags and offsets, takes the score's lyric
// font and waits for its text.
TEST_F (LyricTest, VersionTwoRecordIsConverted)
{
    auto bytes = Syllable (100, "la", 0xFF, 3);
    CLyric& lyric = AsLyric (bytes);
    lyric.m_hOffset = 40;
    lyric.m_vOffset = -8;
    lyric.m_dashOffset = 6;
    lyric.m_endBar = 2;
    lyric.m_childOffset[1] = 9;
    lyric.ConvertV2();
    EXPECT_EQ (lyric.m_lyricFlags, 0x3F & ~CLyric::TEXT_STORED);
    EXPECT_EQ (lyric.m_hOffset, 40);
    EXPECT_EQ (lyric.m_vOffset, -8);
    EXPECT_EQ (lyric.m_dashOffset, 6);
    EXPECT_EQ (lyric.m_endBar, 0);
    EXPECT_EQ (lyric.m_verse, 3);
    EXPECT_EQ (lyric.m_font.m_size, 0);
    EXPECT_EQ (lyric.m_childOffset[1], 0);
    EXPECT_EQ (lyric.m_length, CLyric::RECORD_LENGTH);
    EXPECT_EQ (lyric.m_dataLength, 0);
}

namespace
{
    // Two measures a system, so that an extender can reach the next system.
    class LyricSystemsTest : public SpannerFixture::SystemsTest
    {
    };
}

// An extender over notes of the next measure records that it crosses a
// bar line and how many measures on it ends; one over notes reaching the
// next system stops 2 units before this system's right end.
TEST_F (LyricSystemsTest, ExtenderAcrossMeasuresAndSystems)
{
    Fill (TrkBar (0, 1), { RawItems::Note (0, 100, 3), RawItems::Note (480, 400, 3) });
    Fill (TrkBar (0, 2), { RawItems::Note (0, 100, 3) });
    auto items = Fill (TrkBar (0, 0), { Syllable (100, "la", CLyric::HAS_UNDERLINE), RawItems::Note (0, 100, 3) });
    CLyric& lyric = static_cast<CLyric&> (*items[0]);

    lyric.m_numNotes = 2;
    TrkBar (0, 0).LinkChain();
    gCurBar->m_maxCrossBar = 0;
    m_artist.Clear();
    lyric.DrawBody (false);
    EXPECT_TRUE (lyric.HasFlag (CLyric::CROSSES_BAR));
    EXPECT_EQ (lyric.m_endBar, 1);
    EXPECT_EQ (gCurBar->m_maxCrossBar, 1);   // the measure's extender end, raised
    auto lines = m_artist.Named ("DrawThickLine");
    ASSERT_EQ (lines.size(), 1u) << m_artist.Dump();
    // Under the second note of the next measure.
    const int fs = static_cast<int> (gCurStaff->GetFontSize (0));
    EXPECT_EQ (static_cast<int> (lines[0].m_args[2]), ChainBarSlotToX (1, 400) + fs);

    lyric.m_numNotes = 3;
    TrkBar (0, 0).LinkChain();
    m_artist.Clear();
    lyric.DrawBody (false);
    EXPECT_TRUE (lyric.HasFlag (CLyric::CROSSES_BAR));
    EXPECT_EQ (lyric.m_endBar, 2);
    lines = m_artist.Named ("DrawThickLine");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (static_cast<int> (lines[0].m_args[2]), gCurLine->GetRight() - 2);
}

// Hyphens to a syllable that starts the next system stop at the end of
// their own measure. (Hyphens over a bar line to a syllable of the same
// system show in lyrics.png: this fixture's measures are not laid out.)
TEST_F (LyricSystemsTest, HyphensToTheNextSystemStopAtTheirMeasure)
{
    Fill (TrkBar (0, 2), { Syllable (100, "na") });
    auto items = Fill (TrkBar (0, 1), { Syllable (600, "lo", CLyric::IS_DASH) });
    TrkBar (0, 1).LinkChain();
    m_artist.Clear();
    items[0]->DrawBody (false);
    std::vector<double> xs;
    for (const auto& call : m_artist.Named ("TextCentred"))
        if (call.m_text == "-")
            xs.push_back (call.m_args[0]);
    ASSERT_FALSE (xs.empty()) << m_artist.Dump();
    for (const double x : xs)
        EXPECT_LT (x, gCurBar->GetRight());
}

namespace
{
    // Two tracks, so that the first staff's bar lines can run on to a staff
    // below through the verses' space.
    class LyricBarLineTest : public SpannerFixture::SystemsTest
    {
    protected:
        LyricBarLineTest() { m_trackCount = 2; }

        // The x of the hyphens the syllable draws.
        std::vector<double> HyphensOf (CBarItem& lyric)
        {
            TrkBar (0, 0).LinkChain();
            m_artist.Clear();
            lyric.DrawBody (false);
            std::vector<double> xs;
            for (const auto& call : m_artist.Named ("TextCentred"))
                if (call.m_text == "-")
                    xs.push_back (call.m_args[0]);
            return xs;
        }
    };
}

// A hyphen that would stand within a font size of its measure's bar line
// keeps that far left of it when the bar lines run through the verses'
// space to the staff below; elsewhere it stays in the middle of its gap.
TEST_F (LyricBarLineTest, HyphensKeepOffBarLinesThroughTheVerses)
{
    auto items = Fill (TrkBar (0, 0), { Syllable (1010, "a", CLyric::IS_DASH) });
    const auto free = HyphensOf (*items[0]);
    ASSERT_EQ (free.size(), 1u) << m_artist.Dump();
    const int right = gCurBar->GetRight();
    const float fs = gCurStaff->GetFontSize (0);
    ASSERT_GT (free[0], right - fs);   // the case: close to the bar line

    CStaff& staff = *gCurStaff;
    staff.m_flagsA |= CStaff::FLAGA_DRAW_BARLINE | CStaff::FLAGA_CONNECTED;
    gCurLine->GetStaff (1)->m_flagsA |= CStaff::FLAGA_VISIBLE;   // the staff below is shown
    const auto kept = HyphensOf (*items[0]);
    ASSERT_EQ (kept.size(), 1u);
    EXPECT_FLOAT_EQ (static_cast<float> (kept[0]), static_cast<float> (right) - fs);

    // Bar lines that stop at the staff leave the hyphen where it was.
    staff.m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_CONNECTED);
    EXPECT_EQ (HyphensOf (*items[0]), free);
}

namespace
{
    // The box of an item on the current staff.
    juce::Rectangle<int> BoxOf (const CBarItem& item)
    {
        juce::Rectangle<int> box;
        item.GetBounds (box);
        return box;
    }

    // The syllable of a text among a track-bar's.
    CLyric& LyricNamed (CTrkBar& trkBar, const juce::String& text)
    {
        for (CLyric* lyric : LyricsOf (trkBar))
            if (lyric->GetText() == text)
                return *lyric;
        ADD_FAILURE() << text;
        return *LyricsOf (trkBar).front();
    }
}

// Syllables whose row runs through the note they belong to move off it in
// steps of 16 from their verse row: one standing lower than the note's
// middle goes below the note (stem included) and the next verse goes below
// it; one standing higher goes above the note. A syllable of another voice,
// one at another clock and a deleted one stay as they are.
TEST_F (LyricTest, AvoidLyricCollisionsMovesSyllablesOffTheirNotes)
{
    struct TCase
    {
        const char* name;
        int rowOffset;     // verse row 0, percent of the font size below the staff top
        bool below;        // expected side of the note
    };
    const TCase cases[] = {
        { "row through the note's lower half", 200, true },
        { "row through the note's upper half", 100, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fill (TrkBar (0, 0), { RawItems::Note (0, 100, 3), Syllable (120, "la"), Syllable (100, "lo", 0, 1),
                               Syllable (100, "lu", 0, 0), LyricRecords::Syllable (480, 500, "li", 0, 0),
                               Syllable (100, "le", 0, 0) });
        LinkBar (0);
        gCurStaff->m_lyricOffsets[0] = static_cast<std::int16_t> (c.rowOffset);
        LyricNamed (TrkBar (0, 0), "la").m_vOffset = 40;
        LyricNamed (TrkBar (0, 0), "lu").SetVoice (1);
        LyricNamed (TrkBar (0, 0), "li").m_vOffset = 8;
        LyricNamed (TrkBar (0, 0), "le").m_vOffset = 24;
        LyricNamed (TrkBar (0, 0), "le").m_flags |= BAR_ITEM_DELETED;
        const int verse2Before = LyricNamed (TrkBar (0, 0), "lo").m_vOffset;

        m_score.AvoidLyricCollisions();
        LinkBar (0);
        CBarItem* note = nullptr;
        ASSERT_TRUE (TrkBar (0, 0).GetNextNote (note, TItemSV { -1, -1 }));
        const juce::Rectangle<int> noteBox = BoxOf (*note);
        CLyric& first = LyricNamed (TrkBar (0, 0), "la");
        const juce::Rectangle<int> box = BoxOf (first);
        EXPECT_EQ (first.m_slot, 100);
        EXPECT_EQ (first.m_vOffset % 16, 0);
        if (c.below)
        {
            EXPECT_GT (first.m_vOffset, 0);
            EXPECT_GT (box.getY(), noteBox.getBottom());
            first.m_vOffset = static_cast<std::int16_t> (first.m_vOffset - 16);
            EXPECT_LE (BoxOf (first).getY(), noteBox.getBottom());   // no step too many
            first.m_vOffset = static_cast<std::int16_t> (first.m_vOffset + 16);
            CLyric& second = LyricNamed (TrkBar (0, 0), "lo");
            EXPECT_GT (BoxOf (second).getY(), box.getBottom());
            EXPECT_EQ ((second.m_vOffset - verse2Before) % 16, 0);
        }
        else
        {
            EXPECT_LT (first.m_vOffset, 0);
            EXPECT_LT (box.getBottom(), noteBox.getY());
            EXPECT_EQ (LyricNamed (TrkBar (0, 0), "lo").m_vOffset, verse2Before);
        }
        EXPECT_EQ (LyricNamed (TrkBar (0, 0), "lu").m_vOffset, 0);
        EXPECT_EQ (LyricNamed (TrkBar (0, 0), "li").m_vOffset, 8);
        std::vector<CBarItem*> records;
        ASSERT_TRUE (TrkBar (0, 0).GetItems()->GetRecords (records));
        int deleted = 0;
        for (CBarItem* record : records)
        {
            if (record->IsDeleted() && record->m_type == LYRIC_OBJ)
            {
                EXPECT_EQ (static_cast<CLyric*> (record)->m_vOffset, 24);
                ++deleted;
            }
        }
        EXPECT_EQ (deleted, 1);
    }
}
