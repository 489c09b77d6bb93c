#include "app/ProgramGlobals.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "render/CArtist.h"
#include "prefs/TEngraverSettings.h"
#include "support/ScoreFixture.h"
#include "support/TBigEndianBytes.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

using XmlText::Parse;

namespace
{
    class PageTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_score.m_pageScale = 100;
            m_score.m_zoom = 100;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A page of the test score.
        CPage MakePage (int number)
        {
            CPage page;
            page.Init (&m_score, number, 0, 0);
            return page;
        }

        CScore m_score;
    };
}

// A written page reads back into a fresh page; the length is always 200.
TEST_F (PageTest, XmlRoundTrip)
{
    CPage page = MakePage (2);
    page.m_topLine = 5;
    page.m_numLines = 3;
    page.m_barsPerLine = 4;
    page.m_linesPerPage = 6;
    page.m_isBlank = 1;
    page.m_scalePct = 90;

    juce::XmlElement pages ("Pages");
    page.WriteXml (pages);
    auto* element = pages.getChildByName ("Page");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
               "<Page number=\"2\" length=\"192\" status=\"0\" scalePct=\"90\" topLine=\"5\" numLines=\"3\" "
               "barsPerLine=\"4\" linesPerPage=\"6\" isBlank=\"1\"/>");

    element->setAttribute ("length", 40);
    CPage back;
    back.ReadXml (*element);
    EXPECT_EQ (back.m_number, 2);
    EXPECT_EQ (back.m_topLine, 5);
    EXPECT_EQ (back.m_numLines, 3);
    EXPECT_EQ (back.m_barsPerLine, 4);
    EXPECT_EQ (back.m_linesPerPage, 6);
    EXPECT_EQ (back.m_isBlank, 1);
    EXPECT_EQ (back.m_scalePct, 90);
    EXPECT_EQ (back.m_length, 200);
}

// "isBlank" is read as a bool; a missing one keeps the field.
TEST_F (PageTest, IsBlankReadsAsBool)
{
    struct { const char* attribute; int blank; } cases[] = {
        { " isBlank=\"true\"", 1 }, { " isBlank=\"1\"", 1 }, { " isBlank=\"Yes\"", 1 },
        { " isBlank=\"0\"", 0 }, { "", 1 },
    };
    for (const auto& c : cases)
    {
        CPage page = MakePage (0);
        page.m_isBlank = 1;
        page.ReadXml (*Parse (juce::String ("<page") + c.attribute + "/>"));
        EXPECT_EQ (page.m_isBlank, c.blank) << c.attribute;
    }
}

// With facing pages the odd pages take the right margin as their left edge.
TEST_F (PageTest, MirroredMarginsOnOddPages)
{
    m_score.m_paper.leftMargin = 1600;
    m_score.m_paper.rightMargin = 800;
    const int left = m_score.GetLeftMargin();     // 125
    const int right = m_score.GetRightMargin();   // 62
    ASSERT_EQ (left, 125);
    ASSERT_EQ (right, 62);

    CPage page0 = MakePage (0);
    CPage page1 = MakePage (1);
    EXPECT_EQ (page1.GetLeftEdge(), left);

    m_score.m_paper.marginType = 1;
    EXPECT_EQ (page0.GetLeftEdge(), left);
    EXPECT_EQ (page1.GetLeftEdge(), right);
    EXPECT_EQ (page1.GetRightEdge(), m_score.GetPageWidth() - left);
    EXPECT_EQ (page0.GetRightEdge(), m_score.GetPageWidth() - right);
    EXPECT_EQ (page1.GetInnerWidth(), m_score.GetPageWidth() - left - right);

    const CRect margins = page1.GetMarginRect();
    EXPECT_EQ (margins, (CRect { right, m_score.GetTopMargin(), page1.GetInnerWidth(), page1.GetInnerHeight() }));
    juce::Rectangle<int> bounds;
    page1.GetBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, m_score.GetPageWidth(), m_score.GetPageHeight()));
}

// Page-unit positions map to view units from the text edges and back.
TEST_F (PageTest, ViewConversions)
{
    CPage page = MakePage (0);
    page.LinkChain();
    EXPECT_EQ (gCurPage, &page);
    EXPECT_EQ (gChainScore, &m_score);

    // Zoom 100: 1600 page units are 125 view units.
    EXPECT_EQ (page.XToView (1600), page.GetLeftEdge() + 125);
    EXPECT_EQ (page.YToView (3200), page.GetTopEdge() + 250);
    EXPECT_EQ (page.XToView (page.XFromView (page.GetLeftEdge() + 125)), page.GetLeftEdge() + 125);
    EXPECT_EQ (page.YFromView (page.GetTopEdge() + 250), 3200);
    // One page unit is less than a view unit: stepping goes on until it lands.
    EXPECT_EQ (page.XToView (page.NextViewStep (0, 1)), page.XToView (0) + 1);
    EXPECT_EQ (page.NextViewStep (40, 0), 40);
}

// Hit tests find only rectangles that were drawn, and none in the linear view.
TEST_F (PageTest, HitTests)
{
    CPage page = MakePage (0);
    int index = -1;
    for (const juce::Point<int> p : { juce::Point<int> (0, 0), juce::Point<int> (10, 10) })
    {
        EXPECT_FALSE (page.HitTitleBlock (p, index));
        EXPECT_FALSE (page.HitHeaderFooter (p, index));
        EXPECT_FALSE (page.HitInstrumentNames (p, index));
    }

    page.m_titleRects[2] = { 100, 50, 200, 40 };
    page.m_headerFooterRects[3] = { 0, 900, 50, 20 };
    page.m_namesRect = { 5, 5, 10, 10 };
    EXPECT_TRUE (page.HitTitleBlock ({ 100, 50 }, index));
    EXPECT_EQ (index, 2);
    EXPECT_FALSE (page.HitTitleBlock ({ 300, 50 }, index));   // right edge excluded
    EXPECT_TRUE (page.HitHeaderFooter ({ 49, 919 }, index));
    EXPECT_EQ (index, 3);
    index = -1;
    EXPECT_TRUE (page.HitInstrumentNames ({ 14, 14 }, index));
    EXPECT_EQ (index, 0);

    m_score.m_bLinearView = true;
    EXPECT_FALSE (page.HitTitleBlock ({ 100, 50 }, index));
    EXPECT_FALSE (page.HitHeaderFooter ({ 49, 919 }, index));
}

// The first system: none without systems or outside the array; the own
// system in the linear view.
TEST_F (PageTest, FirstLine)
{
    m_score.m_pLines->Resize (3);
    CPage page = MakePage (0);
    EXPECT_EQ (page.GetFirstLine(), nullptr);
    page.m_numLines = 2;
    page.m_topLine = 1;
    EXPECT_EQ (page.GetFirstLine(), &(*m_score.m_pLines)[1]);
    page.m_topLine = 3;
    EXPECT_EQ (page.GetFirstLine(), nullptr);
    m_score.m_bLinearView = true;
    EXPECT_EQ (page.GetFirstLine(), &m_score.m_line);
}

// The old Mac page record, tagged and bare.
TEST_F (PageTest, ReadMacRecord)
{
    TBigEndianBytes body;
    body.Short (3).Short (2).Short (99).Short (99);
    body.Short (120).Short (24).Short (-12);
    body.Short (4).Short (5);
    for (int i = 0; i < 6; ++i)
        body.Long (1000 + i);

    for (bool tagged : { true, false })
    {
        TBigEndianBytes bytes;
        if (tagged)
            bytes.Text ("PAGE").Long (static_cast<int> (body.bytes.size()));
        bytes.Append (body);
        bytes.Short (0x7777);                   // whatever follows stays unread
        auto stream = bytes.MakeStream();
        CPage page;
        page.m_isBlank = 1;
        page.ReadMac (&m_score, *stream, CPage::RECORD_SIZE);
        EXPECT_EQ (page.m_topLine, 3);
        EXPECT_EQ (page.m_numLines, 2);
        EXPECT_EQ (page.m_macCoords[0], 500);
        EXPECT_EQ (page.m_macCoords[1], 100);
        EXPECT_EQ (page.m_macCoords[2], -50);
        EXPECT_EQ (page.m_barsPerLine, 4);
        EXPECT_EQ (page.m_linesPerPage, 5);
        EXPECT_EQ (page.m_isBlank, 0);
        EXPECT_EQ (page.m_length, 200);
        EXPECT_EQ (page.GetScore(), &m_score);
        EXPECT_EQ (stream->ReadShort(), 0x7777);
    }
}

// Page-unit sizes: the paper at the page scale, less the margins; the
// linear view's own width.
TEST_F (PageTest, SizesInPageUnits)
{
    m_score.m_pageScale = 85;
    CPage page = MakePage (0);
    EXPECT_EQ (page.GetPaperWidth(), 12000);
    EXPECT_EQ (page.GetInnerHeightUnits(), 15529 - 706 - 706);
    m_score.m_bLinearView = true;
    m_score.m_linearWidth = 50000;
    EXPECT_EQ (page.GetPaperWidth(), 50000);
    EXPECT_EQ (page.GetInnerHeightUnits(), 2400);
}

// The first system starts at least 400 below the margin, a later one at
// least the system space less 25 below the one above; a split system shares
// the baseline before it; a blank page places nothing.
TEST_F (PageTest, SystemsStackDownThePage)
{
    ScoreFixture::Build (m_score, 2, 6, 2, 3);
    m_score.RelinkAll (false);
    CPage& page = *m_score.GetPage (0);
    CLine& first = *m_score.GetLine (0);
    CLine& second = *m_score.GetLine (1);
    CLine& third = *m_score.GetLine (2);
    first.m_vOffset = 100;
    second.m_vOffset = 0;
    third.m_vOffset = 5000;
    const int bottom = page.Relayout();
    EXPECT_EQ (first.m_baseY, 400);
    EXPECT_EQ (second.m_baseY, first.GetBottomExtent (false) + gEngraver.systemSpace - 25);
    EXPECT_EQ (third.m_baseY, second.GetBottomExtent (false) + 5000);
    EXPECT_EQ (bottom, third.GetBottomExtent (false));
    EXPECT_GT (first.GetBottomExtent (false), first.m_baseY);
    EXPECT_EQ (first.m_width, m_score.GetTextWidth (false));

    third.m_split = 1;
    page.Relayout();
    EXPECT_EQ (third.m_baseY, second.m_baseY);

    page.m_isBlank = 1;
    third.m_baseY = 77;
    EXPECT_EQ (page.Relayout(), 0);
    EXPECT_EQ (third.m_baseY, 77);
}

// A page of one system that runs 1000 over, whose lower staves stand 4000
// apart in all, presses them to three quarters; pages of several systems
// are not pressed.
TEST_F (PageTest, SingleSystemIsPressedTogether)
{
    ScoreFixture::Build (m_score, 3, 2, 2, 1);
    m_score.RelinkAll (false);
    CLine& line = *m_score.GetLine (0);
    line.GetStaff (1)->m_vOffset = 1500;
    line.GetStaff (2)->m_vOffset = 2500;
    m_score.GetPage (0)->SetSystemScale (1000);
    EXPECT_FLOAT_EQ (line.m_vScale, 0.75f);
    m_score.GetPage (0)->SetSystemScale (0);
    EXPECT_FLOAT_EQ (line.m_vScale, 0.0f);
    m_score.GetPage (0)->SetSystemScale (5000);
    EXPECT_FLOAT_EQ (line.m_vScale, 0.0f);

    CScore two;
    ScoreFixture::Build (two, 3, 4, 2, 2);
    two.RelinkAll (false);
    two.GetPage (0)->SetSystemScale (1000);
    EXPECT_FLOAT_EQ (two.GetLine (0)->m_vScale, 0.0f);
}

// Pagination measures the systems as the page stacks them: every page's
// last system ends within the room, the next page's first would not have
// fitted, and systems of more staves need more pages.
TEST_F (PageTest, PaginationByRealHeights)
{
    auto paginate = [] (CScore& score, int tracks) {
        ScoreFixture::Build (score, tracks, 40, 2, 40);
        score.m_pageScale = 100;
        score.RelinkAll (false);
        EXPECT_TRUE (score.Paginate (false, false, nullptr));
        const int room = score.GetAvailableHeight();
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            const CPage& page = *score.GetPage (p);
            const CLine& last = *score.GetLine (page.m_topLine + page.m_numLines - 1);
            EXPECT_LE (last.GetBottomExtent (true), room) << "page " << p;
            if (p + 1 < score.GetNumPages())
            {
                const CLine& next = *score.GetLine (page.m_topLine + page.m_numLines);
                const int nextHeight = next.GetBottomExtent (true) - next.m_baseY;
                EXPECT_GT (last.GetBottomExtent (true) + gEngraver.systemSpace - 25 + nextHeight, room) << "page " << p;
            }
        }
        return score.GetNumPages();
    };
    CScore one;
    CScore four;
    const int pagesOfOne = paginate (one, 1);
    const int pagesOfFour = paginate (four, 4);
    EXPECT_GT (pagesOfOne, 1);
    EXPECT_GT (pagesOfFour, pagesOfOne);
}

// Fitting to pages lowers the scale in steps of 5 to the first one at which
// every page's last system ends within the room; a system that never fits
// stops the scale at 25.
TEST_F (PageTest, FitToPagesLowersTheScale)
{
    ScoreFixture::Build (m_score, 1, 4, 4, 1);
    m_score.RelinkAll (false);
    CLine& line = *m_score.GetLine (0);
    line.m_vOffset = 14000;
    ASSERT_TRUE (m_score.Paginate (false, false, nullptr));
    const int bottom = line.GetBottomExtent (true);
    ASSERT_GT (bottom, m_score.GetAvailableHeight());

    m_score.FitToPages();
    const int scale = m_score.m_pageScale;
    EXPECT_LT (scale, 100);
    EXPECT_EQ (scale % 5, 0);
    EXPECT_GE (m_score.GetAvailableHeight(), line.GetBottomExtent (true));
    m_score.m_pageScale = static_cast<std::int16_t> (scale + 5);
    EXPECT_LT (m_score.GetAvailableHeight(), bottom);

    m_score.m_pageScale = 100;
    line.m_vOffset = 100000;
    ASSERT_TRUE (m_score.Paginate (false, false, nullptr));
    m_score.FitToPages();
    EXPECT_EQ (m_score.m_pageScale, 25);
}
