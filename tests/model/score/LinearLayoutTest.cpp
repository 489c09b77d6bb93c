// The measures' strip in the linear views: where each measure lies at a
// zoom, which measure and clock an x shows, pickups, empty scores, and the
// score-follow widths taken from the linear score.

#include "app/ProgramGlobals.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

namespace
{
    class LinearLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            TaskFixture::Build (m_score, 1, 4, {});
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Makes the first measure a pickup holding a number of clocks.
        void MakePickup (int clocks)
        {
            CBar& bar = *m_score.GetBar (0);
            bar.m_flags |= CBar::PICKUP;
            bar.m_actualLength = static_cast<std::int16_t> (clocks);
        }

        CScore m_score;
    };
}

TEST_F (LinearLayoutTest, FourMeasuresAtZoomTwenty)
{
    EXPECT_EQ (LayoutBarPositions (20.0f), 768);
    const float xs[] = { 2.0f, 194.0f, 386.0f, 578.0f };
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_FLOAT_EQ (m_score.GetBar (b)->m_linearX, xs[b]) << "measure " << b;
        EXPECT_FLOAT_EQ (m_score.GetBar (b)->m_linearWidth, 192.0f) << "measure " << b;
    }
}

TEST_F (LinearLayoutTest, AnXShowsAMeasureAndClock)
{
    struct TCase { int x; int bar; int beat; int beatClock; int barClock; };
    const TCase cases[] = {
        { 200, 1, 0, 60, 60 },          // 6 pixels into the second measure
        { 1, 0, 0, 0, 0 },              // before the first measure
        { -50, 0, 0, 0, 0 },
        { 2, 0, 0, 0, 0 },
        { 193, 0, 3, 470, 1910 },       // the first measure's last pixel
        { 194, 1, 0, 0, 0 },
        { 769, 3, 3, 470, 1910 },
        { 770, 3, 3, 479, 1919 },       // past the last measure: its last clock
        { 5000, 3, 3, 479, 1919 },
    };
    for (const TCase& c : cases)
    {
        const TLinearPos pos = LinearXToPosition (c.x, 20.0f);
        EXPECT_EQ (pos.bar, c.bar) << "x " << c.x;
        EXPECT_EQ (pos.beat, c.beat) << "x " << c.x;
        EXPECT_EQ (pos.beatClock, c.beatClock) << "x " << c.x;
        EXPECT_EQ (pos.barClock, c.barClock) << "x " << c.x;
    }
}

TEST_F (LinearLayoutTest, APickupShowsItsMusicAcrossItsWidth)
{
    MakePickup (480);   // one beat of 4/4
    EXPECT_EQ (LayoutBarPositions (20.0f), 48 + 3 * 192);
    EXPECT_FLOAT_EQ (m_score.GetBar (0)->m_linearWidth, 48.0f);
    EXPECT_FLOAT_EQ (m_score.GetBar (1)->m_linearX, 50.0f);

    // The left edge is the first clock that holds music: the fourth beat.
    const TLinearPos edge = LinearXToPosition (2, 20.0f);
    EXPECT_EQ (edge.bar, 0);
    EXPECT_EQ (edge.barClock, 1440);
    EXPECT_EQ (edge.beat, 3);
    EXPECT_EQ (edge.beatClock, 0);
    EXPECT_EQ (LinearXToPosition (26, 20.0f).barClock, 1680);
    EXPECT_EQ (LinearXToPosition (50, 20.0f).bar, 1);
}

TEST_F (LinearLayoutTest, ATinyMeasureKeepsOnePixel)
{
    MakePickup (1);
    EXPECT_FLOAT_EQ (m_score.GetBar (0)->GetLinearWidth (2.0f), 1.0f);
    LayoutBarPositions (2.0f);
    EXPECT_FLOAT_EQ (m_score.GetBar (1)->m_linearX, 3.0f);
}

TEST_F (LinearLayoutTest, NoScoreOrNoMeasuresGiveAnEmptyStrip)
{
    CScore empty;
    gScore = &empty;
    EXPECT_EQ (LayoutBarPositions (20.0f), 0);
    const TLinearPos pos = LinearXToPosition (300, 20.0f);
    EXPECT_EQ (pos.bar, 0);
    EXPECT_EQ (pos.barClock, 0);

    gScore = nullptr;
    EXPECT_EQ (LayoutBarPositions (20.0f), 0);
    EXPECT_EQ (LinearXToPosition (300, 20.0f).barClock, 0);
}

TEST_F (LinearLayoutTest, FollowingTheLinearScoreTakesItsMeasureEdges)
{
    EXPECT_FALSE (m_score.SetLinearView (true, false));
    m_score.RelinkAll (false);
    gLinearLayoutLinks.scoreViewShown = [] { return true; };
    ASSERT_TRUE (IsScoreFollowMode());

    const int expectedTotal = [this] {
        int total = 0;
        for (int b = 0; b < 3; ++b)
            total += m_score.GetBar (b + 1)->GetLeft() - m_score.GetBar (b)->GetLeft();
        return total + m_score.GetBar (3)->GetWidth();
    }();
    // The zoom is the linear score's, whatever the editor's is.
    EXPECT_EQ (LayoutBarPositions (20.0f), expectedTotal);
    EXPECT_EQ (LayoutBarPositions (150.0f), expectedTotal);
    EXPECT_FLOAT_EQ (m_score.GetBar (1)->m_linearWidth,
                     static_cast<float> (m_score.GetBar (2)->GetLeft() - m_score.GetBar (1)->GetLeft()));

    // Without the score view shown the clocks decide again.
    gLinearLayoutLinks.scoreViewShown = [] { return false; };
    EXPECT_FALSE (IsScoreFollowMode());
    EXPECT_EQ (LayoutBarPositions (20.0f), 768);
}
