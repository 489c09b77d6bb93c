// The staff lane's geometry: the pitch under a press by clef and key, and
// the staff space shrinking to fit the track's staves.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CStaffLane.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class CStaffLaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
        }

        CGraphicInfo m_info;
        CGraphicData m_data;
        CStaffLane m_lane;
    };
}

// Space 11, treble clef, C major: the middle line and up to 6 pixels below
// it are B (71), a pixel above is C (72), 7 below is A (69).
TEST_F (CStaffLaneTest, PitchUnderAPress)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    m_lane.setSize (400, 300);
    ASSERT_EQ (m_lane.Space(), 11);
    const int middle = m_lane.m_staffY[0];
    ASSERT_EQ (middle, 150);
    struct TCase
    {
        int dy, pitch;
        const char* label;
    };
    const TCase cases[] = { { 0, 71, "B3" }, { 6, 71, "B3" }, { -1, 72, "C4" }, { 7, 69, "A3" }, { -6, 74, "D4" } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.dy);
        int staff = -1;
        EXPECT_EQ (m_lane.YToPitch (middle + c.dy, &staff), c.pitch);
        EXPECT_EQ (staff, 0);
        EXPECT_EQ (m_lane.GetPositionLabel (middle + c.dy), c.label);
    }
    for (const int y : { -100000, 100000 })
    {
        const int pitch = m_lane.YToPitch (y, nullptr);
        EXPECT_TRUE (pitch >= 0 && pitch <= 127) << y << " gives " << pitch;
    }
}

// The staff zoom shrinks (never below 2) until the staves fit; the staves
// lie 8 spaces apart around the middle.
TEST_F (CStaffLaneTest, SpaceShrinksToFitTheStaves)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    struct TCase
    {
        int height, trackType, space;
        int firstMiddle;
    };
    const TCase cases[] = {
        { 400, 0, 11, 200 },
        { 400, 1, 11, 200 - 44 },
        { 100, 2, 3, 50 - 24 },
        { 10, 2, 2, 5 - 16 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.height << " type " << c.trackType);
        score.GetTrack (0)->m_trackType = c.trackType;
        m_lane.setSize (400, c.height);
        m_lane.LayOutStaves();
        EXPECT_EQ (m_lane.Space(), c.space);
        EXPECT_EQ (m_info.m_staffSpace, c.space);
        EXPECT_EQ (m_lane.m_staffY[0], c.firstMiddle);
        EXPECT_EQ (m_lane.m_staffY[1], c.firstMiddle + 8 * c.space);
    }
}
