// The track view's window: the zoom and row-height limits, the sizes of the
// data area and the list, scrolling a measure into view, and what happens
// without a score, tracks or measures.

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackViewPort.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class TrackViewPortTest : public TaskFixture::TTaskTest
    {
    protected:
        // Three tracks of eight 4/4 measures in a 1000 x 400 window at zoom 20.
        void Show (int tracks = 3, int bars = 8)
        {
            TaskFixture::Build (m_score, tracks, bars, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
            m_port.SetParts (&m_data, &m_list);
            m_port.m_onFollow = [this] (int dataX, int dataY, int zoom, int viewX) {
                m_follow = { dataX, dataY, zoom, viewX };
            };
            m_port.setBounds (0, 0, 1000, 400);
            m_data.setSize (0, GetTotalTrackHeight());
            m_port.SetHorizontalZoom (CTrackViewPort::DEFAULT_ZOOM, 0);
        }

        void TearDown() override
        {
            m_port.SetParts (nullptr, nullptr);
            TaskFixture::TTaskTest::TearDown();
        }

        // A wheel step over the window with modifiers.
        void Wheel (juce::ModifierKeys mods, float deltaY)
        {
            juce::MouseWheelDetails wheel {};
            wheel.deltaY = deltaY;
            m_port.mouseWheelMove (MouseEvents::At (m_port, { 500, 200 }, mods), wheel);
        }

        struct TFollow
        {
            int dataX = 0, dataY = 0, zoom = 0, viewX = 0;
        };

        CScore m_score;
        CTrackData m_data;
        juce::Component m_list;
        CTrackViewPort m_port;
        TFollow m_follow;
    };
}

// Wheel, slider and pinch steps past either end of the zoom stop there; the
// data area is always the measures' width at the zoom in force.
TEST_F (TrackViewPortTest, HorizontalZoomStaysWithinItsLimits)
{
    Show();
    EXPECT_EQ (m_data.getWidth(), 8 * 192) << "a 4/4 measure is 192 pixels at zoom 20";

    struct TCase
    {
        int start;
        float delta;
        int expected;
    };
    const TCase cases[] = { { 2, -1.0f, 2 }, { 3, -1.0f, 2 }, { 200, 1.0f, 200 }, { 199, 1.0f, 200 }, { 20, 1.0f, 21 } };
    for (const auto& c : cases)
    {
        m_port.ChangeHorizontalZoom (c.start);
        Wheel (juce::ModifierKeys::ctrlModifier, c.delta);
        EXPECT_EQ (m_port.GetHorizontalZoom(), c.expected) << "from " << c.start;
        EXPECT_EQ (m_data.getWidth(), 8 * (1920 * c.expected / 200)) << "each measure truncated; from " << c.start;
        EXPECT_EQ (static_cast<int> (m_port.m_hSlider.getValue()), c.expected) << "from " << c.start;
    }

    for (const auto& [asked, kept] : { std::pair { 1, 2 }, std::pair { 201, 200 }, std::pair { -5, 2 } })
    {
        m_port.ChangeHorizontalZoom (asked);
        EXPECT_EQ (m_port.GetHorizontalZoom(), kept) << "asked " << asked;
    }

    m_port.ChangeHorizontalZoom (200);
    m_port.Pinch (1.0f, true);
    EXPECT_EQ (m_port.GetHorizontalZoom(), 200) << "a scale of exactly 1 changes nothing";
    m_port.Pinch (1.2f, true);
    EXPECT_EQ (m_port.GetHorizontalZoom(), 200);
    m_port.Pinch (0.8f, true);
    EXPECT_EQ (m_port.GetHorizontalZoom(), 199);
}

// The zoom keeps the view's left edge at the same share of the width, and
// the owner's follow-up hears the zoom and the view's x.
TEST_F (TrackViewPortTest, ZoomKeepsTheViewsShareOfTheWidth)
{
    Show (3, 40);
    m_port.setViewPosition (m_data.getWidth() / 2, 0);
    const int before = m_port.getViewPositionX();
    m_port.ChangeHorizontalZoom (40);
    EXPECT_NEAR (m_port.getViewPositionX(), before * 2, 2);
    EXPECT_EQ (m_follow.zoom, 40);
    EXPECT_EQ (m_follow.viewX, m_port.getViewPositionX());
    EXPECT_EQ (m_follow.dataX, -m_port.getViewPositionX()) << "the header's origin is the data's x";
}

// Every track takes the row height, kept to 20..240; the data area is the
// rows' sum and the list 10000 pixels more.
TEST_F (TrackViewPortTest, RowHeightStaysWithinItsLimits)
{
    Show();
    for (const auto& [asked, kept] : { std::pair { 19, 20 }, std::pair { 241, 240 }, std::pair { 20, 20 },
                                       std::pair { 240, 240 }, std::pair { 61, 61 } })
    {
        m_port.SetTrackHeight (asked);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ (m_score.GetTrack (t)->m_trackListHeight, kept) << "asked " << asked << ", track " << t;
        EXPECT_EQ (m_score.m_settings.trackHeight, kept) << "asked " << asked;
        EXPECT_EQ (m_data.getHeight(), 3 * kept) << "asked " << asked;
        EXPECT_EQ (m_list.getHeight(), 3 * kept + CTrackViewPort::LIST_SPARE) << "asked " << asked;
        EXPECT_EQ (static_cast<int> (m_port.m_vSlider.getValue()), std::min (240, kept + (kept % 2)))
            << "the slider steps by 2; asked " << asked;
    }

    m_port.SetTrackHeight (44);
    Wheel (juce::ModifierKeys::altModifier, 1.0f);
    EXPECT_EQ (m_score.GetTrack (0)->m_trackListHeight, 46);
    m_port.StepZoom (false, false);
    EXPECT_EQ (m_score.GetTrack (2)->m_trackListHeight, 44);
}

// A measure that fits is brought in with its left edge at the view's left;
// one wider than the view brings the cursor in only when it is off screen.
TEST_F (TrackViewPortTest, ScrollToBarBringsTheMeasureOrTheCursorIn)
{
    Show (3, 40);
    m_port.ScrollToBar (30);
    EXPECT_EQ (m_port.getViewPositionX(), static_cast<int> (m_score.GetBar (30)->m_linearX));
    m_port.ScrollToBar (30);
    EXPECT_EQ (m_port.getViewPositionX(), static_cast<int> (m_score.GetBar (30)->m_linearX)) << "already in view";

    m_port.ChangeHorizontalZoom (200); // a measure is 1920 pixels, wider than the view
    const int barX = static_cast<int> (m_score.GetBar (5)->m_linearX);
    m_score.SetCurPosition (0, 0, 5, 0);
    m_score.GetContext().m_clock = 1440;
    m_port.setViewPosition (barX, 0);
    m_port.ScrollToBar (5);
    EXPECT_EQ (m_port.getViewPositionX(), barX + 1440) << "the cursor was off screen";

    m_score.GetContext().m_clock = 1500;
    m_port.ScrollToBar (5);
    EXPECT_EQ (m_port.getViewPositionX(), barX + 1440) << "the cursor is in view: the view stays";
}

// Without a score, tracks or measures the operations change nothing.
TEST_F (TrackViewPortTest, NothingHappensWithoutScoreTracksOrMeasures)
{
    m_port.SetParts (&m_data, &m_list);
    m_port.setBounds (0, 0, 1000, 400);
    m_data.setSize (300, 200);
    m_port.ChangeHorizontalZoom (80);
    m_port.SetHorizontalZoom (90, 10);
    m_port.SetTrackHeight (100);
    m_port.StepZoom (true, true);
    m_port.ScrollToBar (3);
    m_port.Pinch (2.0f, true);
    EXPECT_EQ (m_port.GetHorizontalZoom(), CTrackViewPort::DEFAULT_ZOOM);
    EXPECT_EQ (m_data.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));

    gScore = &m_score; // a score of no tracks and no measures
    ASSERT_EQ (m_score.GetNumTracks(), 0);
    m_port.ChangeHorizontalZoom (80);
    m_port.SetTrackHeight (100);
    m_port.ScrollToBar (2);
    EXPECT_EQ (m_port.GetHorizontalZoom(), CTrackViewPort::DEFAULT_ZOOM) << "an empty score";
    EXPECT_EQ (m_data.getBounds(), juce::Rectangle<int> (0, 0, 300, 200)) << "an empty score";
}
