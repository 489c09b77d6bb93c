// The graphic editor's info bar: the snapping of clocks to the grid or the
// quantize value, the tempo range fields, the parts shown for a data type,
// the track-bar menu's choices and a call without a score.

#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/LinearLayout.h"
#include "model/items/CTrkBar.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CGraphicInfoTest : public TaskFixture::TTaskTest
    {
    protected:
        CGraphicInfo m_info;
    };
}

// The nearest step, halves rounding down, the sign kept; the grid with
// "Snap to Grid" (two thirds of it with triplets), else the quantize value;
// nothing moves while neither switch is on.
TEST_F (CGraphicInfoTest, SnapClockByGridOrQuantize)
{
    struct TCase
    {
        const char* what;
        int grid;
        bool triplets;
        int quantize;
        bool snap;
        bool quantizeOn;
        int clock;
        int snapped;
    };
    const TCase cases[] = {
        { "grid 1/4 snaps up", 2, false, 3, true, false, 359, 480 },
        { "a half rounds down", 2, false, 3, true, false, 240, 0 },
        { "below a half", 2, false, 3, true, false, 239, 0 },
        { "negative clocks keep their sign", 2, false, 3, true, false, -300, -480 },
        { "triplet eighths", 3, true, 3, true, false, 100, 160 },
        { "quantize alone uses Q", 2, true, 3, false, true, 130, 240 },
        { "quantize ignores the grid's triplets", 3, true, 3, false, true, 359, 240 },
        { "neither switch", 2, false, 3, false, false, 359, 359 },
        { "a whole grid", 0, false, 3, true, false, 1000, 1920 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_info.m_gridValue = c.grid;
        m_info.m_triplets = c.triplets ? 1 : 0;
        m_info.m_quantizeValue = c.quantize;
        m_info.m_snapToGrid = c.snap ? 1 : 0;
        m_info.m_quantize = c.quantizeOn ? 1 : 0;
        EXPECT_EQ (m_info.SnapClock (c.clock), c.snapped);
    }
}

// Triplets make the grid of eighths 160 clocks and leave Q alone; the data
// step is always the grid.
TEST_F (CGraphicInfoTest, TripletsChangeTheGridNotQ)
{
    m_info.m_gridValue = 3;
    m_info.m_triplets = 1;
    m_info.m_quantizeValue = 3;
    EXPECT_EQ (m_info.GetDataStep(), 160);
    EXPECT_EQ (m_info.GetQuantizeClocks(), 240);
    m_info.m_snapToGrid = 1;
    EXPECT_EQ (m_info.GetQuantizeClocks(), 160);
}

// The start values of the settings.
TEST_F (CGraphicInfoTest, StartValues)
{
    EXPECT_EQ (m_info.m_tool, 0);
    EXPECT_EQ (m_info.m_dataType, CGraphicInfo::DATA_VELOCITY);
    EXPECT_EQ (m_info.m_controller, 7);
    EXPECT_EQ (m_info.m_gridValue, 3);
    EXPECT_EQ (m_info.m_quantizeValue, 3);
    EXPECT_EQ (m_info.m_rowHeight, 14);
    EXPECT_EQ (m_info.m_staffZoom, 11);
    EXPECT_EQ (m_info.m_tempoMin, 60);
    EXPECT_EQ (m_info.m_tempoMax, 180);
    EXPECT_EQ (m_info.GetDataStep(), 240);
    EXPECT_EQ (gGraphicInfo, &m_info);
}

// Typed tempo limits go to tens: the lowest down, the highest up.
TEST_F (CGraphicInfoTest, TypedTempoRangeGoesToTens)
{
    m_info.m_tempoMinField.setText ("65", juce::sendNotificationSync);
    m_info.m_tempoMaxField.setText ("175", juce::sendNotificationSync);
    EXPECT_EQ (m_info.m_tempoMin, 60);
    EXPECT_EQ (m_info.m_tempoMax, 180);
    EXPECT_EQ (m_info.m_tempoMinField.GetValue(), 60);
    EXPECT_EQ (m_info.m_tempoMaxField.GetValue(), 180);
}

// The controller list shows only for "Controller", the tempo range only for
// "Tempo"; the menu button names the type.
TEST_F (CGraphicInfoTest, PartsShownByDataType)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    for (int type = 0; type < CGraphicInfo::NUM_DATA_TYPES; ++type)
    {
        SCOPED_TRACE (type);
        m_info.SetTrack (type, -1);
        EXPECT_EQ (m_info.m_dataType, type);
        EXPECT_EQ (m_info.m_dataTypeBtn.getButtonText(), CGraphicInfo::DataTypeName (type));
        EXPECT_EQ (m_info.m_controllerList.isVisible(), type == CGraphicInfo::DATA_CONTROLLER);
        EXPECT_EQ (m_info.m_tempoMinField.isVisible(), type == CGraphicInfo::DATA_TEMPO);
        EXPECT_EQ (m_info.m_tempoMaxField.isVisible(), type == CGraphicInfo::DATA_TEMPO);
    }
    EXPECT_FALSE (m_info.m_diamondHeads.isVisible()) << "not a drum track";
}

// "Pitch Bend" from a track-bar's menu keeps the controller; a controller
// entry chooses it with the type Controller; the data-type menu's
// controller rows do the same.
TEST_F (CGraphicInfoTest, TrackBarMenuChoices)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    m_info.SetTrack (CGraphicInfo::DATA_CONTROLLER, 11);
    m_info.ChooseTrackBarItem (CGraphicInfo::BAR_MENU_KIND_BASE + CGraphicInfo::DATA_PITCH_BEND);
    EXPECT_EQ (m_info.m_dataType, CGraphicInfo::DATA_PITCH_BEND);
    EXPECT_EQ (m_info.m_controller, 11);

    m_info.ChooseTrackBarItem (64 + 1);
    EXPECT_EQ (m_info.m_dataType, CGraphicInfo::DATA_CONTROLLER);
    EXPECT_EQ (m_info.m_controller, 64);

    m_info.ChooseDataTypeItem (CGraphicInfo::MENU_CONTROLLER_BASE + 10 + 1);
    EXPECT_EQ (m_info.m_controller, 10);
    m_info.ChooseDataTypeItem (CGraphicInfo::DATA_TEMPO + 1);
    EXPECT_EQ (m_info.m_dataType, CGraphicInfo::DATA_TEMPO);
    EXPECT_EQ (m_info.m_controller, 10);
}

// The grid and quantize menus: a value, the triplets and the two switches.
TEST_F (CGraphicInfoTest, GridAndQuantizeMenus)
{
    m_info.ChooseGridItem (5);
    EXPECT_EQ (m_info.m_gridValue, 4);
    m_info.ChooseGridItem (33);
    EXPECT_EQ (m_info.m_triplets, 1);
    m_info.ChooseGridItem (0);   // dismissed
    EXPECT_EQ (m_info.m_gridValue, 4);
    m_info.ChooseQuantizeItem (2);
    EXPECT_EQ (m_info.m_quantizeValue, 1);
    m_info.ChooseQuantizeItem (8);
    m_info.ChooseQuantizeItem (9);
    EXPECT_EQ (m_info.m_snapToGrid, 1);
    EXPECT_EQ (m_info.m_quantize, 1);
    EXPECT_EQ (CGraphicInfo::NoteValueName (6), "1/64");
}

// Without a score SetTrack changes nothing.
TEST_F (CGraphicInfoTest, SetTrackWithoutAScoreDoesNothing)
{
    ASSERT_EQ (gScore, nullptr);
    m_info.SetTrack (CGraphicInfo::DATA_TEMPO, 20);
    EXPECT_EQ (m_info.m_dataType, CGraphicInfo::DATA_VELOCITY);
    EXPECT_EQ (m_info.m_controller, 7);
    EXPECT_FALSE (m_info.m_tempoMinField.isVisible());
}

// The value scale's labels by data type and lane height, from the bottom
// line up: their count, the first and the last, and the step between them.
TEST_F (CGraphicInfoTest, ValueScaleByDataTypeAndHeight)
{
    struct TCase
    {
        const char* what;
        int dataType, span;
        std::size_t count;
        CGraphicInfo::TScaleLabel first, last;
    };
    // Lanes from y 100 down to 100 + span.
    const TCase cases[] = {
        // One pixel a unit: every 20, the last within 5 pixels above the top.
        { "velocity, 128 high", CGraphicInfo::DATA_VELOCITY, 128, 7, { 228, "0" }, { 108, "120" } },
        // Two pixels a unit: every 10; 130 stands 4 pixels above the top.
        { "controller, 256 high", CGraphicInfo::DATA_CONTROLLER, 256, 14, { 356, "0" }, { 96, "130" } },
        { "tempo 60..180, 120 high", CGraphicInfo::DATA_TEMPO, 120, 7, { 220, "60" }, { 100, "180" } },
        { "tempo 60..180, 240 high", CGraphicInfo::DATA_TEMPO, 240, 13, { 340, "60" }, { 100, "180" } },
        // One pixel a unit of 1/256: every 16 units; the top reads 8191.
        { "bend, 256 high", CGraphicInfo::DATA_PITCH_BEND, 256, 17, { 356, "-8192" }, { 100, "8191" } },
        { "bend, 128 high", CGraphicInfo::DATA_PITCH_BEND, 128, 9, { 228, "-8192" }, { 100, "8191" } },
        { "no height", CGraphicInfo::DATA_VELOCITY, 0, 0, {}, {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_info.m_dataType = c.dataType;
        const auto labels = m_info.GetValueScale (100, 100 + c.span);
        ASSERT_EQ (labels.size(), c.count);
        if (labels.empty())
            continue;
        EXPECT_EQ (labels.front(), c.first);
        EXPECT_EQ (labels.back(), c.last);
    }
}

// In staff view the right edge shows the clef and key at the first visible
// measure, level with the staff lane's staff: D major under the treble clef
// is the clef on the G line and two sharps on F and C; nothing in the piano
// roll.
TEST_F (CGraphicInfoTest, StaffHeaderShowsClefAndKey)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    CStaff* staff = score.GetTrkBar (0, 0)->GetStaff();
    ASSERT_NE (staff, nullptr);
    staff->SetKey (9);   // two sharps
    ASSERT_EQ (staff->GetClef (0), 0);

    CGraphicData data;
    data.m_pInfo = &m_info;
    m_info.m_pData = &data;
    m_info.setSize (CGraphicInfo::WIDTH, 400);
    data.setSize (600, 360);
    data.m_staffLane.setBounds (0, 0, 600, 200);
    data.m_staffLane.LayOutStaves();
    LayoutBarPositions (20.0f);

    CRecordingArtist artist;
    CArtist* screen = gArtist;
    gArtist = &artist;
    for (const bool pianoRoll : { false, true })
    {
        SCOPED_TRACE (pianoRoll ? "piano roll" : "staff view");
        m_info.m_pianoRoll = pianoRoll ? 1 : 0;
        artist.Clear();
        juce::Image picture (juce::Image::ARGB, CGraphicInfo::WIDTH, 400, true);
        juce::Graphics g (picture);
        m_info.paint (g);
        const auto glyphs = artist.Named ("DrawCharAt");
        if (pianoRoll)
        {
            EXPECT_TRUE (glyphs.empty());
            continue;
        }
        ASSERT_EQ (glyphs.size(), 3u) << artist.Dump();
        const double space = m_info.m_staffSpace;
        const double middle = 40 + data.m_staffLane.m_staffY[0];
        const double clefX = CGraphicInfo::WIDTH - space / 2 - space * 8;
        const std::vector<double> expected[] = {
            { clefX, middle + space, 0xE050 },
            { clefX + 4 * space, middle - 2 * space, 0xE262 },
            { clefX + 5 * space, middle - space / 2, 0xE262 },
        };
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ (glyphs[i].m_args, expected[i]) << i;
    }
    gArtist = screen;
    m_info.m_pData = nullptr;
}
