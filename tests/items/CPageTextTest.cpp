#include "items/CPageText.h"

#include "items/CTextLayout.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TrkBarFixture.h"
#include "model/score/CPage.h"
#include "model/score/CScoreFonts.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

#include <cmath>
#include <cstring>

namespace
{
    // A page text record on a page with a location.
    struct TPageTextRecord
    {
        RawItems::TBytes bytes = RawItems::Record (PAGETEXT_OBJ, 256, 0, 0);
        CPageText& text = reinterpret_cast<CPageText&> (RawItems::Item (bytes));

        TPageTextRecord (int location, int pageNumber)
        {
            text.m_textKind = CText::PAGE_TEXT;
            text.m_noStyles = 1;
            text.m_location = static_cast<std::int16_t> (location);
            text.m_pageNumber = static_cast<std::int16_t> (pageNumber);
            text.SetText ("Title");
            text.SetLength (text.GetSize());
        }
    };

    class PageTextTest : public TrkBarFixture::Test
    {
    };
}

// The pages (indexes 0-4) each location shows on.
TEST_F (PageTextTest, ShowsOnItsPages)
{
    const struct { int location; int pageNumber; const char* pages; } cases[] = {
        { 0, 2, "00100" }, { 0, -1, "10000" }, { 1, 0, "11111" }, { 2, 0, "01010" },
        { 3, 0, "10101" }, { 4, 2, "00111" }, { 5, 0, "00000" },
    };
    for (const auto& c : cases)
    {
        TPageTextRecord record (c.location, c.pageNumber);
        juce::String shown;
        for (int p = 0; p < 5; ++p)
            shown << (record.text.IsOnPage (p) ? "1" : "0");
        EXPECT_EQ (shown, juce::String (c.pages)) << c.location << " " << c.pageNumber;
    }
    TPageTextRecord first (0, -1);
    EXPECT_TRUE (first.text.IsOnPage (-1));
    EXPECT_FALSE (first.text.IsOnPage (-2));
}

// A page text is a page item, and the general delete leaves it in place.
TEST_F (PageTextTest, DeleteLeavesItInPlace)
{
    TPageTextRecord record (0, 0);
    EXPECT_TRUE (record.text.IsPageAnchored());
    record.text.Delete();
    EXPECT_FALSE (record.text.IsDeleted());
}

// Each nudge step moves the drawn text by at least one view unit: at a
// zoom where a stored unit is a quarter of a view unit it takes several
// units, at the printer's scale one.
TEST_F (PageTextTest, NudgeMovesOneViewUnitAtLeast)
{
    TPageTextRecord record (0, 0);
    for (const int zoom : { 0, 75, 300 })
    {
        gChainView.zoom = zoom;
        record.text.m_hOffset = 100;
        record.text.m_vOffset = 40;
        record.text.Nudge (1, -1);
        const auto shown = [&] (int v) { return std::lround (record.text.ScaleLength (static_cast<float> (v))); };
        EXPECT_NE (shown (record.text.m_hOffset), shown (100)) << zoom;
        EXPECT_EQ (shown (record.text.m_hOffset - 1), shown (100)) << zoom;
        EXPECT_NE (shown (record.text.m_vOffset), shown (40)) << zoom;
        EXPECT_EQ (shown (record.text.m_vOffset + 1), shown (40)) << zoom;
    }
}

namespace
{
    // Two pages of a score drawn into a recording artist, page 0 current.
    class PageTextDrawingTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 8, 2, 2);
            gArtist = &m_artist;
            m_artist.m_metrics.m_ascent = 8.0f;
            m_artist.m_metrics.m_descent = 2.0f;
            gChainScore = &m_score;
            gCurPage = m_score.GetPage (0);
        }

        CRecordingArtist m_artist;
    };
}

// The hit area is the text grown by 2 on every side; its last 3 units are
// handle 100, the rest handle 0; a page the text does not show on hits
// nothing.
TEST_F (PageTextDrawingTest, HitAreaAndBottomBand)
{
    TPageTextRecord record (0, 0);
    record.text.StoreFont (TFontInfo { 1, 12, 0, 0 });
    juce::Rectangle<int> r;
    record.text.GetBounds (r);
    ASSERT_GT (r.getHeight(), 8);
    const struct { int x; int y; bool hit; int handle; } cases[] = {
        { r.getX() - 2, r.getCentreY(), true, 0 },
        { r.getCentreX(), r.getY() - 2, true, 0 },
        { r.getX() - 3, r.getCentreY(), false, 0 },
        { r.getCentreX(), r.getY() - 3, false, 0 },
        { r.getCentreX(), r.getBottom() + 2 - 3, true, 100 },
        { r.getCentreX(), r.getBottom() + 1, true, 100 },
        { r.getCentreX(), r.getBottom() + 2 - 4, true, 0 },
        { r.getCentreX(), r.getBottom() + 2, false, 0 },
        { r.getRight() + 1, r.getCentreY(), true, 0 },
    };
    for (const auto& c : cases)
    {
        gHitPart = 12345;
        EXPECT_EQ (record.text.HitTest ({ c.x, c.y }, WHOLE_ITEM_PART), c.hit) << c.x << "," << c.y;
        if (c.hit)
        {
            EXPECT_EQ (gHitPart, c.handle) << c.x << "," << c.y;
        }
    }
    gCurPage = m_score.GetPage (1);
    EXPECT_FALSE (record.text.HitTest (r.getCentre(), WHOLE_ITEM_PART));
}

// Page texts stand at the margins: left, centred between them or at the
// right text edge; a mirrored score takes the right margin as the left
// edge of odd pages.
TEST_F (PageTextDrawingTest, OriginFromTheMargins)
{
    m_score.m_paper.leftMargin = 600;
    m_score.m_paper.rightMargin = 300;
    TPageTextRecord record (1, 0);
    record.text.m_boxWidth = 1600;
    record.text.m_boxHeight = 160;
    const int box = record.text.ScaleSixteenths (1600);
    const int width = m_score.GetPageWidth();
    const int left = m_score.GetLeftMargin();
    const int right = m_score.GetRightMargin();
    const struct { int align; int page; int margins; int x; } cases[] = {
        { 0, 0, 0, left },
        { 1, 0, 0, left + (width - left - right) / 2 - box / 2 },
        { 2, 0, 0, width - right - box },
        { 0, 1, 1, right },
        { 2, 1, 1, width - left - box },
    };
    for (const auto& c : cases)
    {
        m_score.m_paper.marginType = c.margins;
        gCurPage = m_score.GetPage (c.page);
        record.text.m_pageAlign = static_cast<std::int16_t> (c.align);
        const juce::Point<int> origin = CTextLayout (record.text).GetTextOrigin();
        EXPECT_EQ (origin.x, c.x) << c.align << " " << c.page;
        EXPECT_EQ (origin.y, m_score.GetTopMargin()) << c.align << " " << c.page;
    }
}

// A page text of 5000 bytes reads whole (its record sized from the text)
// and writes again the same; a damaged "PageText" before it does not stop
// the list.
TEST_F (PageTextDrawingTest, LongPageTextAndDamagedNeighbour)
{
    const juce::String text = juce::String::repeatedString ("Lorem ipsum ", 417).substring (0, 5000);
    const juce::String xml = "<PageItems numItems=\"2\">"
                             "<PageText status=\"12\" length=\"92\" type=\"3\" noStyles=\"1\" dataLength=\"7000\" text=\"\">"
                             "<Styles numStyles=\"300\"/></PageText>"
                             "<PageText status=\"12\" length=\"92\" type=\"3\" noStyles=\"1\" dataLength=\"4\" font=\"Arial,12,0\" text=\""
                             + text + "\"/></PageItems>";
    const auto list = XmlText::Parse (xml);
    std::vector<bool> deleted;
    std::vector<int> lengths;
    juce::String firstWritten;
    juce::String secondWritten;
    CTrkBar::ReadItemsXml (*list, [&] (CBarItem& item) {
        deleted.push_back (item.IsMarkedDeleted());
        if (item.IsMarkedDeleted())
            return;
        auto& page = static_cast<CPageText&> (item);
        lengths.push_back (page.m_length);
        EXPECT_EQ (page.GetText(), text);
        juce::XmlElement first ("PageText");
        page.WriteXml (first);
        firstWritten = XmlText::Line (first);
        const CBarItem* again = CTrkBar::ReadItemXml (first);
        ASSERT_NE (again, nullptr);
        juce::XmlElement second ("PageText");
        again->WriteXml (second);
        secondWritten = XmlText::Line (second);
    });
    ASSERT_EQ (deleted.size(), 2u);
    EXPECT_TRUE (deleted[0]);
    EXPECT_FALSE (deleted[1]);
    ASSERT_EQ (lengths.size(), 1u);
    EXPECT_EQ (lengths[0], 5000 + 2 + 86);
    EXPECT_EQ (secondWritten, firstWritten);
}

// A title page's blocks become page texts of that page through the
// installed maker: each in the page font at its size, centred, its top at
// its height down the paper; the instrumentation's track names one line
// each, every line as high as the font's size.
TEST_F (PageTextTest, TitleBlocksBecomePageTexts)
{
    const CFontTestSetup fonts;
    Build (2, 8, 2, 2);
    gChainScore = &m_score;
    m_score.m_paper.topMargin = 720;
    m_score.m_titles[2].m_fonts[0].m_size = 14;
    m_score.m_titles[3].m_fonts[0].m_size = 10;
    m_score.FillChainView (m_score.GetPage (1));
    std::strcpy (m_score.m_titles[0].m_lines[0], "Night Music");
    m_score.AddTitleItems (1, false);
    ASSERT_EQ (m_score.GetNumPageItems(), 3);
    const TFontInfo pageFont = m_score.GetActiveFont (14);
    const double paper = m_score.GetPaperHeight (false);
    const struct { const char* text; int size; double at; } expected[] = {
        { "Composer", 28, 0.1 },
        { "Night Music", 36, 0.3 },
        { "Copyright", 15, 0.85 },
    };
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ (m_score.GetPageItem (i)->GetType(), PAGETEXT_OBJ) << i;
        const auto& page = static_cast<const CPageText&> (*m_score.GetPageItem (i));
        EXPECT_EQ (page.GetText(), expected[i].text);
        EXPECT_EQ (page.m_textKind, CText::PAGE_TEXT);
        EXPECT_EQ (page.m_pageNumber, 1);
        EXPECT_FALSE (page.IsOnPage (0));
        EXPECT_TRUE (page.IsOnPage (1));
        EXPECT_EQ (page.m_pageAlign, 1);
        EXPECT_EQ (page.m_align, 1);
        ASSERT_NE (page.GetSingleFont(), nullptr) << i;
        EXPECT_EQ (page.GetSingleFont()->m_id, pageFont.m_id);
        EXPECT_EQ (page.GetSingleFont()->m_size, expected[i].size) << i;
        EXPECT_EQ (page.m_length, page.GetSize());
        EXPECT_GT (page.m_boxWidth, 0);

        // Drawn on its page, the text's top stands at its height down the
        // paper (score units, 16 to an item unit; within rounding) and its
        // box is centred.
        gCurPage = m_score.GetPage (1);
        const juce::Point<int> origin = CTextLayout (const_cast<CPageText&> (page)).GetTextOrigin();
        const int height = static_cast<int> (paper * expected[i].at);
        EXPECT_NEAR (origin.y, page.ScaleLength (static_cast<float> (height) / 16.0f), 2.0) << i;
        const int left = m_score.GetLeftMargin();
        const int centre = left + (m_score.GetPageWidth() - left - m_score.GetRightMargin()) / 2;
        EXPECT_NEAR (origin.x + page.ScaleSixteenths (page.m_boxWidth) / 2, centre, 1) << i;
    }

    m_score.AddTitleItems (0, true);
    ASSERT_EQ (m_score.GetNumPageItems(), 5);
    const auto& names = static_cast<CPageText&> (*m_score.GetPageItem (4));
    EXPECT_EQ (names.m_pageNumber, 0);
    EXPECT_EQ (names.GetSingleFont(), nullptr);
    ASSERT_EQ (names.GetNumStyles(), 1);
    EXPECT_EQ (names.GetStyle (0)->font.m_size, pageFont.m_size * 2);
    ASSERT_EQ (names.GetNumBreaks(), 2);
    const juce::String first = names.GetText().upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_EQ (names.GetBreak (0)->position, 0);
    EXPECT_EQ (names.GetBreak (1)->position, first.length() + 1);
    EXPECT_EQ (names.GetBreak (0)->height, pageFont.m_size * 2);
    EXPECT_EQ (names.m_boxHeight, 2 * pageFont.m_size * 2 * 16);
    EXPECT_EQ (names.m_boxWidth, std::max (names.GetBreak (0)->width, names.GetBreak (1)->width));
    EXPECT_EQ (names.m_length, names.StyledLength (1, 2));
}

// A title item longer than a text holds keeps its first MAX_ENTRIES lines
// of whole characters, a carriage return counting as a line break; the
// record's length is the one its style block gives.
TEST_F (PageTextTest, LongTitleItemIsBounded)
{
    const CFontTestSetup fonts;
    Build (1, 1, 1, 1);
    TTitleItem item;
    item.page = 0;
    item.font = TFontInfo { 1, 12, 0, 0 };
    juce::StringArray lines;
    for (int i = 0; i < 300; ++i)
        lines.add ("Track " + juce::String (i));
    item.text = lines.joinIntoString ("\r");
    CBarItem* made = CPageText::AddTitleItem (m_score, item);
    ASSERT_NE (made, nullptr);
    const auto& page = static_cast<const CPageText&> (*made);
    ASSERT_EQ (page.GetNumBreaks(), CText::MAX_ENTRIES);
    EXPECT_EQ (page.m_length, page.StyledLength (1, CText::MAX_ENTRIES));
    EXPECT_TRUE (page.GetText().endsWith ("\nTrack 255"));
    EXPECT_EQ (page.GetBreak (255)->position, page.GetText().lastIndexOf ("\n") + 1);
}
