// The graphic editor's view port in the main view with a new score: the
// horizontal zoom's limits, the score's zoom in score-follow mode, scrolling
// to a measure, the track view's calls while the mixer is shown, the piano
// roll's vertical zoom, the data lane's collapse and calls without a score.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "commands/CurrentScore.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "prefs/TPrefs.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/CStaffLane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace
{
    class CGraphicViewPortTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            ASSERT_NE (gScore, nullptr);
            ASSERT_GE (gScore->GetNumBars(), 4);
            m_view->SetViewMode (CMainView::DATA_VIEW_MODE);
            ASSERT_TRUE (Container().isVisible());
            ASSERT_GT (Port().getWidth(), 0);
        }

        CGraphicViewContainer& Container() { return m_view->GetGraphicContainer(); }
        CGraphicViewPort& Port() { return Container().m_viewport; }
        CGraphicInfo& Info() { return Container().m_info; }
        CGraphicData& Data() { return Container().m_data; }

        // The cursor in a measure at a clock.
        static void PutCursor (int measure, double clock)
        {
            MoveCursor (false, 0, measure, 0);
            GetCurrentContext().m_clock = clock;
        }

        // The pitch at the middle of the piano roll, in rows.
        float MiddlePitch()
        {
            const CPianoViewport& piano = Data().m_pianoView;
            const float middle = static_cast<float> (piano.getViewPositionY() + piano.getHeight() / 2);
            return 127.0f - middle / static_cast<float> (Info().m_rowHeight);
        }
    };
}

// Zooms outside 2..200 are clamped and the slider shows the clamped value;
// zooming in at 200 stays at 200; the main view takes the zoom and the data
// area the strip's width.
TEST_F (CGraphicViewPortTest, HorizontalZoomStaysWithinItsRange)
{
    CGraphicViewPort& port = Port();
    struct TCase
    {
        int asked;
        int kept;
    };
    const TCase cases[] = { { 250, 200 }, { 1, 2 }, { 37, 37 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.asked);
        port.SetHorizontalZoom (c.asked);
        EXPECT_EQ (port.m_hZoom, c.kept);
        EXPECT_EQ (static_cast<int> (port.m_hZoomSlider.getValue()), c.kept);
        EXPECT_EQ (m_view->GetLinearZoom(), c.kept);
        EXPECT_EQ (Data().getWidth(), LayoutBarPositions (static_cast<float> (c.kept)));
    }

    port.SetHorizontalZoom (200);
    port.ZoomStep (true, true);
    EXPECT_EQ (port.m_hZoom, 200);
    EXPECT_EQ (static_cast<int> (port.m_hZoomSlider.getValue()), 200);
}

// Under the linear score one Ctrl wheel notch changes the score's zoom by
// 5 percent, and the slider runs from 25 to 800 in steps of 5.
TEST_F (CGraphicViewPortTest, ScoreFollowModeZoomsTheScore)
{
    gScore->m_bLinearView = true;
    m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
    ASSERT_TRUE (IsScoreFollowMode());
    CGraphicViewPort& port = Port();
    const int before = gScore->m_linearZoom;

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.25f;
    port.mouseWheelMove (MouseEvents::At (port, { 20, 20 }, juce::ModifierKeys::ctrlModifier), wheel);
    EXPECT_EQ (gScore->m_linearZoom, before + 5);
    wheel.deltaY = -0.25f;
    port.mouseWheelMove (MouseEvents::At (port, { 20, 20 }, juce::ModifierKeys::ctrlModifier), wheel);
    EXPECT_EQ (gScore->m_linearZoom, before);

    EXPECT_EQ (port.m_hZoomSlider.getMinimum(), 25.0);
    EXPECT_EQ (port.m_hZoomSlider.getMaximum(), 800.0);
    EXPECT_EQ (port.m_hZoomSlider.getInterval(), 5.0);
    EXPECT_EQ (static_cast<int> (port.m_hZoomSlider.getValue()), before);
    EXPECT_EQ (port.m_hZoom, CGraphicViewPort::DEFAULT_ZOOM) << "the editor's own zoom stays";
}

// Scrolling the linear score scrolls the editor below it to the same x.
TEST_F (CGraphicViewPortTest, EditorFollowsTheLinearScoreScroll)
{
    gPrefs.m_linearHasData = true;
    gScore->m_bLinearView = true;
    m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
    ASSERT_TRUE (IsScoreFollowMode());
    ASSERT_TRUE (Container().isVisible());
    ASSERT_NE (gScoreViewPort, nullptr);
    ASSERT_NE (gScoreViewPort->getViewedComponent(), nullptr);
    const int scoreRoom = gScoreViewPort->getViewedComponent()->getWidth() - gScoreViewPort->getViewWidth();
    const int x = std::min (60, scoreRoom);
    ASSERT_GT (x, 0) << "the linear score is wider than its window";
    Port().setViewPosition (0, 0);
    gScoreViewPort->setViewPosition (x, gScoreViewPort->getViewPositionY());
    EXPECT_EQ (Port().getViewPositionX(), x);
    EXPECT_EQ (gScoreViewPort->getViewPositionX(), x) << "the editor's own scroll does not push the score back";
}

// The play follower's position reaches the shown lane's play line, which
// moves with it and goes when playback stops.
TEST_F (CGraphicViewPortTest, PlayLineFollowsThePlayPosition)
{
    CStaffLane& lane = Data().m_staffLane;
    ASSERT_TRUE (lane.isVisible());
    for (const auto& [measure, clock] : { std::pair<int, int> { 1, 480 }, std::pair<int, int> { 2, 0 } })
    {
        SCOPED_TRACE (measure);
        m_view->SetPlayLine (measure, clock);
        ASSERT_EQ (lane.m_playLine.getParentComponent(), &lane);
        const CBar& bar = *gScore->GetBar (measure);
        const float x = bar.m_linearX + static_cast<float> (clock) * bar.m_linearWidth / static_cast<float> (bar.m_actualLength);
        EXPECT_NEAR (lane.m_playLine.getX(), x, 1.0f);
    }
    m_view->SetPlayLine (-1, 0);
    EXPECT_EQ (lane.m_playLine.getParentComponent(), nullptr);
}

// A measure wider than the window: the view follows the cursor inside it,
// not the measure's start.
TEST_F (CGraphicViewPortTest, ScrollToAWideMeasureFollowsTheCursor)
{
    CGraphicViewPort& port = Port();
    port.SetHorizontalZoom (200);
    CBar& bar = *gScore->GetBar (2);
    ASSERT_GT (bar.m_linearWidth, port.getWidth() - 20);

    port.setViewPosition (0, 0);
    PutCursor (2, 1440.0);
    port.ScrollToBar (2);
    const int cursorX = static_cast<int> (bar.m_linearX + 1440.0 * bar.m_linearWidth / bar.m_meter.m_barClocks);
    EXPECT_EQ (port.getViewPositionX(), cursorX);
    EXPECT_NE (port.getViewPositionX(), static_cast<int> (bar.m_linearX) - 10);
}

// A measure already wholly visible keeps the view while the cursor is
// inside; one out of sight is brought in 10 pixels from the left edge.
TEST_F (CGraphicViewPortTest, ScrollToAVisibleMeasureStays)
{
    CGraphicViewPort& port = Port();
    port.SetHorizontalZoom (20);
    port.setViewPosition (100, 0);
    ASSERT_EQ (port.getViewPositionX(), 100);
    PutCursor (1, 0.0);
    port.ScrollToBar (1);   // 194 .. 386, inside 100 .. width + 80
    EXPECT_EQ (port.getViewPositionX(), 100);

    port.setViewPosition (300, 0);
    port.ScrollToBar (1);
    EXPECT_EQ (port.getViewPositionX(), 184);
}

// While the mixer takes the editor's place the track view's calls and the
// scrolls move nothing; without it they do.
TEST_F (CGraphicViewPortTest, MixerShownIgnoresTheTrackView)
{
    CGraphicViewPort& port = Port();
    m_view->ShowMixer (true);
    ASSERT_TRUE (gMixerShown);
    port.SetZoomAndPosition (50, 300);
    EXPECT_EQ (port.m_hZoom, CGraphicViewPort::DEFAULT_ZOOM);
    m_view->ShowMixer (false);

    port.setViewPosition (0, 0);
    port.SetZoomAndPosition (50, 300);
    EXPECT_EQ (port.m_hZoom, 50);
    EXPECT_EQ (port.getViewPositionX(), 300);
    EXPECT_EQ (Data().m_pSplitter->getX(), 300) << "the splitter lies over the visible part";
}

// The piano roll opens with middle C in the middle; its vertical zoom keeps
// the middle pitch in the middle; staff view keeps the roll's place.
TEST_F (CGraphicViewPortTest, PianoRollZoomKeepsTheMiddlePitch)
{
    Info().SetPianoRoll (true);
    ASSERT_TRUE (Data().m_pianoView.isVisible());
    ASSERT_GT (Data().m_pianoView.getHeight(), 0);
    EXPECT_NEAR (MiddlePitch(), 60.0f, 0.5f);

    Data().m_pianoView.setViewPosition (0, 600);
    const float middle = MiddlePitch();
    for (const int row : { 20, 8, 13 })
    {
        SCOPED_TRACE (row);
        Port().SetVerticalZoom (row);
        EXPECT_EQ (Info().m_rowHeight, row);
        EXPECT_EQ (static_cast<int> (Port().m_vZoomSlider.getValue()), row);
        EXPECT_NEAR (MiddlePitch(), middle, 0.5f);
    }

    const int y = Data().m_pianoView.getViewPositionY();
    Info().SetPianoRoll (false);
    EXPECT_FALSE (Data().m_pianoView.isVisible());
    Info().SetPianoRoll (true);
    EXPECT_EQ (Data().m_pianoView.getViewPositionY(), y) << "middle C is centred only the first time";
}

// Two double clicks on the splitter collapse the data lane and bring the
// split back.
TEST_F (CGraphicViewPortTest, SplitterToggleRestoresTheSplit)
{
    CGraphicData& data = Data();
    ASSERT_GT (data.getHeight(), 20);
    const int splitY = data.m_pSplitter->getY();
    data.ToggleDataLane();
    EXPECT_GE (data.m_pSplitter->getBottom(), data.getHeight() - 1) << "the data lane keeps at most its 1-pixel minimum";
    data.ToggleDataLane();
    // The share is kept in whole percent, so the split comes back within one.
    EXPECT_NEAR (data.m_pSplitter->getY(), splitY, data.getHeight() / 100 + 1) << "upper share " << data.m_upperPercent << " of " << data.getHeight();
}

// Without a score the sliders change nothing, and neither do the scrolls.
TEST (CGraphicViewPortAloneTest, WithoutAScoreNothingChanges)
{
    ASSERT_EQ (gScore, nullptr);
    CGraphicViewPort port;
    port.setSize (400, 200);
    port.m_hZoomSlider.setValue (120, juce::sendNotificationSync);
    EXPECT_EQ (port.m_hZoom, CGraphicViewPort::DEFAULT_ZOOM);
    port.ScrollToBar (3);
    EXPECT_EQ (port.getViewPositionX(), 0);
    EXPECT_EQ (port.ComputeContentWidth(), 0);
}

// A score with a track and no measures: no width, and scrolling moves nothing.
TEST (CGraphicViewPortAloneTest, AScoreWithoutMeasuresGetsNoWidth)
{
    CScore score;
    score.BuildStructure (1, 0, 0);
    ASSERT_EQ (score.GetNumBars(), 0);
    CScore* const kept = gScore;
    gScore = &score;
    CGraphicViewPort port;
    port.setSize (400, 200);
    EXPECT_EQ (port.ComputeContentWidth(), 0);
    port.ScrollToBar (0);
    EXPECT_EQ (port.getViewPositionX(), 0);
    port.SetHorizontalZoom (50);
    EXPECT_EQ (port.m_hZoom, 50);
    gScore = kept;
}
