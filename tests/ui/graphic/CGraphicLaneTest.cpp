// The lanes' drawing into pictures: the grid by meter, grid value, triplets
// and pickup; the voice passes and selected items on top; the cursor line
// and the play line; the position labels.

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/GraphicEditorLinks.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace
{
    constexpr int LANE_TEST_WIDTH = 800;
    constexpr int LANE_TEST_HEIGHT = 100;

    // A piano lane whose background is left out and whose items are noted
    // in the order they are drawn.
    class TRecordingLane : public CPianoLane
    {
    public:
        void DrawBackground (juce::Graphics&) override {}
        void DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato) override
        {
            m_drawn.push_back ({ item->GetVoice(), item->GetClock() + 10000 * m_barIndex });
            CPianoLane::DrawItem (g, item, points, legato);
        }

        // Voice and (bar x 10000 + clock) of each item drawn.
        std::vector<std::pair<int, int>> m_drawn;
    };

    class CGraphicLaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
            m_lane.setSize (LANE_TEST_WIDTH, LANE_TEST_HEIGHT);
        }

        void TearDown() override
        {
            gPlaying = false;
            TaskFixture::TTaskTest::TearDown();
        }

        // The grid alone, painted on a clear picture.
        juce::Image PaintGrid()
        {
            juce::Image picture (juce::Image::ARGB, LANE_TEST_WIDTH, LANE_TEST_HEIGHT, true);
            juce::Graphics g (picture);
            LayoutBarPositions (20.0f);
            m_lane.DrawGrid (g);
            return picture;
        }

        // The columns of a picture's row 10 that hold paint, each with 2
        // for a strong line (alpha 0.5 and more), else 1.
        static std::vector<std::pair<int, int>> InkedColumns (const juce::Image& picture, int from, int to)
        {
            std::vector<std::pair<int, int>> columns;
            for (int x = from; x < to; ++x)
                if (const int alpha = picture.getPixelAt (x, 10).getAlpha(); alpha > 0)
                    columns.push_back ({ x, alpha >= 120 ? 2 : 1 });
            return columns;
        }

        CGraphicInfo m_info;
        CGraphicData m_data;
        TRecordingLane m_lane;
    };
}

// The grid step by meter, grid value and triplets: lines from the
// measure's x at the step's pixels, beat lines twice as strong as the
// others, the bar line after them.
TEST_F (CGraphicLaneTest, GridLinesByMeterValueAndTriplets)
{
    struct TCase
    {
        int top, bottom, gridValue;
        bool triplets;
        std::vector<std::pair<int, int>> columns;   // x and strength within the first measure
    };
    // At zoom 20 one pixel is 10 clocks; the measure starts at x 2.
    const TCase cases[] = {
        { 6, 8, 2, false, { { 2, 2 }, { 74, 2 } } },
        { 6, 8, 3, true, { { 2, 2 }, { 18, 1 }, { 34, 1 }, { 50, 2 }, { 66, 1 }, { 82, 1 }, { 98, 2 }, { 114, 1 }, { 130, 1 } } },
        { 4, 4, 1, false, { { 2, 2 }, { 98, 2 } } },
        { 4, 4, 9, false, { { 2, 2 } } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.top << "/" << c.bottom << " grid " << c.gridValue << (c.triplets ? " triplets" : ""));
        CScore score;
        TaskFixture::Build (score, 1, 2, {});
        CBar& bar = *score.GetBar (0);
        bar.m_meter.m_topNum = static_cast<std::uint8_t> (c.top);
        bar.m_meter.m_botNum = static_cast<std::uint8_t> (c.bottom);
        bar.m_meter.m_beatClocks = static_cast<std::int16_t> (1920 / c.bottom);
        bar.m_meter.m_barClocks = static_cast<std::int16_t> (1920 / c.bottom * c.top);
        bar.m_actualLength = bar.m_meter.m_barClocks;
        m_info.m_gridValue = c.gridValue;
        m_info.m_triplets = c.triplets ? 1 : 0;

        const auto picture = PaintGrid();
        const int barLine = 2 + bar.m_meter.m_barClocks / 10;
        EXPECT_EQ (InkedColumns (picture, 0, barLine), c.columns);
        EXPECT_GT (picture.getPixelAt (barLine, 10).getAlpha(), 180) << "the bar line";
    }
}

// A one-beat pickup: its 480 clocks fill its width and no line stands for
// the three missing beats; a score without measures gets no lines.
TEST_F (CGraphicLaneTest, PickupAndEmptyScoreGrid)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    CBar& first = *score.GetBar (0);
    first.m_flags |= CBar::PICKUP;
    first.m_actualLength = 480;
    m_info.m_gridValue = 3;
    const auto picture = PaintGrid();
    EXPECT_EQ (InkedColumns (picture, 0, 50), (std::vector<std::pair<int, int>> { { 2, 2 }, { 26, 1 } }));
    EXPECT_EQ (InkedColumns (picture, 50, 51).size(), 1u) << "the pickup's bar line at 2 + 48";

    CScore empty;
    gScore = &empty;
    EXPECT_TRUE (InkedColumns (PaintGrid(), 0, LANE_TEST_WIDTH).empty());
    juce::Image picture2 (juce::Image::ARGB, LANE_TEST_WIDTH, LANE_TEST_HEIGHT, true);
    juce::Graphics g (picture2);
    m_lane.DrawItems (g);
    EXPECT_TRUE (m_lane.m_drawn.empty());
}

// Voice 0 first, then each voice that occurs in increasing order; within
// a measure the selected items after the others.
TEST_F (CGraphicLaneTest, VoicePassesAndSelectedOnTop)
{
    CScore score;
    TaskFixture::Build (score, 1, 2,
                        { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 },
                          { 0, 0, 480, QUARTER_NOTE_INDEX, 74 },
                          { 0, 0, 960, QUARTER_NOTE_INDEX, 76 },
                          { 0, 0, 0, HALF_NOTE_INDEX, 60, false, false, false, 3 },
                          { 0, 1, 0, HALF_NOTE_INDEX, 62, false, false, false, 1 },
                          { 0, 1, 960, HALF_NOTE_INDEX, 64, false, false, false, 2 } });
    TaskFixture::Select (score, 0, 0, 480);
    juce::Image picture (juce::Image::ARGB, LANE_TEST_WIDTH, LANE_TEST_HEIGHT, true);
    juce::Graphics g (picture);
    LayoutBarPositions (20.0f);
    m_lane.DrawItems (g);

    std::vector<std::pair<int, int>> notes;
    for (const auto& drawn : m_lane.m_drawn)
        if (CBarItem* head = TaskFixture::HeadAt (score, 0, drawn.second / 10000, drawn.second % 10000, drawn.first);
            head != nullptr && head->GetType() == NOTE_OBJ)
            notes.push_back (drawn);
    const std::vector<std::pair<int, int>> expected = {
        { 0, 0 }, { 0, 960 }, { 0, 480 },   // the selected note of measure 1 last
        { 1, 10000 }, { 2, 10960 }, { 3, 0 },
    };
    EXPECT_EQ (notes, expected);
}

// The cursor line stands at the cursor's clock unless the score plays.
TEST_F (CGraphicLaneTest, CursorLineOnlyWhileNotPlaying)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    score.GetContext().m_measure = 1;
    score.GetContext().m_clock = 480;
    LayoutBarPositions (20.0f);
    const int x = 2 + 192 + 48;
    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "playing" : "stopped");
        gPlaying = playing;
        juce::Image picture (juce::Image::ARGB, LANE_TEST_WIDTH, LANE_TEST_HEIGHT, true);
        juce::Graphics g (picture);
        m_lane.DrawOverlay (g);
        EXPECT_EQ (picture.getPixelAt (x, 50).getAlpha() > 0, ! playing);
        EXPECT_EQ (picture.getPixelAt (x, 50).getRed() > 0, ! playing);
        EXPECT_EQ (InkedColumns (picture, 0, LANE_TEST_WIDTH).size(), playing ? 0u : 1u);
    }
}

// The play line at a measure's clock; removed for -1, while the mixer is
// shown and while the lane is hidden.
TEST_F (CGraphicLaneTest, PlayLinePlacedOrRemoved)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    LayoutBarPositions (20.0f);
    m_lane.setVisible (true);
    m_lane.SetPlayPosition (2, 960);
    ASSERT_EQ (m_lane.m_playLine.getParentComponent(), &m_lane);
    EXPECT_EQ (m_lane.m_playLine.getBounds(), juce::Rectangle<int> (2 + 384 + 96, 0, 1, LANE_TEST_HEIGHT));
    m_lane.SetPlayPosition (3, 0);
    EXPECT_EQ (m_lane.m_playLine.getX(), 2 + 576);

    m_lane.SetPlayPosition (-1, 0);
    EXPECT_EQ (m_lane.m_playLine.getParentComponent(), nullptr);

    gGraphicEditorLinks.mixerShown = [] { return true; };
    m_lane.SetPlayPosition (1, 0);
    EXPECT_EQ (m_lane.m_playLine.getParentComponent(), nullptr) << "the mixer takes the editor's place";
    gGraphicEditorLinks.mixerShown = nullptr;
    m_lane.SetPlayPosition (1, 0);
    EXPECT_EQ (m_lane.m_playLine.getParentComponent(), &m_lane);
    m_lane.setVisible (false);
    m_lane.SetPlayPosition (1, 0);
    EXPECT_EQ (m_lane.m_playLine.getParentComponent(), nullptr) << "a hidden lane";
}

// The mouse's place in the info bar's labels: "bar:beat:clock" and the
// pitch name; nothing beyond the roll's pitches.
TEST_F (CGraphicLaneTest, MousePositionLabels)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    m_lane.setSize (LANE_TEST_WIDTH, 128 * 14);
    m_lane.ShowMousePosition ({ 200, (127 - 60) * 14 + 3 });
    EXPECT_EQ (m_info.m_positionLabel.getText(), "2:1:060");
    EXPECT_EQ (m_info.m_pitchLabel.getText(), "C4");
    EXPECT_EQ (gGraphicMousePos.bar, 1);
    EXPECT_EQ (gGraphicMousePos.barClock, 60);

    EXPECT_EQ (m_lane.GetPositionLabel (-20), "");
    EXPECT_EQ (m_lane.GetPositionLabel (128 * 14 + 5), "");
    EXPECT_EQ (m_lane.GetPositionLabel (0), "G9");
}
