// The position bubble of a drag: its colours, its text in inches on the
// paper from the left or the right edge at any page scale, and its removal
// at the release.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/score/TPaper.h"
#include "support/ScoreFixture.h"
#include "tasks/core/CDragTask.h"
#include "ui/controls/DragBubble.h"

#include <gtest/gtest.h>

namespace
{
    class DragBubbleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_score, 1, 2, 2, 1);
            m_pageView.setSize (800, 1000);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
        juce::Component m_pageView;
    };
}

// The text holds both values with two decimals and inch marks.
TEST_F (DragBubbleTest, TextInInches)
{
    EXPECT_EQ (DragBubbleText (1.0, 2.345), "X = 1.00\"\nY = 2.35\"");
    EXPECT_EQ (DragBubbleText (0.0, 10.5), "X = 0.00\"\nY = 10.50\"");
}

// Shown, the bubble is a visible child of the page view in its colours and
// its two values stand on two lines; the drag's release takes it away.
TEST_F (DragBubbleTest, ShowsAndGoes)
{
    UpdateDragBubble (m_score, nullptr, { 10, 10 }, true, 0);   // nothing to update yet
    ShowDragBubble (m_pageView);
    ASSERT_NE (gDragBubble, nullptr);
    EXPECT_EQ (gDragBubble->getParentComponent(), &m_pageView);
    EXPECT_TRUE (gDragBubble->isVisible());
    EXPECT_EQ (gDragBubble->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xFF4682B4));
    EXPECT_EQ (gDragBubble->findColour (juce::TooltipWindow::textColourId), juce::Colours::white);
    EXPECT_EQ (gDragBubble->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xFF87CEEB));

    UpdateDragBubble (m_score, nullptr, { 100, 200 }, true, 0);
    int contentWidth = 0;
    int contentHeight = 0;
    gDragBubble->getContentSize (contentWidth, contentHeight);
    EXPECT_EQ (contentHeight, 36);

    CDragTask task;
    task.BeginTask (&m_score, "Drag", nullptr);
    task.MouseDown ({ 5, 5 });
    task.MouseUp ({ 5, 5 });
    EXPECT_EQ (gDragBubble, nullptr);
    EXPECT_EQ (m_pageView.getNumChildComponents(), 0);
}

// The bubble reads inches on the paper whatever the page scale: on Letter
// paper (8.5 by 11 inches) at the zoom that shows 16 score units per view
// unit, a page of w view units puts x at x / w of 8.5 inches (11 in
// landscape), from the left or from the right edge, and the page's bottom
// edge at the paper's full height. The figures are worked out by hand:
// the page is 10200 x 100 / scale score units wide, a sixteenth of that
// in view units, truncated.
TEST_F (DragBubbleTest, PaperPositionAtEachPageScale)
{
    struct TCase
    {
        int scale;
        bool landscape;
        int pageWidth, pageHeight;   // view units
        int x;                       // view units from the page's left edge
        const char* fromLeft;
        const char* fromRight;
    };
    const TCase cases[] = {
        // 10200 / 16 = 637.5, 13200 / 16 = 825; 273 is 3/7 of 637.
        { 100, false, 637, 825, 273, "X = 3.64\"\nY = 11.00\"", "X = 4.86\"\nY = 11.00\"" },
        // 12000 / 16 = 750, 15529 / 16 = 970.6; 300 is 0.4 of 750.
        { 85, false, 750, 970, 300, "X = 3.40\"\nY = 11.00\"", "X = 5.10\"\nY = 11.00\"" },
        // 6800 / 16 = 425, 8800 / 16 = 550; 170 is 0.4 of 425.
        { 150, false, 425, 550, 170, "X = 3.40\"\nY = 11.00\"", "X = 5.10\"\nY = 11.00\"" },
        // Landscape: 15529 / 16 = 970.6 wide, 750 high; 194 is 0.2 of 970.
        { 85, true, 970, 750, 194, "X = 2.20\"\nY = 8.50\"", "X = 8.80\"\nY = 8.50\"" },
    };
    ShowDragBubble (m_pageView);
    ASSERT_NE (gDragBubble, nullptr);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " %" + (c.landscape ? " landscape" : ""));
        m_score.m_paper = TPaper {};
        m_score.m_settings.landScape = c.landscape;
        m_score.SetZoomValue (75);
        m_score.SetPageScale (c.scale, false);
        ASSERT_EQ (m_score.GetPageWidth(), c.pageWidth);
        ASSERT_EQ (m_score.GetPageHeight(), c.pageHeight);
        UpdateDragBubble (m_score, nullptr, { c.x, c.pageHeight }, true, 0);
        EXPECT_EQ (gDragBubble->m_text, c.fromLeft);
        UpdateDragBubble (m_score, nullptr, { c.x, c.pageHeight }, false, 0);
        EXPECT_EQ (gDragBubble->m_text, c.fromRight);
    }
}
