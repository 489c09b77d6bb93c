// The position bubble of a drag: its colours, its text in inches on the
// paper from the left or the right edge, and its removal at the release.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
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

// Shown, the bubble is a visible child of the page view in its colours; a
// point a quarter across and half down the page reads a quarter of the
// paper's width (three quarters from the right) and half its height; the
// drag's release takes it away.
TEST_F (DragBubbleTest, ShowsThePaperPosition)
{
    UpdateDragBubble (m_score, nullptr, { 10, 10 }, true, 0);   // nothing to update yet
    ShowDragBubble (m_pageView);
    ASSERT_NE (gDragBubble, nullptr);
    EXPECT_EQ (gDragBubble->getParentComponent(), &m_pageView);
    EXPECT_TRUE (gDragBubble->isVisible());
    EXPECT_EQ (gDragBubble->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xFF4682B4));
    EXPECT_EQ (gDragBubble->findColour (juce::TooltipWindow::textColourId), juce::Colours::white);
    EXPECT_EQ (gDragBubble->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xFF87CEEB));

    const int width = m_score.GetPageWidth();
    const int height = m_score.GetPageHeight();
    ASSERT_GT (width, 0);
    ASSERT_GT (height, 0);
    const juce::Point<int> point { width / 4, height / 2 };
    const double x = static_cast<double> (point.x) / width * m_score.GetPaperWidth (false) / 1200.0;
    const double fromRight = static_cast<double> (width - point.x) / width * m_score.GetPaperWidth (false) / 1200.0;
    const double y = static_cast<double> (point.y) / height * m_score.GetPaperHeight (true) / 1200.0;
    UpdateDragBubble (m_score, nullptr, point, true, 0);
    EXPECT_EQ (gDragBubble->m_text, DragBubbleText (x, y));
    UpdateDragBubble (m_score, nullptr, point, false, 0);
    EXPECT_EQ (gDragBubble->m_text, DragBubbleText (fromRight, y));
    EXPECT_GT (fromRight, x);
    // The two values stand on two lines.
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
