// The piano roll: its rows, a short note drawn and hit 4 pixels wide, the
// grab by thirds.

#include "model/items/CBarItem.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CPianoLane.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int PIANO_TEST_ROW = 14;

    class CPianoLaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
            m_lane.setSize (400, 128 * PIANO_TEST_ROW);
        }

        // The top of a pitch's row.
        static int RowTop (int pitch) { return (127 - pitch) * PIANO_TEST_ROW; }

        CGraphicInfo m_info;
        CGraphicData m_data;
        CPianoLane m_lane;
    };
}

// Black keys' rows silver, a line in 0xffb0b0b0 under C's row, white keys'
// rows left to the backdrop.
TEST_F (CPianoLaneTest, RowsOfTheKeys)
{
    juce::Image picture (juce::Image::ARGB, 400, 128 * PIANO_TEST_ROW, true);
    juce::Graphics g (picture);
    m_lane.DrawBackground (g);
    for (const int pitch : { 61, 63, 66, 68, 70 })
        EXPECT_EQ (picture.getPixelAt (100, RowTop (pitch) + 5).getARGB(), 0xffc0c0c0u) << pitch;
    for (const int pitch : { 62, 64, 67, 69, 71 })
        EXPECT_EQ (picture.getPixelAt (100, RowTop (pitch) + 5).getAlpha(), 0) << pitch;
    EXPECT_EQ (picture.getPixelAt (100, RowTop (60) + PIANO_TEST_ROW).getARGB(), 0xffb0b0b0u) << "under C";
    EXPECT_EQ (picture.getPixelAt (100, RowTop (60) + PIANO_TEST_ROW - 1).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (1, RowTop (60) + PIANO_TEST_ROW).getAlpha(), 0) << "the margin";
}

// A note of 2 pixels is drawn and hit 4 pixels wide; each third of a
// longer head grabs its start edge, body or end edge.
TEST_F (CPianoLaneTest, ShortNotesAndGrabByThirds)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 960, QUARTER_NOTE_INDEX, 64 } });
    auto* shortNote = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960));
    ASSERT_NE (shortNote, nullptr);
    shortNote->GetPart (0)->m_clocks = 20;
    LayoutBarPositions (20.0f);
    ASSERT_TRUE (m_lane.BeginBar (0));

    // Drawn: columns 98..101 in the row of pitch 64.
    juce::Image picture (juce::Image::ARGB, 400, 128 * PIANO_TEST_ROW, true);
    juce::Graphics g (picture);
    m_lane.DrawItem (g, shortNote, nullptr, 0);
    const int y = RowTop (64) + PIANO_TEST_ROW / 2;
    EXPECT_GT (picture.getPixelAt (99, y).getAlpha(), 0);
    EXPECT_GT (picture.getPixelAt (100, y).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (104, y).getAlpha(), 0);

    EXPECT_EQ (m_lane.HitItem ({ 101, y }, shortNote, false), shortNote);
    EXPECT_EQ (m_lane.HitItem ({ 102, y }, shortNote, false), nullptr);
    EXPECT_EQ (m_lane.HitItem ({ 100, RowTop (65) + 3 }, shortNote, false), nullptr) << "another pitch";

    // The quarter at clock 0: x 2, 48 pixels wide.
    CBarItem* quarter = TaskFixture::HeadAt (score, 0, 0, 0);
    struct TCase
    {
        int x;
        int start, body, end;
    };
    const TCase cases[] = { { 2, 1, 0, 0 }, { 18, 1, 0, 0 }, { 19, 0, 1, 0 }, { 33, 0, 1, 0 }, { 34, 0, 0, 1 }, { 49, 0, 0, 1 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.x);
        ASSERT_EQ (m_lane.HitItem ({ c.x, RowTop (60) + 2 }, quarter, false), quarter);
        EXPECT_EQ (m_lane.m_headIndex, 0);
        EXPECT_EQ (m_lane.m_dragStart, c.start);
        EXPECT_EQ (m_lane.m_dragBody, c.body);
        EXPECT_EQ (m_lane.m_dragEnd, c.end);
    }
    EXPECT_EQ (m_lane.HitItem ({ 50, RowTop (60) + 2 }, quarter, false), nullptr);

    m_info.m_diamondHeads.setToggleState (true, juce::dontSendNotification);
    ASSERT_EQ (m_lane.HitItem ({ 3, RowTop (60) + 2 }, quarter, false), quarter);
    EXPECT_EQ (m_lane.m_dragBody, 1) << "diamond heads grab the body";
    EXPECT_EQ (m_lane.m_dragStart, 0);
}
