#include "app/ProgramGlobals.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "render/CArtist.h"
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
