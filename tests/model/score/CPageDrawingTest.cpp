// Headers and footers of a page drawn through a recording artist: their
// fields, their justification mirrored on facing pages and their starting
// page.

#include "app/ProgramGlobals.h"
#include "model/items/CurrentChain.h"
#include "model/score/CPage.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/score/CLine.h"
#include "support/RawItems.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // A score of five pages, one system each.
    class PageDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 1, 5, 1, 1);
            m_score.RelinkAll (false);
            m_record.m_font.m_size = 12;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The call and text a header or footer draws on a page ("" when none).
        std::pair<std::string, juce::String> Drawn (int page, int index)
        {
            m_artist.Clear();
            m_score.GetPage (page)->DrawHeaderFooter (m_record, index);
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "TextLeft" || call.m_name == "TextRight" || call.m_name == "TextCentred")
                    return { call.m_name, call.m_text };
            return { "", "" };
        }

        CScore m_score;
        CRecordingArtist m_artist;
        THeaderFooter m_record;
    };
}

// "#P" counts from 1 plus the offset, "#L" is the number of pages, and a
// field that occurs twice is replaced twice.
TEST_F (PageDrawingTest, PageNumberFields)
{
    const struct { const char* text; int offset; const char* drawn; } cases[] = {
        { "#P", 0, "3" },
        { "#L", 0, "5" },
        { "#P", 10, "13" },
        { "Page #P of #L, #P", 0, "Page 3 of 5, 3" },
    };
    for (const auto& c : cases)
    {
        m_record.SetText (c.text);
        m_record.m_pageOffset = c.offset;
        EXPECT_EQ (Drawn (2, 2).second, juce::String (c.drawn)) << c.text;
    }
}

// A left-justified header on all pages sits left on even pages counted from
// its starting page and right on the others; before that page it is not
// drawn and its rectangle is empty.
TEST_F (PageDrawingTest, MirroredJustification)
{
    m_record.SetText ("Header");
    m_record.m_allPages = 1;
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ (Drawn (page, 0).first, page % 2 == 0 ? "TextLeft" : "TextRight") << page;

    m_record.m_startingPage = 2;
    for (int page = 0; page < 5; ++page)
    {
        const auto drawn = Drawn (page, 0).first;
        const CRect rect = m_score.GetPage (page)->m_headerFooterRects[0];
        if (page < 2)
        {
            EXPECT_EQ (drawn, "") << page;
            EXPECT_EQ (rect.m_width, 0);
            EXPECT_EQ (rect.m_height, 0);
        }
        else
        {
            EXPECT_EQ (drawn, page % 2 == 0 ? "TextLeft" : "TextRight") << page;
            EXPECT_GT (rect.m_width, 0);
        }
    }

    // Without allPages a left header stays left.
    m_record.m_allPages = 0;
    EXPECT_EQ (Drawn (3, 0).first, "TextLeft");
}

// The time and date fields read the page clock: twelve-hour time with "am"
// after midnight and "pm" from noon, the day without a leading zero.
TEST_F (PageDrawingTest, DateAndTimeFields)
{
    gPageClock = [] { return juce::Time (2026, 11, 2, 0, 30, 0, 0, true); };
    m_record.SetText ("#T #D");
    EXPECT_EQ (Drawn (0, 0).second, "12:30am 2 Dec 2026");
    EXPECT_EQ (CPageDrawing::ReplaceFields ("#T", 1, 1, juce::Time (2026, 0, 31, 12, 5, 0, 0, true)), "12:05pm");
    EXPECT_EQ (CPageDrawing::ReplaceFields ("#T", 1, 1, juce::Time (2026, 0, 31, 23, 59, 0, 0, true)), "11:59pm");
}

namespace
{
    // Title blocks of the first page of the same score.
    class TitleBlockTest : public PageDrawingTest
    {
    protected:
        // The texts a block draws and the centres they are drawn at.
        std::vector<std::pair<juce::String, double>> DrawnBlock (int index, const char* text)
        {
            TTextBlock block;
            for (auto& font : block.m_fonts)
                font.m_size = 12;
            SetScoreInfoText (block, 0, text);
            m_artist.Clear();
            m_score.GetPage (0)->DrawTitleBlock (block, index);
            std::vector<std::pair<juce::String, double>> drawn;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawTextWithAccidental")
                    drawn.emplace_back (call.m_text, call.m_args[0]);
            return drawn;
        }
    };
}

// A Copyright line of two texts joined by "^" puts them flush left and flush
// right, three texts centre the middle one; other blocks keep "^" as text.
TEST_F (TitleBlockTest, CopyrightColumns)
{
    const CRect rect = m_score.GetPage (0)->GetMarginRect();
    const int left = rect.m_x, right = rect.m_x + rect.m_width, middle = rect.m_x + rect.m_width / 2;
    auto half = [this] (const char* text) { return (m_artist.GetStringWidth (text) + 1) / 2; };

    auto two = DrawnBlock (3, "Left^Right");
    ASSERT_EQ (two.size(), 2u);
    EXPECT_EQ (two[0].first, "Left");
    EXPECT_EQ (two[0].second, left + half ("Left"));
    EXPECT_EQ (two[1].first, "Right");
    EXPECT_EQ (two[1].second, right - half ("Right"));

    auto three = DrawnBlock (3, "A^Mid^Zed");
    ASSERT_EQ (three.size(), 3u);
    EXPECT_EQ (three[0].second, left + half ("A"));
    EXPECT_EQ (three[1].first, "Mid");
    EXPECT_EQ (three[1].second, middle);
    EXPECT_EQ (three[2].second, right - half ("Zed"));

    auto one = DrawnBlock (0, "A^B");
    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (one[0].first, "A^B");
    EXPECT_EQ (one[0].second, middle);
    const CRect drawnRect = m_score.GetPage (0)->m_titleRects[0];
    EXPECT_GT (drawnRect.m_width, 0);
}

// An empty block shows its name in brackets only on screen with the view
// option on; while printing, playing or exporting audio it is laid out but
// not drawn, and without the option not even laid out. Headers and footers
// show theirs on the first page only.
TEST_F (TitleBlockTest, Placeholders)
{
    const struct { bool option, printing, playing, exporting, drawn, laidOut; } cases[] = {
        { true, false, false, false, true, true },
        { false, false, false, false, false, false },
        { true, true, false, false, false, true },
        { true, false, true, false, false, true },
        { true, false, false, true, false, true },
    };
    const char* const names[] = { "[Title]", "[Instructions]", "[Composer]", "[Copyright]" };
    for (const auto& c : cases)
    {
        gShowTitlePlaceholders = c.option;
        gPrinting = c.printing;
        gPlaying = c.playing;
        gExporting = c.exporting;
        for (int index = 0; index < 4; ++index)
        {
            const auto drawn = DrawnBlock (index, "");
            EXPECT_EQ (drawn.size(), c.drawn ? 1u : 0u) << index;
            if (c.drawn && ! drawn.empty())
            {
                EXPECT_EQ (drawn[0].first, names[index]);
            }
            EXPECT_EQ (m_score.GetPage (0)->m_titleRects[index].m_width > 0, c.laidOut) << index;
        }
        m_record.SetText ("");
        EXPECT_EQ (Drawn (0, 0).second, c.drawn ? "[Header]" : "") << c.option;
        EXPECT_EQ (Drawn (0, 3).second, c.drawn ? "[Footer]" : "");
        EXPECT_EQ (Drawn (1, 0).second, "");
    }
    gPrinting = gPlaying = gExporting = false;
    gShowTitlePlaceholders = true;
    EXPECT_TRUE (DrawnBlock (0, "").size() == 1u);
    // Past the first page a block without allPages is not drawn.
    TTextBlock block;
    SetScoreInfoText (block, 0, "Song");
    m_artist.Clear();
    m_score.GetPage (1)->DrawTitleBlock (block, 0);
    EXPECT_TRUE (m_artist.TopLevel().empty());
}

// Drawing the titles stores each block back with its line rectangles.
TEST_F (TitleBlockTest, TitlesStoredBack)
{
    TTextBlock composer;
    composer.m_fonts[0].m_size = composer.m_fonts[1].m_size = 12;
    SetScoreInfoText (composer, 0, "J. Doe\nArr. R. Roe");
    m_score.SetTitleText (2, composer);
    m_score.GetPage (0)->DrawTitles();
    TTextBlock stored;
    m_score.GetTitleText (2, stored);
    EXPECT_GT (stored.m_lineRects[0].m_width, 0);
    EXPECT_GT (stored.m_lineRects[1].m_y, stored.m_lineRects[0].m_y);
    EXPECT_EQ (stored.m_lineRects[2].m_width, 0);
    const CRect rect = m_score.GetPage (0)->GetMarginRect();
    const CRect block = m_score.GetPage (0)->m_titleRects[2];
    EXPECT_EQ (block.m_x + block.m_width, rect.m_x + rect.m_width);
}

// The margin frame is widened on the right by 2 up to 100 %, by 1 up to
// 200 % and not above, and drawn neither while printing nor without the
// score's showMargins option.
TEST_F (PageDrawingTest, MarginFrame)
{
    CPage& page = *m_score.GetPage (0);
    const struct { int zoom; bool printing, show; int extra; } cases[] = {
        { 100, false, true, 2 }, { 150, false, true, 1 }, { 200, false, true, 1 },
        { 300, false, true, 0 }, { 100, true, true, -1 }, { 100, false, false, -1 },
    };
    for (const auto& c : cases)
    {
        m_score.SetZoomValue (c.zoom);
        gPrinting = c.printing;
        m_score.m_settings.showMargins = c.show;
        m_artist.Clear();
        page.DrawMargins();
        const auto rects = m_artist.Named ("DrawRect");
        if (c.extra < 0)
        {
            EXPECT_TRUE (rects.empty()) << c.zoom;
            continue;
        }
        ASSERT_EQ (rects.size(), 1u) << c.zoom;
        EXPECT_EQ (rects[0].m_args[0], page.GetLeftEdge());
        EXPECT_EQ (rects[0].m_args[2], page.GetRightEdge() - page.GetLeftEdge() + c.extra) << c.zoom;
    }
}

// Page texts draw the title blocks of a page that is not blank, with the
// page current meanwhile and the previous one current afterwards.
TEST_F (TitleBlockTest, PageTexts)
{
    TTextBlock title;
    title.m_fonts[0].m_size = 12;
    SetScoreInfoText (title, 0, "Song");
    m_score.SetTitleText (0, title);
    CPage& page = *m_score.GetPage (0);
    gCurPage = m_score.GetPage (3);
    m_artist.Clear();
    page.DrawPageTexts();
    ASSERT_EQ (m_artist.Named ("DrawTextWithAccidental").size(), 1u);
    EXPECT_EQ (m_artist.Named ("DrawTextWithAccidental")[0].m_text, "Song");
    EXPECT_EQ (gCurPage, m_score.GetPage (3));

    page.m_isBlank = 1;
    m_artist.Clear();
    page.DrawPageTexts();
    EXPECT_TRUE (m_artist.Named ("DrawTextWithAccidental").empty());
}

// The instrument names stand at the top left of the first page, one line
// per name, the second lower; other pages show them only with allPages.
TEST_F (PageDrawingTest, InstrumentNames)
{
    gScore = &m_score;
    m_score.m_instrumentName.SetText ("Flute\\Cello");
    const auto lines = [this] (int page) {
        m_artist.Clear();
        m_score.GetPage (page)->DrawInstrumentNames();
        return m_artist.Named ("DrawTextWithAccidental");
    };
    const auto first = lines (0);
    ASSERT_EQ (first.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (first[0].m_text, "Flute");
    EXPECT_EQ (first[1].m_text, "Cello");
    EXPECT_EQ (first[0].m_args[0], m_score.GetPage (0)->GetLeftEdge());
    EXPECT_GT (first[1].m_args[1], first[0].m_args[1]);
    EXPECT_GT (m_score.GetPage (0)->m_namesRect.m_width, 0);
    EXPECT_TRUE (lines (1).empty());
    m_score.m_instrumentName.m_allPages = 1;
    EXPECT_EQ (lines (1).size(), 2u);
    gScore = nullptr;
}

// A page draws only the systems that meet the repainted area (the staves
// of the others are not marked drawn), then the items left for after the
// systems, and empties that list.
TEST (PageDrawTest, VisibleSystemsAndDeferredItems)
{
    ResetProgramGlobals();
    CRecordingArtist artist;
    gArtist = &artist;
    CScore score;
    ScoreFixture::BuildLaidOut (score, 1, 4, 2, 2);
    CPage& page = *score.GetPage (0);
    CLine& first = *score.GetLine (0);
    CLine& second = *score.GetLine (1);
    ASSERT_GT (second.GetTop(), first.GetBottom());

    auto symbol = RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 100);
    RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(), { symbol });
    CBarItem* item = score.GetTrkBar (0, 0)->GetItems()->GetFirstRecord();
    gDeferredItems.push_back ({ item, score.GetTrkBar (0, 0), nullptr });

    gUpdateRect = CRect { first.GetLeft(), first.GetTop(), 40, 10 };
    page.Draw();
    EXPECT_NE (first.GetStaff (0)->m_flagsA & CStaff::FLAGA_IN_VIEW, 0);
    EXPECT_EQ (second.GetStaff (0)->m_flagsA & CStaff::FLAGA_IN_VIEW, 0);
    EXPECT_TRUE (gDeferredItems.empty());
    // The deferred symbol drew its marker box.
    EXPECT_FALSE (artist.Named ("DrawRect").empty()) << artist.Dump();
    // The repainted area is as before.
    EXPECT_EQ (gUpdateRect.m_width, 40);
    ResetProgramGlobals();
}

// A measure whose items reach over the next measure on its system (a wedge
// over the barline) draws in a repaint only when that reach meets the
// repainted area: a repaint of the first measure draws what it draws on a
// page without such items, and one that meets a later measure's reach
// draws that measure too. One whose reach leaves its system is drawn as
// before.
TEST (PageDrawTest, MeasuresReachingOverBarlinesDrawOnlyWhereTheyReach)
{
    ResetProgramGlobals();
    CRecordingArtist artist;
    gArtist = &artist;
    CScore score;
    ScoreFixture::BuildLaidOut (score, 2, 12, 4, 3);
    CPage& page = *score.GetPage (0);
    ASSERT_EQ (page.m_numLines, 3);
    const CLine& first = *score.GetLine (0);
    const CBar& firstBar = *score.GetBar (0);
    const CRect area { firstBar.GetLeft(), first.GetTop(), 10, 10 };

    // The calls of a repaint of the area with these reaches.
    const auto repaint = [&] (const std::vector<int>& reaches, const CRect& where) {
        for (int b = 0; b < score.GetNumBars(); ++b)
            score.GetBar (b)->m_maxCrossBar = static_cast<std::int16_t> (reaches[static_cast<std::size_t> (b)]);
        artist.Clear();
        gUpdateRect = where;
        page.Draw();
        return artist.m_calls.size();
    };
    const std::vector<int> none (12, 0);
    // Every measure but a system's last reaches over the next one.
    const std::vector<int> overEveryBarline { 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0 };
    const std::size_t plain = repaint (none, area);
    EXPECT_EQ (repaint (overEveryBarline, area), plain);

    // A reach into the area draws its measure: the area in the middle of
    // the third measure, the second reaching over it.
    const CBar& third = *score.GetBar (2);
    const CRect middle { (third.GetLeft() + third.GetRight()) / 2 - 5, first.GetTop(), 10, 10 };
    std::vector<int> secondReaches = none;
    secondReaches[1] = 1;
    EXPECT_GT (repaint (secondReaches, middle), repaint (none, middle));

    // A reach out of its system (the last measure of the second system
    // into the third) still draws its measure wherever the area lies.
    std::vector<int> leaving = none;
    leaving[7] = 1;
    EXPECT_GT (repaint (leaving, area), plain);
    ResetProgramGlobals();
}
