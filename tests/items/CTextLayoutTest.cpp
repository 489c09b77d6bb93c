// Text layout and drawing: runs by style and line, justification of lines,
// the rehearsal box switch, the corner handles, the connector of a moved
// part copy, and the text drop in a part score and in the main score.

#include "items/SpannerFixture.h"

#include "items/CText.h"
#include "items/CTextLayout.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "prefs/TPrefs.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A text record with room behind the fixed part: single-font, or styled
    // with style starts and line starts.
    struct TLaidText
    {
        RawItems::TBytes bytes = RawItems::Record (TEXT_OBJ, 512, 0, 100);
        CText& text = reinterpret_cast<CText&> (RawItems::Item (bytes));

        TLaidText (const juce::String& stored, int kind)
        {
            text.m_textKind = static_cast<std::int16_t> (kind);
            text.m_noStyles = 1;
            text.m_sequenceStart = -1;
            text.m_lineSpacing = 100;
            text.SetText (stored);
            text.StoreFont (TFontInfo { 1, 12, 0, 0 });
            text.SetLength (text.GetSize());
        }

        // Styled: the styles begin at starts, the lines at lines (each line
        // 160 sixteenths high with an ascent of 120).
        TLaidText (const juce::String& stored, const std::vector<int>& starts, const std::vector<int>& lines)
        {
            text.m_textKind = CText::MEASURE_TEXT;
            text.m_sequenceStart = -1;
            text.m_lineSpacing = 100;
            text.SetText (stored);
            std::uint8_t* block = bytes.data() + CText::RECORD_LENGTH + text.m_dataLength;
            const auto ns = static_cast<std::int16_t> (starts.size());
            const auto nb = static_cast<std::int16_t> (lines.size());
            std::memcpy (block, &ns, 2);
            std::memcpy (block + 2 + 8 * ns, &nb, 2);
            text.SetLength (text.StyledLength (ns, nb));
            for (int i = 0; i < ns; ++i)
                *text.GetStyle (i) = TTextStyle { static_cast<std::int16_t> (starts[(size_t) i]),
                                                  TFontInfo { 1, static_cast<std::int16_t> (10 + 2 * i), 0, 0 } };
            for (int j = 0; j < nb; ++j)
                *text.GetBreak (j) = TTextBreak { static_cast<std::int16_t> (lines[(size_t) j]), 0, 160, 120 };
        }
    };

    class TextLayoutTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            LinkBar (0);
            m_artist.m_metrics.m_ascent = 8.0f;
            m_artist.m_metrics.m_descent = 2.0f;
        }

        // The runs drawn: x, baseline and text of each TextLeft call.
        std::vector<CRecordingArtist::TCall> DrawnRuns (CText& text)
        {
            m_artist.Clear();
            text.Draw();
            return TopNamed ("TextLeft");
        }
    };
}

// Lines are justified within the widest: align 1 moves the shorter first
// line right by half the difference of the two widths, align 2 by all of
// it, align 0 not at all. The line feed ends neither run.
TEST_F (TextLayoutTest, AlignJustifiesShorterLines)
{
    for (const int align : { 0, 1, 2 })
    {
        TLaidText laid ("ab\ncdef", { 0 }, { 0, 3 });
        laid.text.m_align = static_cast<std::int16_t> (align);
        const juce::Point<int> origin = CTextLayout (laid.text).GetTextOrigin();
        const auto runs = DrawnRuns (laid.text);
        ASSERT_EQ (runs.size(), 2u) << m_artist.Dump();
        EXPECT_EQ (runs[0].m_text, "ab");
        EXPECT_EQ (runs[1].m_text, "cdef");
        const double shift = align == 1 ? (40 - 20) / 2 : align == 2 ? 40 - 20 : 0;
        EXPECT_EQ (runs[0].m_args[0], origin.x + shift) << align;
        EXPECT_EQ (runs[1].m_args[0], origin.x) << align;
        EXPECT_GT (runs[1].m_args[1], runs[0].m_args[1]);
        EXPECT_EQ (gLineWidths[0], 20);
        EXPECT_EQ (gLineWidths[1], 40);
    }
}

// A style that starts inside a word splits it into two runs on one line,
// the second starting where the first ends; carriage returns and line
// feeds never reach a run, the break table alone makes the lines.
TEST_F (TextLayoutTest, RunsFollowStylesAndBreaks)
{
    TLaidText word ("Allegro", { 0, 3 }, { 0 });
    auto runs = DrawnRuns (word.text);
    ASSERT_EQ (runs.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (runs[0].m_text, "All");
    EXPECT_EQ (runs[1].m_text, "egro");
    EXPECT_EQ (runs[1].m_args[0], runs[0].m_args[0] + 30);
    EXPECT_EQ (runs[1].m_args[1], runs[0].m_args[1]);

    TLaidText lines ("a\r\nb\nc", { 0 }, { 0, 3 });
    runs = DrawnRuns (lines.text);
    juce::StringArray texts;
    for (const auto& run : runs)
        texts.add (run.m_text);
    EXPECT_EQ (texts.joinIntoString ("|"), "a|bc");
    for (const auto& run : runs)
        EXPECT_FALSE (run.m_text.containsAnyOf ("\r\n"));

    // A rehearsal mark in one font shows its sequence letter; a styled one
    // shows its stored text only.
    for (const bool styled : { false, true })
    {
        TLaidText single ("Intro ", CText::REHEARSAL_TEXT);
        TLaidText withStyles ("Intro ", { 0 }, { 0 });
        CText& mark = styled ? withStyles.text : single.text;
        mark.m_textKind = CText::REHEARSAL_TEXT;
        mark.m_sequenceStart = 0;
        mark.m_sequenceNumber = 2;
        runs = DrawnRuns (mark);
        ASSERT_EQ (runs.size(), 1u);
        EXPECT_EQ (runs[0].m_text, styled ? "Intro " : "Intro C");
    }

    // The first layout caches the styled text's size; a text without runs
    // is deleted.
    EXPECT_GT (lines.text.m_boxHeight, 0);
    EXPECT_GT (lines.text.m_boxWidth, 0);
    TLaidText empty ("\n", { 0 }, { 0 });
    juce::Rectangle<int> bounds;
    empty.text.GetBounds (bounds);
    EXPECT_TRUE (bounds.isEmpty());
    EXPECT_TRUE (empty.text.IsMarkedDeleted());
}

// With "NoRehearsalBox" a boxed, opaque rehearsal mark draws exactly what
// the same mark draws without its box: no frame, and a background the size
// of the text. Without the preference the background is padded.
TEST_F (TextLayoutTest, NoRehearsalBoxDropsTheBoxAndItsPadding)
{
    const auto drawn = [this] (bool boxed, bool noBox) {
        TLaidText mark ("A", CText::REHEARSAL_TEXT);
        mark.text.m_opaque = 1;
        mark.text.m_showEnclosure = boxed ? 1 : 0;
        gPrefs.m_noRehearsalBox = noBox;
        m_artist.Clear();
        mark.text.Draw();
        return m_artist.Dump();
    };
    const std::string plain = drawn (false, false);
    EXPECT_EQ (drawn (true, true), plain);
    EXPECT_NE (drawn (true, false), plain);

    TLaidText mark ("A", CText::REHEARSAL_TEXT);
    mark.text.m_opaque = 1;
    mark.text.m_showEnclosure = 1;
    juce::Rectangle<int> bounds;
    mark.text.GetBounds (bounds);
    for (const bool noBox : { true, false })
    {
        gPrefs.m_noRehearsalBox = noBox;
        m_artist.Clear();
        mark.text.Draw();
        const auto fills = m_artist.Named ("FillPatternRect");
        ASSERT_FALSE (fills.empty());
        const int pad = noBox ? 0 : mark.text.ScaleSixteenths (32);
        EXPECT_EQ (fills[0].m_args[0], bounds.getX() - pad) << noBox;
        EXPECT_EQ (fills[0].m_args[2], bounds.getWidth() + 2 * pad) << noBox;
    }
    // Other texts keep their box.
    TLaidText other ("A", CText::SYSTEM_TEXT);
    other.text.m_showEnclosure = 1;
    gPrefs.m_noRehearsalBox = true;
    m_artist.Clear();
    other.text.Draw();
    TLaidText unboxed ("A", CText::SYSTEM_TEXT);
    const std::string withBox = m_artist.Dump();
    m_artist.Clear();
    unboxed.text.Draw();
    EXPECT_NE (withBox, m_artist.Dump());
}

// Inside is the move handle; each corner answers within 4 units either way
// (inclusive), tested top-left, bottom-right, bottom-left, top-right.
TEST_F (TextLayoutTest, CornerHandles)
{
    TLaidText laid ("Tutti", CText::MEASURE_TEXT);
    laid.text.m_boxWidth = 800;
    laid.text.m_boxHeight = 320;
    juce::Rectangle<int> r;
    laid.text.GetBounds (r);
    ASSERT_GT (r.getWidth(), 10);
    ASSERT_GT (r.getHeight(), 10);
    const struct { int x; int y; bool hit; int handle; } cases[] = {
        { r.getX(), r.getY(), true, WHOLE_ITEM_PART },
        { r.getRight() - 1, r.getBottom() - 1, true, WHOLE_ITEM_PART },
        { r.getX() - 4, r.getY() - 4, true, 1 },
        { r.getRight() + 4, r.getBottom() + 4, true, 3 },
        { r.getRight(), r.getBottom(), true, 3 },
        { r.getX() - 4, r.getBottom() + 4, true, 0 },
        { r.getRight() + 4, r.getY() - 4, true, 2 },
        { r.getX() - 5, r.getY(), false, 0 },
        { r.getRight(), r.getY() - 5, false, 0 },
        { r.getCentreX(), r.getBottom() + 5, false, 0 },
    };
    for (const auto& c : cases)
    {
        gHitPart = 12345;
        EXPECT_EQ (laid.text.HitTestPart ({ c.x, c.y }), c.hit) << c.x << "," << c.y;
        if (c.hit)
        {
            EXPECT_EQ (gHitPart, c.handle) << c.x << "," << c.y;
        }
    }
}

// A part copy whose offsets left the main score's is drawn steel blue with
// a dotted line from the main score's place to the text; the same copy at
// its main score's place draws neither.
TEST_F (TextLayoutTest, MovedPartCopyDrawsItsConnector)
{
    CScore main;
    m_score.m_pParent = &main;
    for (const bool moved : { true, false })
    {
        TLaidText laid ("cresc.", CText::EXPRESSION_TEXT);
        laid.text.m_staffByte = static_cast<std::uint8_t> (laid.text.m_staffByte | (1 << BAR_ITEM_ALTER_SHIFT));
        laid.text.m_mainHOffset = 16;
        laid.text.m_hOffset = moved ? 96 : 16;
        m_artist.Clear();
        laid.text.Draw();
        const auto lines = m_artist.Named ("DrawStyledLine");
        ASSERT_EQ (lines.size(), moved ? 1u : 0u) << m_artist.Dump();
        if (moved)
        {
            EXPECT_EQ (lines[0].m_args[4], 2);
            EXPECT_EQ (lines[0].m_args[2], gTextAnchorX);
            EXPECT_EQ (lines[0].m_args[3], gTextAnchorY);
            bool steelBlue = false;
            for (const auto& call : m_artist.Named ("SetColour"))
                steelBlue = steelBlue || call.m_args[0] == static_cast<double> (ALTERED_TEXT_COLOUR);
            EXPECT_TRUE (steelBlue) << m_artist.Dump();
        }
    }
    m_score.m_pParent = nullptr;
}

// Dropped in a part score, a staff text takes the horizontal distance into
// hOffset and records an alteration with its two deltas from the main
// score's offsets; dropped in the main score it is placed at the drop. The
// drag ends either way.
TEST_F (TextLayoutTest, DropInPartAndMainScore)
{
    CScore main;
    ScoreFixture::Build (main, 1, 4, 4, 1);
    main.GetTrack (0)->m_uniqueId = m_score.GetTrack (0)->m_uniqueId;
    m_score.m_pParent = &main;
    struct TStored { int type; int index; std::uint64_t key; std::vector<int> values; };
    std::vector<TStored> stored;
    gItemLinks.storeAlteration = [&stored] (CScore&, int type, int index, std::uint64_t key, const std::vector<int>& values) {
        stored.push_back ({ type, index, key, values });
    };
    LinkBar (2);
    TLaidText laid ("dolce", CText::MEASURE_TEXT);
    laid.text.m_hOffset = 10;
    laid.text.m_mainHOffset = 10;
    laid.text.m_vOffset = 25;
    laid.text.m_mainVOffset = 5;
    laid.text.m_flags = static_cast<std::uint8_t> (laid.text.m_flags | (3 << BAR_ITEM_VOICE_SHIFT));
    gDragText = &laid.text;
    gDragTextDX = 24;
    TDropState drop;
    laid.text.Drop (drop);
    EXPECT_EQ (laid.text.m_hOffset, 34);
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored[0].type, 29);
    EXPECT_EQ (stored[0].index, 0);
    EXPECT_EQ (stored[0].values, (std::vector<int> { 24, 20 }));
    EXPECT_EQ (stored[0].key, (std::uint64_t { 3 } << 32) | (std::uint64_t { 2 } << 16));
    EXPECT_EQ (gDragText, nullptr);
    EXPECT_EQ (gDragTextDX, 0);

    m_score.m_pParent = nullptr;
    stored.clear();
    CTrkBar& source = TrkBar (0, 0);
    TLaidText placed ("dolce", CText::MEASURE_TEXT);
    RawItems::Fill (*source.GetItems(), { placed.bytes });
    source.LinkChain();
    CBarItem* item = source.GetItems()->GetLiveRecords()[0];
    // A drop places the item where its corners stand on the page: the
    // measures stand side by side, and the text is first dragged over the
    // second one at clock 480.
    for (int b = 1; b < m_score.GetNumBars(); ++b)
        m_score.GetBar (b)->m_xPos = m_score.GetBar (b - 1)->m_xPos + m_score.GetBar (b - 1)->m_width;
    CBar& target = *m_score.GetBar (1);
    const int targetX = target.PosToX (target.ClockToPos (480, true));
    auto& dragged = static_cast<CText&> (*item);
    for (int h = -4000; h <= 32000; ++h)
    {
        dragged.m_hOffset = static_cast<std::int16_t> (h);
        juce::Point<int> topLeft;
        juce::Point<int> bottomRight;
        item->GetCorners (topLeft, bottomRight);
        if (topLeft.x >= targetX)
            break;
    }
    gDragText = static_cast<CText*> (item);
    gDragTextDX = 40;
    drop.m_pending = true;
    drop.m_bar = 1;
    drop.m_track = 0;
    drop.m_clock = 480;
    item->Drop (drop);
    EXPECT_TRUE (stored.empty());
    EXPECT_TRUE (source.GetItems()->GetLiveRecords().empty() || source.GetItems()->GetLiveRecords()[0]->m_type != TEXT_OBJ);
    bool found = false;
    for (CBarItem* record : TrkBar (0, 1).GetItems()->GetLiveRecords())
        found = found || (record->m_type == TEXT_OBJ && record->m_clock == 480);
    EXPECT_TRUE (found);
    EXPECT_EQ (gDragTextDX, 0);
}

// Runs of a text with accidentals go through the accidental-aware text
// operation with the text's align and the run's font at the view's size;
// with music-font set 1 a styled text is set in the Raziro text font,
// keeping its sizes and styles.
TEST_F (TextLayoutTest, AccidentalRunsAndTheRaziroSet)
{
    TLaidText chord ("Bb7", CText::MEASURE_TEXT);
    chord.text.m_accidentalText = 1;
    chord.text.m_align = 2;
    m_artist.Clear();
    chord.text.Draw();
    auto calls = TopNamed ("DrawTextWithAccidental");
    ASSERT_EQ (calls.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (calls[0].m_text, "Bb7");
    EXPECT_EQ (calls[0].m_args[2], 1);
    EXPECT_EQ (calls[0].m_args[3], static_cast<int> (chord.text.Scale (12.0f)));
    EXPECT_EQ (calls[0].m_args[5], 2);
    EXPECT_TRUE (TopNamed ("TextLeft").empty());

    const TFontInfo raziro { 9, 10, 0, 0 };
    gScoreFontLinks.raziroTextFont = &raziro;
    for (const int set : { 0, 1 })
    {
        m_score.m_fontType = static_cast<std::int16_t> (set);
        TLaidText styled ("ab", { 0, 1 }, { 0 });
        m_artist.Clear();
        styled.text.Draw();
        std::vector<int> ids;
        for (const auto& call : TopNamed ("SetFont"))
            ids.push_back (static_cast<int> (call.m_args[0]));
        ASSERT_FALSE (ids.empty());
        for (const int id : ids)
            EXPECT_EQ (id, set == 1 ? 9 : 1) << set;
    }
    m_score.m_fontType = 0;
}
