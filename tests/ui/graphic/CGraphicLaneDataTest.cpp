// What the lane base gives the data lane: where a data item's value lies,
// which items the data type shows, the tempo step curve, and the value a
// curve starts from when the measures before the view are skipped.

#include "items/CData.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicLane.h"
#include "ui/graphic/CGraphicViewPort.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // A lane 131 high: bottom 128, top 0, one pixel a unit of 0..127.
    constexpr int LANEDATA_WIDTH = 800;
    constexpr int LANEDATA_HEIGHT = 131;

    // A data lane with nothing of its own: the base's curves alone.
    class TLaneDataStandIn : public CGraphicLane
    {
    public:
        void DrawBackground (juce::Graphics&) override {}
        CBarItem* HitItem (juce::Point<int>, CBarItem*, bool) override { return nullptr; }
        bool IsDataLane() const override { return true; }
        // Every shown item a point of the curve at its value.
        void DrawItem (juce::Graphics&, CBarItem* item, juce::Array<juce::Point<int>>* points, int) override
        {
            if (points != nullptr && IsShownDataItem (item))
                points->add ({ ClockToX (item->GetClock()), DataValueToY (item) });
        }
    };

    class CGraphicLaneDataTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
            m_lane.setSize (LANEDATA_WIDTH, LANEDATA_HEIGHT);
            TaskFixture::Build (m_score, 1, 4, {});
            LayoutBarPositions (20.0f);
        }

        // A data item of a kind with its two data bytes in a measure.
        CData* AddData (int bar, int clock, TItemType type, int data1, int data2)
        {
            CTrkBar& trkBar = *m_score.GetTrkBar (0, bar);
            auto* data = reinterpret_cast<CData*> (trkBar.GetItems()->InsertSpace (clock, CData::RECORD_LENGTH, true));
            data->m_type = static_cast<decltype (data->m_type)> (type);
            data->m_clock = clock;
            data->SetData (data1, data2);
            return data;
        }

        CScore m_score;
        CGraphicInfo m_info;
        CGraphicData m_data;
        TLaneDataStandIn m_lane;
    };
}

// Each data type against each kind of data item: shown ones at their
// value's height, bends around the middle, the others at 0.
TEST_F (CGraphicLaneDataTest, ValueHeightsByDataType)
{
    struct TCase
    {
        const char* name;
        int dataType;
        TItemType type;
        int data1, data2;
        bool shown, shownAt;
        int y;
    };
    const TCase cases[] = {
        { "controller 7 at 100", CGraphicInfo::DATA_CONTROLLER, CONTROLLER_OBJ, 7, 100, true, true, 28 },
        { "another controller", CGraphicInfo::DATA_CONTROLLER, CONTROLLER_OBJ, 10, 100, false, false, 0 },
        { "program 64", CGraphicInfo::DATA_PROGRAM, PATCHCHANGE_OBJ, 64, 0, true, true, 64 },
        { "after touch 32", CGraphicInfo::DATA_AFTER_TOUCH, AFTERTOUCH_OBJ, 32, 0, true, true, 96 },
        { "pressure under velocity", CGraphicInfo::DATA_VELOCITY, CHANNELPRESSURE_OBJ, 32, 0, false, false, 0 },
        // 4096 above the centre: a quarter of the range above the middle.
        { "bend +4096", CGraphicInfo::DATA_PITCH_BEND, PITCHBEND_OBJ, 0, 96, false, true, 32 },
        { "bend -8192", CGraphicInfo::DATA_PITCH_BEND, PITCHBEND_OBJ, 0, 0, false, true, 128 },
        { "bend under controller", CGraphicInfo::DATA_CONTROLLER, PITCHBEND_OBJ, 0, 96, false, false, 0 },
    };
    m_info.m_controller = 7;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        m_info.m_dataType = c.dataType;
        CData* item = AddData (0, 0, c.type, c.data1, c.data2);
        EXPECT_EQ (m_lane.IsShownDataItem (item), c.shown);
        EXPECT_EQ (m_lane.IsShownDataItemAt (item), c.shownAt);
        EXPECT_EQ (m_lane.DataValueToY (item), c.y);
    }
}

// The tempo lane steps at each measure: 60 beats per minute on the bottom
// line, 180 on the top; the step rises at the second measure's left edge.
TEST_F (CGraphicLaneDataTest, TempoCurveStepsAtEachMeasure)
{
    m_info.m_dataType = CGraphicInfo::DATA_TEMPO;
    const int tempos[] = { 6000, 18000, 12000, 12000 };
    for (int b = 0; b < 4; ++b)
        m_score.GetBar (b)->m_tempo = static_cast<std::uint16_t> (tempos[b]);
    juce::Image picture (juce::Image::ARGB, LANEDATA_WIDTH, LANEDATA_HEIGHT, true);
    juce::Graphics g (picture);
    m_lane.DrawTempoCurve (g);

    // Measures at x 2, 194, 386, 578 (zoom 20).
    EXPECT_EQ (picture.getPixelAt (100, 60).getAlpha(), 0) << "60 bpm: nothing above the bottom";
    EXPECT_GT (picture.getPixelAt (291, 20).getAlpha(), 0) << "180 bpm fills the lane";
    EXPECT_EQ (picture.getPixelAt (483, 40).getAlpha(), 0) << "120 bpm: the upper half stays clear";
    EXPECT_GT (picture.getPixelAt (483, 90).getAlpha(), 0);
    EXPECT_GT (picture.getPixelAt (194, 30).getAlpha(), 0) << "the rise at the measure's edge";
    EXPECT_EQ (picture.getPixelAt (790, 90).getAlpha(), 0) << "the curve ends with the last measure";
}

// With the first two measures left of the view, the value of their last
// controller change carries the curve into the first measure shown.
TEST_F (CGraphicLaneDataTest, SkippedMeasuresCarryTheirLastValue)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    AddData (0, 0, CONTROLLER_OBJ, 7, 100);
    AddData (1, 0, CONTROLLER_OBJ, 7, 64);
    CGraphicViewPort port;
    juce::Component strip;
    strip.setSize (2000, LANEDATA_HEIGHT);
    port.setViewedComponent (&strip, false);
    port.setSize (400, LANEDATA_HEIGHT);
    port.setViewPosition (400, 0);
    m_data.m_pViewPort = &port;
    LayoutBarPositions (static_cast<float> (port.m_hZoom));

    juce::Image picture (juce::Image::ARGB, LANEDATA_WIDTH, LANEDATA_HEIGHT, true);
    juce::Graphics g (picture);
    m_lane.DrawItems (g);
    m_data.m_pViewPort = nullptr;
    port.setViewedComponent (nullptr, false);

    const int firstShown = static_cast<int> (m_score.GetBar (2)->m_linearX);
    EXPECT_GT (picture.getPixelAt (firstShown + 20, 100).getAlpha(), 0) << "filled below value 64";
    EXPECT_EQ (picture.getPixelAt (firstShown + 20, 40).getAlpha(), 0) << "nothing above it";
    EXPECT_EQ (picture.getPixelAt (firstShown - 20, 100).getAlpha(), 0) << "nothing in the skipped measures";
}
