// The linear view's fixed left edge draws the strip's opening inside its
// column and leaves the strip where it was.

#include "app/CLinearEdge.h"
#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int EDGE_HEIGHT = 300;

    // The track-bar the opening last asked for its clef and key, and the
    // link it asked through before.
    CTrkBar* gAskedTrkBar = nullptr;
    decltype (TSystemDrawLinks::getClefAndKey) gOtherClefLink = nullptr;

    int RecordClefAndKey (CTrkBar& trkBar, int position, int row, int& clef, int& key)
    {
        gAskedTrkBar = &trkBar;
        return gOtherClefLink != nullptr ? gOtherClefLink (trkBar, position, row, clef, key) : 0;
    }

    // Dark pixels above the bottom shadow lines and left of the right edge
    // line: what the system drew, not the edge's own frame.
    int CountInk (const juce::Image& image)
    {
        int ink = 0;
        for (int y = 0; y < image.getHeight() - 3; ++y)
            for (int x = 0; x < image.getWidth() - 1; ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                    ++ink;
        return ink;
    }

    juce::Image PaintEdge (CLinearEdge& edge)
    {
        juce::Image image (juce::Image::ARGB, edge.getWidth(), edge.getHeight(), true);
        juce::Graphics g (image);
        edge.paint (g);
        return image;
    }

    class LinearEdgeTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_fonts = std::make_unique<CFontTestSetup>();
            m_score.BuildStructure (1, 8, 0);
            gScore = &m_score;
            NewScoreChoices choices;
            choices.meterKind = TMeter::KIND_4_4;
            choices.keyIndex = 3;
            BuildNewScore (choices);
            m_score.m_linearZoom = 100;
            m_edge.setSize (LINEAR_EDGE_WIDTH, EDGE_HEIGHT);
        }

        void TearDown() override
        {
            gScore = nullptr;
            ResetProgramGlobals();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        CLinearEdge m_edge;
    };
}

// In the linear view the clef and key show inside the column; the strip's
// position and its staves' indents are as before the paint.
TEST_F (LinearEdgeTest, DrawsTheStripOpeningAndPutsTheStripBack)
{
    ASSERT_TRUE (m_fonts->HasMusicFont());
    m_score.SetLinearView (true, false);
    ASSERT_TRUE (m_score.IsLinearView());
    CLine& line = m_score.m_line;
    line.m_xPos = 37;
    line.SpaceStaves();
    ASSERT_LT (line.GetBottom(), EDGE_HEIGHT - 10);

    const juce::Image image = PaintEdge (m_edge);

    EXPECT_GT (CountInk (image), 50);
    EXPECT_EQ (line.m_xPos, 37);
    EXPECT_EQ (line.GetStaff (0)->m_leftIndent, 37);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "linear_edge.png"));
}

// Outside the linear view the edge is paper and its frame only.
TEST_F (LinearEdgeTest, PaintsOnlyPaperOutsideTheLinearView)
{
    ASSERT_FALSE (m_score.IsLinearView());
    EXPECT_EQ (CountInk (PaintEdge (m_edge)), 0);
}

// Scrolled to the middle of a measure, the edge shows the clef and key in
// force in that measure, not those of the strip's start.
TEST_F (LinearEdgeTest, TakesTheOpeningFromTheScrolledToMeasure)
{
    m_score.SetLinearView (true, false);
    ASSERT_TRUE (m_score.IsLinearView());
    juce::Component strip;
    strip.setSize (20000, EDGE_HEIGHT);
    juce::Viewport viewport;
    viewport.setViewedComponent (&strip, false);
    viewport.setSize (600, EDGE_HEIGHT);
    viewport.addChildComponent (m_edge);
    gOtherClefLink = gSystemDrawLinks.getClefAndKey;
    gSystemDrawLinks.getClefAndKey = RecordClefAndKey;

    for (int b : { 0, 4 })
    {
        const CBar& bar = *m_score.GetBar (b);
        viewport.setViewPosition ((bar.GetLeft() + bar.GetRight()) / 2 - m_score.m_line.GetLeft(), 0);
        gAskedTrkBar = nullptr;
        PaintEdge (m_edge);
        EXPECT_EQ (gAskedTrkBar, m_score.GetTrkBar (0, b)) << "measure " << b;
    }

    gSystemDrawLinks.getClefAndKey = gOtherClefLink;
    viewport.removeChildComponent (&m_edge);
}
