// The data lane: values at a height, data drawn with the pencil, erased,
// dragged in value and time, velocities tilted as a ramp, and hidden
// directions; every change one undo step under its name.

#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CTempo.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "support/CCaptureMidi.h"
#include "support/MouseEvents.h"
#include "support/PlayingScore.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CDataLane.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
    // A lane 131 high: bottom 128, top 0, one pixel a value of 0..127. At
    // zoom 20 a measure is 192 pixels wide from x 2, 10 clocks a pixel.
    constexpr int DATALANE_T_WIDTH = 800;
    constexpr int DATALANE_T_HEIGHT = 131;
    constexpr int DATALANE_T_BOTTOM = 128;

    // One data item of a track-bar as the test reads it.
    struct TDataSeen
    {
        int bar, clock;
        TItemType type;
        int number, value;
        bool operator== (const TDataSeen&) const = default;
    };

    // The item in a failure message.
    [[maybe_unused]] std::ostream& operator<< (std::ostream& out, const TDataSeen& d)
    {
        return out << "{bar " << d.bar << " clock " << d.clock << " type " << static_cast<int> (d.type) << " number " << d.number
                   << " value " << d.value << "}";
    }

    class CDataLaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            Lane().setSize (DATALANE_T_WIDTH, DATALANE_T_HEIGHT);
            Fresh ({});
        }

        void TearDown() override
        {
            Lane().CloseOpenTask();
            TaskFixture::TTaskTest::TearDown();
        }

        CDataLane& Lane() { return m_data.m_dataLane; }

        // A new two-bar score with the notes.
        void Fresh (const std::vector<TaskFixture::TNote>& notes)
        {
            Lane().CloseOpenTask();
            gScore = gMainScore = nullptr;
            m_pScore = std::make_unique<CScore>();
            TaskFixture::Build (*m_pScore, 1, 2, notes);
            LayoutBarPositions (20.0f);
        }

        // A data item of a kind with its two data bytes.
        CData& AddData (int bar, int clock, TItemType type, int data1, int data2)
        {
            auto* data = static_cast<CData*> (m_pScore->GetTrkBar (0, bar)->CreateItem (type, clock));
            data->SetData (data1, data2);
            return *data;
        }

        // Every live data item of the track, bar by bar.
        std::vector<TDataSeen> Data()
        {
            std::vector<TDataSeen> seen;
            for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            {
                CTrkBar& trkBar = *m_pScore->GetTrkBar (0, b);
                for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
                    if (! item->IsDeleted() && item->GetType() >= AFTERTOUCH_OBJ && item->GetType() <= PITCHBEND_OBJ)
                    {
                        auto* data = static_cast<CData*> (item);
                        const int number = item->GetType() == CONTROLLER_OBJ ? data->GetData1() : -1;
                        seen.push_back ({ b, item->GetClock(), item->GetType(), number, item->GetValue() });
                    }
            }
            return seen;
        }

        // The live tempo marks' values of a measure.
        std::vector<int> Tempos (int bar)
        {
            std::vector<int> values;
            for (CBarItem* item : m_pScore->GetBar (bar)->GetItems()->GetLiveRecords())
                if (item->GetType() == TEMPO_OBJ)
                    values.push_back (item->GetValue());
            return values;
        }

        // A press, drag steps and a release with the same modifiers.
        void Gesture (juce::Point<int> from, std::initializer_list<juce::Point<int>> steps, juce::ModifierKeys mods = {})
        {
            Lane().mouseDown (MouseEvents::At (Lane(), from, mods));
            juce::Point<int> last = from;
            for (const auto& to : steps)
            {
                Lane().mouseDrag (MouseEvents::At (Lane(), to, mods, 1, from));
                last = to;
            }
            Lane().mouseUp (MouseEvents::At (Lane(), last, mods, 1, from));
        }

        std::unique_ptr<CScore> m_pScore;
        CGraphicInfo m_info;
        CGraphicData m_data;
    };
}

// The bend and the tempo at a height: the bend's full range in steps of
// 64, the tempo with one decimal within the info bar's range.
TEST_F (CDataLaneTest, ValuesAtAHeight)
{
    struct TCase
    {
        int y, bend;
        float tempo;
    };
    const TCase cases[] = {
        { 0, 8191, 180.0f },
        { DATALANE_T_BOTTOM, -8192, 60.0f },
        { DATALANE_T_BOTTOM / 2, 0, 120.0f },
        { 63, 128, 120.9f },
        { 200, -8192, 60.0f },
        { -40, 8191, 180.0f },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.y);
        EXPECT_EQ (Lane().PitchBendAtY (c.y), c.bend);
        EXPECT_NEAR (Lane().LaneYToDataValue (c.y), c.tempo, 0.001f);
    }
    m_info.m_dataType = CGraphicInfo::DATA_PITCH_BEND;
    EXPECT_EQ (Lane().GetPositionLabel (0), "8191");
    // A move shows the value and the place in the info bar.
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    Lane().mouseMove (MouseEvents::At (Lane(), { 50, 28 }));
    EXPECT_EQ (m_info.m_pitchLabel.getText(), "100");
    EXPECT_EQ (m_info.m_positionLabel.getText(), "1:2:000");
}

// A single click of the pencil writes one item at the clicked clock of its
// measure, with the value under the mouse, as one "Insert Data" step.
TEST_F (CDataLaneTest, PencilClickWritesOneItem)
{
    struct TCase
    {
        const char* what;
        int dataType;
        int y;
        TDataSeen expected;
    };
    // x 50 is clock 480 of the first measure.
    const TCase cases[] = {
        { "bend at the top", CGraphicInfo::DATA_PITCH_BEND, 0, { 0, 480, PITCHBEND_OBJ, -1, 8191 } },
        { "bend at the bottom", CGraphicInfo::DATA_PITCH_BEND, DATALANE_T_BOTTOM, { 0, 480, PITCHBEND_OBJ, -1, -8192 } },
        { "bend in the middle", CGraphicInfo::DATA_PITCH_BEND, DATALANE_T_BOTTOM / 2, { 0, 480, PITCHBEND_OBJ, -1, 0 } },
        { "controller 7 at 100", CGraphicInfo::DATA_CONTROLLER, 28, { 0, 480, CONTROLLER_OBJ, 7, 100 } },
        { "program 64", CGraphicInfo::DATA_PROGRAM, 64, { 0, 480, PATCHCHANGE_OBJ, -1, 64 } },
        { "channel pressure 28", CGraphicInfo::DATA_CHANNEL_PRESSURE, 100, { 0, 480, CHANNELPRESSURE_OBJ, -1, 28 } },
    };
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        m_info.m_dataType = c.dataType;
        TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 50, c.y }, {}); });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert Data");
        EXPECT_EQ (Data(), (std::vector<TDataSeen> { c.expected }));
    }
}

// A tempo drawn at 120.4 or 120.9 beats per minute writes 120 (the
// decimal is dropped) as a mark of the measure, and the score's timing
// follows it. A lane 124 high has a row at 120.4 exactly.
TEST_F (CDataLaneTest, PencilClickWritesATempoMark)
{
    struct TCase
    {
        int height, y;
        float tempo;
    };
    const TCase cases[] = { { DATALANE_T_HEIGHT, 63, 120.9f }, { 124, 60, 120.4f } };
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_TEMPO;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.height);
        Fresh ({});
        Lane().setSize (DATALANE_T_WIDTH, c.height);
        EXPECT_NEAR (Lane().LaneYToDataValue (c.y), c.tempo, 0.001f);
        const auto before = Tempos (1);
        // x 194 is the second measure's first clock.
        TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 194, c.y }, {}); });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert Data");
        auto expected = before;
        expected.push_back (12000);
        EXPECT_EQ (Tempos (1), expected);
        EXPECT_EQ (m_pScore->GetBar (1)->m_tempo, 12000);
    }
    Lane().setSize (DATALANE_T_WIDTH, DATALANE_T_HEIGHT);
}

// Drawn lines: equal successive samples write one item, a ramp one item a
// data step with rising values, and what lay under the shape is gone.
TEST_F (CDataLaneTest, PencilLinesReplaceTheDataUnderThem)
{
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_drawShape = 1;
    m_info.m_gridValue = 3;   // an eighth: a data step of 240 clocks
    ASSERT_EQ (m_info.GetDataStep(), 240);

    // A flat line across the first measure: one item, at its first step.
    TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 20, 28 }, { { 100, 28 }, { 180, 28 } }); });
    EXPECT_EQ (Data(), (std::vector<TDataSeen> { { 0, 240, CONTROLLER_OBJ, 7, 100 } }));

    // Controller 10, a controller 7 outside the line and a dynamic that
    // plays controller 7 under it stay; the old controller 7 under the line
    // goes.
    AddData (0, 0, CONTROLLER_OBJ, 7, 5);
    AddData (0, 960, CONTROLLER_OBJ, 10, 50);
    {
        auto* dynamic = static_cast<CDynamic*> (m_pScore->GetTrkBar (0, 0)->CreateItem (DYNAMIC_OBJ, 720));
        dynamic->m_playType = CDynamic::PLAY_CONTROLLER;
        dynamic->m_ctrl = 7;
        dynamic->m_value = 64;
    }
    TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 20, 120 }, { { 100, 60 }, { 122, 30 } }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert Data");
    const auto seen = Data();
    std::vector<int> ramp;
    for (const auto& d : seen)
    {
        EXPECT_NE (d.value, 100) << "the flat line's item was under the ramp";
        if (d.number == 7 && d.clock > 0)
            ramp.push_back (d.value);
    }
    EXPECT_TRUE (std::find (seen.begin(), seen.end(), TDataSeen { 0, 0, CONTROLLER_OBJ, 7, 5 }) != seen.end());
    EXPECT_TRUE (std::find (seen.begin(), seen.end(), TDataSeen { 0, 960, CONTROLLER_OBJ, 10, 50 }) != seen.end());
    bool dynamicKept = false;
    for (CBarItem* item = nullptr; m_pScore->GetTrkBar (0, 0)->GetNextItem (item, { -1, -1 });)
        dynamicKept = dynamicKept || (item->GetType() == DYNAMIC_OBJ && ! item->IsDeleted());
    EXPECT_TRUE (dynamicKept) << "the dynamic under the line";
    // x 20..122 holds clocks 180..1200: steps 240 .. 1200, five items rising.
    ASSERT_EQ (ramp.size(), 5u);
    for (size_t i = 1; i < ramp.size(); ++i)
        EXPECT_GT (ramp[i], ramp[i - 1]);
}

// A drawn controller-7 ramp plays as a ramp: the interpreter sends the
// rising values at their clocks.
TEST_F (CDataLaneTest, DrawnRampPlaysAsARamp)
{
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_drawShape = 1;
    m_info.m_gridValue = 2;   // a quarter: 480 clocks a step
    Gesture ({ 2, 120 }, { { 100, 60 }, { 190, 8 } });
    const auto drawn = Data();
    ASSERT_EQ (drawn.size(), 4u);

    gPlayState = 1;
    PlayingScore::TimeBars (*m_pScore, 12000);
    PlayingScore::PlayTrack (*m_pScore->GetTrack (0), 2, 0);
    CCaptureMidi hub;
    gScorePlayer.StartAt (m_pScore.get(), TPlayerRange {}, 0, 0, 0, false, true);
    for (int t = 0; t < 1920; ++t)
    {
        gScorePlayer.Pack (480);
        gScorePlayer.PlayDueEvents();
    }
    gScorePlayer.Reset();
    gPlayState = 0;
    std::vector<std::pair<int, int>> sent;
    for (const auto& s : hub.sent)
        if (s.bytes.size() == 3 && s.bytes[0] == 0xB0 && s.bytes[1] == 7 && s.tick < 1920)
            sent.emplace_back (s.tick, s.bytes[2]);
    std::vector<std::pair<int, int>> expected;
    for (const auto& d : drawn)
        expected.emplace_back (d.clock, d.value);
    EXPECT_EQ (sent, expected);
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_GT (sent[i].second, sent[i - 1].second);
}

// The eraser's band removes the data under it as "Erase Data"; with data
// type Velocity it does nothing at all.
TEST_F (CDataLaneTest, EraserRemovesDataButNeverVelocities)
{
    Fresh ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
    AddData (0, 480, CONTROLLER_OBJ, 7, 100);
    AddData (0, 960, CONTROLLER_OBJ, 7, 20);
    m_info.m_tool = CGraphicInfo::TOOL_ERASER;
    m_info.m_dataType = CGraphicInfo::DATA_VELOCITY;
    const auto before = TaskFixture::Capture (*m_pScore);
    Gesture ({ 1, 0 }, { { 190, DATALANE_T_BOTTOM } });
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);

    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    // The band covers value 100 at x 50 but not value 20 at x 98.
    TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 40, 10 }, { { 110, 60 } }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Erase Data");
    EXPECT_EQ (Data(), (std::vector<TDataSeen> { { 0, 960, CONTROLLER_OBJ, 7, 20 } }));
    ASSERT_NE (TaskFixture::HeadAt (*m_pScore, 0, 0, 0), nullptr) << "the note stays";
}

// Shift-dragging the first velocity of a selected ramp up to 120 keeps the
// last one and tilts the ones between linearly.
TEST_F (CDataLaneTest, ShiftDragTiltsASelectedVelocityRamp)
{
    Fresh ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 60 },
             { 0, 0, 480, QUARTER_NOTE_INDEX, 62 },
             { 0, 0, 960, QUARTER_NOTE_INDEX, 64 },
             { 0, 0, 1440, QUARTER_NOTE_INDEX, 65 } });
    const int velocities[] = { 40, 60, 80, 100 };
    auto part = [this] (int clock) { return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, clock))->GetPart (0); };
    CSelect& select = CSelect::Of (*m_pScore);
    for (int i = 0; i < 4; ++i)
    {
        part (480 * i)->m_onVelocity = static_cast<std::uint8_t> (velocities[i]);
        CBarItem* note = TaskFixture::HeadAt (*m_pScore, 0, 0, 480 * i);
        m_pScore->GetTrkBar (0, 0)->LinkChain();
        select.AddItem (note, 0, m_pScore->GetTrkBar (0, 0), false);
    }
    ASSERT_GE (select.m_numSelected, 4);
    m_info.m_dataType = CGraphicInfo::DATA_VELOCITY;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // The first bar is at x 2..5, its top at 88.
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture ({ 3, 110 }, { { 3, 60 }, { 3, 8 } }, shift); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Velocity");
    EXPECT_EQ (part (0)->m_onVelocity, 120);
    EXPECT_EQ (part (480)->m_onVelocity, 113);
    EXPECT_EQ (part (960)->m_onVelocity, 106);
    EXPECT_EQ (part (1440)->m_onVelocity, 100);
    // The release's replay and its note-offs run on timers: let them finish.
    const auto start = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - start < 500)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Data items dragged out of their measure: left of it into the measure
// before while dragging, right past its end into the next at the release,
// where only an item of the same kind, voice and number at that clock is
// replaced (controller 10 there stays).
TEST_F (CDataLaneTest, DataDraggedAcrossMeasures)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    // Controller 7 at 100 in the second measure at clock 0: x 194, y 28.
    AddData (1, 0, CONTROLLER_OBJ, 7, 100);
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture ({ 194, 28 }, { { 180, 28 }, { 164, 28 } }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Data Value");
    EXPECT_EQ (Data(), (std::vector<TDataSeen> { { 0, 1620, CONTROLLER_OBJ, 7, 100 } }));

    Fresh ({});
    AddData (0, 1800, CONTROLLER_OBJ, 7, 100);
    AddData (1, 180, CONTROLLER_OBJ, 10, 64);
    AddData (1, 180, CONTROLLER_OBJ, 7, 5);
    // x 182 is clock 1800; x 212 is clock 180 of the second measure.
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture ({ 182, 28 }, { { 200, 28 }, { 212, 28 } }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Data Value");
    auto seen = Data();
    std::sort (seen.begin(), seen.end(), [] (const TDataSeen& a, const TDataSeen& b) { return a.number < b.number; });
    EXPECT_EQ (seen, (std::vector<TDataSeen> { { 1, 180, CONTROLLER_OBJ, 7, 100 }, { 1, 180, CONTROLLER_OBJ, 10, 64 } }));

    // Two selected items move together and keep their distance: the grabbed
    // one at clock 480 (x 50) to clock 1680 (x 170), the other from 1200
    // past the measure's end into the next one.
    Fresh ({});
    AddData (0, 480, CONTROLLER_OBJ, 7, 100);
    AddData (0, 1200, CONTROLLER_OBJ, 7, 60);
    CTrkBar& first = *m_pScore->GetTrkBar (0, 0);
    first.LinkChain();
    for (CBarItem* item = nullptr; first.GetNextItem (item, { -1, -1 });)
        if (item->GetType() == CONTROLLER_OBJ)
            CSelect::Of (*m_pScore).AddItem (item, -1, &first, false);
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture ({ 50, 28 }, { { 110, 28 }, { 170, 28 } }); });
    EXPECT_EQ (Data(), (std::vector<TDataSeen> { { 0, 1680, CONTROLLER_OBJ, 7, 100 }, { 1, 480, CONTROLLER_OBJ, 7, 60 } }));
}

// A tempo mark dragged up and down stays within 10 and 300 beats per
// minute; with Shift each step moves it by half a beat per minute.
TEST_F (CDataLaneTest, TempoDragLimitsAndHalfSteps)
{
    m_info.m_dataType = CGraphicInfo::DATA_TEMPO;
    struct TCase
    {
        const char* what;
        int start, low, high;
        bool shift;
        std::vector<int> ys;   // drag steps' y, from the mark's own y
        int expected;
    };
    const TCase cases[] = {
        { "Shift: three steps up", 12000, 60, 180, true, { -3, -6, -9 }, 12150 },
        { "Shift: two up, one down", 12000, 60, 180, true, { -3, -6, -3 }, 12050 },
        { "Shift at the top", 29990, 0, 400, true, { -3 }, 30000 },
        { "Shift at the bottom", 1010, 0, 400, true, { 3 }, 1000 },
        { "to the top of 0..400", 12000, 0, 400, false, { -200 }, 30000 },
        { "to the bottom of 0..400", 12000, 0, 400, false, { 200 }, 1000 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        m_info.m_tempoMin = c.low;
        m_info.m_tempoMax = c.high;
        CTempo mark {};
        mark.InitTempo (c.start, 2, false);
        mark.m_clock = 480;
        m_pScore->GetBar (0)->AddBarItem (mark);
        m_pScore->RecalcTiming();
        // The mark's handle: x of clock 480, y of its value (within the lane's range).
        const float unit = static_cast<float> (DATALANE_T_BOTTOM) / static_cast<float> (c.high - c.low);
        const int y = std::clamp (DATALANE_T_BOTTOM - static_cast<int> (unit * static_cast<float> (c.start / 100 - c.low)), 0,
                                  DATALANE_T_BOTTOM);
        const juce::Point<int> from (50, y);
        const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
            Lane().mouseDown (MouseEvents::At (Lane(), from, mods));
            for (const int dy : c.ys)
                Lane().mouseDrag (MouseEvents::At (Lane(), { 50, y + dy }, mods, 1, from));
            Lane().mouseUp (MouseEvents::At (Lane(), { 50, y + c.ys.back() }, mods, 1, from));
        });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Tempo Value");
        const std::vector<int> values = Tempos (0);
        EXPECT_TRUE (std::find (values.begin(), values.end(), c.expected) != values.end()) << values.back();
    }
}

// Muted dynamics, hairpins and pedals sending controller 7 are neither
// drawn nor hit; unmuted ones are drawn, and dynamics and hairpins hit.
TEST_F (CDataLaneTest, MutedDirectionsAreNeitherDrawnNorHit)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    struct TCase
    {
        const char* what;
        TItemType type;
        bool muted;
    };
    const TCase cases[] = {
        { "dynamic", DYNAMIC_OBJ, false },
        { "muted dynamic", DYNAMIC_OBJ, true },
        { "hairpin", HAIRPIN_OBJ, false },
        { "muted hairpin", HAIRPIN_OBJ, true },
        { "pedal", PEDAL_OBJ, false },
        { "muted pedal", PEDAL_OBJ, true },
    };
    // One picture for every case: the lanes' artist keeps the graphics.
    juce::Image picture (juce::Image::ARGB, DATALANE_T_WIDTH, DATALANE_T_HEIGHT, true);
    juce::Graphics g (picture);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        CBarItem* item = trkBar.CreateItem (c.type, 480);
        ASSERT_NE (item, nullptr);
        if (c.type == DYNAMIC_OBJ)
        {
            auto* dynamic = static_cast<CDynamic*> (item);
            dynamic->m_playType = CDynamic::PLAY_CONTROLLER;
            dynamic->m_ctrl = 7;
            dynamic->m_value = 64;
        }
        else if (c.type == HAIRPIN_OBJ)
        {
            auto* hairpin = static_cast<CHairpin*> (item);
            hairpin->m_playType = CHairpin::PLAY_CONTROLLER;
            hairpin->m_controller = 7;
            hairpin->m_endSlot = 1023;
            for (int k = 0; k < CHairpin::NUM_VALUES; ++k)
                hairpin->m_values[k] = 64;
        }
        else
        {
            auto* pedal = static_cast<CPedal*> (item);
            pedal->InitFromPlacement (0, 480, m_pScore->GetBar (0)->ClockToPos (480, false), 0, CPedal::BRACKET);
            pedal->SetPlayValue (0, 7);
        }
        item->SetMute (c.muted);
        // The handle of the value 64 at clock 480: x 50, y 64; a pedal's
        // start handle (down, 127) just before its clock at the top.
        const juce::Point<int> handle = c.type == PEDAL_OBJ ? juce::Point<int> (48, 1) : juce::Point<int> (50, 64);
        picture.clear (picture.getBounds());
        Lane().DrawItems (g);
        EXPECT_EQ (picture.getPixelAt (handle.x, handle.y).getAlpha() > 0, ! c.muted);
        trkBar.LinkChain();
        // A pedal's handles are shown only.
        EXPECT_EQ (Lane().HitTest (handle) != nullptr, ! c.muted && c.type != PEDAL_OBJ);
    }
}

// The pencil over velocities sets each head under the line to the value
// there ("Set Velocity"); a head beyond the line keeps its velocity.
TEST_F (CDataLaneTest, PencilLineSetsVelocities)
{
    Fresh ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 60 },
             { 0, 0, 480, QUARTER_NOTE_INDEX, 62 },
             { 0, 0, 960, QUARTER_NOTE_INDEX, 64 },
             { 0, 0, 1440, QUARTER_NOTE_INDEX, 65 } });
    auto velocity = [this] (int clock) {
        return static_cast<int> (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, clock))->GetPart (0)->m_onVelocity);
    };
    const int before = velocity (1440);
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_VELOCITY;
    m_info.m_drawShape = 1;
    // From value 30 at x 1 up to value 90 at x 120: heads at x 2, 50 and 98.
    TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 1, 98 }, { { 60, 70 }, { 120, 38 } }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Set Velocity");
    EXPECT_NEAR (velocity (0), 30, 1);
    EXPECT_NEAR (velocity (480), 55, 1);
    EXPECT_NEAR (velocity (960), 79, 1);
    EXPECT_EQ (velocity (1440), before);
}

// A band of the select tool picks heads by their velocity points with data
// type Velocity, and data items by their value points otherwise.
TEST_F (CDataLaneTest, BandSelectsByValuePoints)
{
    Fresh ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 62 } });
    auto head = [this] (int clock) { return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, clock))->GetPart (0); };
    head (0)->m_onVelocity = 100;
    head (480)->m_onVelocity = 20;
    m_info.m_dataType = CGraphicInfo::DATA_VELOCITY;
    // Points at (2, 28) and (50, 108); the band covers the upper half.
    Gesture ({ 0, 10 }, { { 120, 60 } });
    EXPECT_TRUE (head (0)->IsSelected());
    EXPECT_FALSE (head (480)->IsSelected());
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);

    Fresh ({});
    AddData (0, 480, CONTROLLER_OBJ, 7, 100);
    AddData (0, 960, CONTROLLER_OBJ, 7, 20);
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    Gesture ({ 40, 10 }, { { 110, 60 } });
    auto selectedAt = [this] (int clock) {
        for (CBarItem* item = nullptr; m_pScore->GetTrkBar (0, 0)->GetNextItem (item, { -1, -1 });)
            if (item->GetType() == CONTROLLER_OBJ && item->GetClock() == clock)
                return item->IsSelected();
        return false;
    };
    EXPECT_TRUE (selectedAt (480));
    EXPECT_FALSE (selectedAt (960));
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
}

// A dynamic's controller value and a hairpin's inner point follow a
// vertical drag, each one step under its name.
TEST_F (CDataLaneTest, DirectionValuesDragged)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    struct TCase
    {
        const char* what;
        TItemType type;
        const char* undo;
    };
    const TCase cases[] = {
        { "dynamic", DYNAMIC_OBJ, "Undo Drag Controller Value" },
        { "hairpin", HAIRPIN_OBJ, "Undo Drag Hairpin Value" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        CBarItem* item = trkBar.CreateItem (c.type, c.type == DYNAMIC_OBJ ? 480 : 0);
        ASSERT_NE (item, nullptr);
        int x = 50;
        if (c.type == DYNAMIC_OBJ)
        {
            auto* dynamic = static_cast<CDynamic*> (item);
            dynamic->m_playType = CDynamic::PLAY_CONTROLLER;
            dynamic->m_ctrl = 7;
            dynamic->m_value = 64;
        }
        else
        {
            auto* hairpin = static_cast<CHairpin*> (item);
            hairpin->m_playType = CHairpin::PLAY_CONTROLLER;
            hairpin->m_controller = 7;
            hairpin->m_endSlot = 1023;
            for (int k = 0; k < CHairpin::NUM_VALUES; ++k)
                hairpin->m_values[k] = 64;
            trkBar.LinkChain();
            int start = 0;
            int end = 0;
            int values[7] = {};
            int clocks[7] = {};
            ASSERT_TRUE (hairpin->GetPlaybackRange (start, end, values, clocks));
            x = 2 + clocks[3] / 10;
        }
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture ({ x, 64 }, { { x, 50 }, { x, 28 } }); });
        EXPECT_EQ (m_pScore->GetUndoText(), c.undo);
        CBarItem* moved = nullptr;
        for (CBarItem* i = nullptr; trkBar.GetNextItem (i, { -1, -1 });)
            if (i->GetType() == c.type)
                moved = i;
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->GetPlayControllerValue (c.type == DYNAMIC_OBJ ? 0 : 3), 100);
        EXPECT_EQ (moved->GetPlayControllerValue (0), c.type == DYNAMIC_OBJ ? 100 : 64);
    }
}

// While the score plays the pencil writes nothing, and a right press never
// edits (it opens the measure's menu, answered with nothing here).
TEST_F (CDataLaneTest, NoEditsWhilePlayingOrWithTheRightButton)
{
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    const auto before = TaskFixture::Capture (*m_pScore);
    gPlaying = true;
    Gesture ({ 50, 28 }, { { 80, 40 } });
    gPlaying = false;
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) { ++menus; return 0; };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    Gesture ({ 50, 28 }, { { 80, 40 } }, right);
    gToolMenuLinks.showMenu = nullptr;
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
    EXPECT_EQ (Lane().m_pDragTask, nullptr);
}

// A hairpin's end point dragged right ends it later, into the next measure
// when dragged there; dragged back before its start it stays.
TEST_F (CDataLaneTest, HairpinEndDraggedInTime)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    struct TCase
    {
        const char* what;
        int toX;
        bool files;
        int endBar, endClock;
    };
    // The end point starts at clock 960 (x 98); x 146 is clock 1440, x 242
    // clock 480 of the next measure, x 5 lies before the start's 64 slots.
    const TCase cases[] = {
        { "later in its measure", 146, true, 0, 1440 },
        { "into the next measure", 242, true, 1, 480 },
        { "before its start", 5, false, 0, 960 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        auto* hairpin = static_cast<CHairpin*> (trkBar.CreateItem (HAIRPIN_OBJ, 0));
        ASSERT_NE (hairpin, nullptr);
        hairpin->m_playType = CHairpin::PLAY_CONTROLLER;
        hairpin->m_controller = 7;
        hairpin->m_endSlot = static_cast<std::int16_t> (m_pScore->GetBar (0)->ClockToPos (960, false));
        for (int k = 0; k < CHairpin::NUM_VALUES; ++k)
            hairpin->m_values[k] = 64;
        const auto edit = [&] { Gesture ({ 98, 64 }, { { c.toX, 64 } }); };
        if (c.files)
        {
            TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, edit);
            EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Hairpin Value");
        }
        else
        {
            edit();
            EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
        }
        CHairpin* now = nullptr;
        for (CBarItem* i = nullptr; trkBar.GetNextItem (i, { -1, -1 });)
            if (i->GetType() == HAIRPIN_OBJ)
                now = static_cast<CHairpin*> (i);
        ASSERT_NE (now, nullptr);
        EXPECT_EQ (now->m_endBar, c.endBar);
        EXPECT_EQ (now->m_endSlot, m_pScore->GetBar (c.endBar)->ClockToPos (c.endClock, false));
        EXPECT_EQ (now->m_values[6], 64) << "a sideways drag keeps the value";
    }
}

// The arc ("Parabola", or any shape with Alt) from the press to the mouse:
// its values rise from the press's to the mouse's, below the straight line
// between them.
TEST_F (CDataLaneTest, ArcShapeRisesBelowTheLine)
{
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_gridValue = 3;   // 240 clocks a step: x 26, 50, 74, 98
    for (const bool alt : { false, true })
    {
        SCOPED_TRACE (alt ? "Alt" : "Parabola");
        Fresh ({});
        m_info.m_drawShape = alt ? 0 : 2;
        const auto mods = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] { Gesture ({ 20, 120 }, { { 70, 70 }, { 120, 20 } }, mods); });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert Data");
        const auto seen = Data();
        ASSERT_GE (seen.size(), 4u);
        for (size_t i = 0; i < seen.size(); ++i)
        {
            const int x = 2 + seen[i].clock / 10;
            EXPECT_LT (seen[i].value, 8 + (x - 20)) << "below the line at x " << x;
            if (i > 0)
            {
                EXPECT_GT (seen[i].value, seen[i - 1].value);
            }
        }
    }
}

// A hairpin's start point dragged into another measure: the hairpin moves
// there and its end stays; a start past its end is refused.
TEST_F (CDataLaneTest, HairpinStartDraggedIntoAnotherMeasure)
{
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    struct TCase
    {
        const char* what;
        int bar, span, endClock;   // the hairpin: its measure, span and end
        int toX;
        bool files;
        int nowBar, nowClock, nowSpan;
    };
    // x 2 is clock 0 of measure 0, x 194 clock 0 of measure 1; x 146 is
    // clock 1440 of measure 0, x 242 clock 480 of measure 1.
    const TCase cases[] = {
        { "into the previous measure", 1, 0, 960, 146, true, 0, 1440, 1 },
        { "into the measure of its end", 0, 1, 960, 242, true, 1, 480, 0 },
        { "past its end, in the end's measure", 0, 1, 480, 242, false, 0, 0, 1 },
        { "one measure long, into the next", 0, 0, 960, 242, false, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh ({});
        auto* hairpin = static_cast<CHairpin*> (m_pScore->GetTrkBar (0, c.bar)->CreateItem (HAIRPIN_OBJ, 0));
        ASSERT_NE (hairpin, nullptr);
        hairpin->m_playType = CHairpin::PLAY_CONTROLLER;
        hairpin->m_controller = 7;
        hairpin->m_endBar = static_cast<std::int16_t> (c.span);
        const int endSlot = m_pScore->GetBar (c.bar + c.span)->ClockToPos (c.endClock, false);
        hairpin->m_endSlot = static_cast<std::int16_t> (endSlot);
        for (int k = 0; k < CHairpin::NUM_VALUES; ++k)
            hairpin->m_values[k] = 64;
        m_pScore->GetBar (c.bar)->m_maxCrossBar = static_cast<std::int16_t> (c.span);
        const auto edit = [&] { Gesture ({ 2 + 192 * c.bar, 64 }, { { c.toX, 64 } }); };
        if (c.files)
        {
            TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, edit);
            EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Hairpin Value");
        }
        else
        {
            edit();
            EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
        }
        std::vector<CHairpin*> found;
        std::vector<int> bars;
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            for (CBarItem* i = nullptr; m_pScore->GetTrkBar (0, b)->GetNextItem (i, { -1, -1 });)
                if (i->GetType() == HAIRPIN_OBJ && ! i->IsDeleted())
                {
                    found.push_back (static_cast<CHairpin*> (i));
                    bars.push_back (b);
                }
        ASSERT_EQ (found.size(), 1u);
        EXPECT_EQ (bars[0], c.nowBar);
        EXPECT_EQ (found[0]->GetClock(), c.nowClock);
        EXPECT_EQ (found[0]->m_endBar, c.nowSpan);
        EXPECT_EQ (found[0]->m_endSlot, endSlot) << "the end stays";
        EXPECT_EQ (m_pScore->GetBar (c.nowBar)->m_maxCrossBar, c.nowSpan);
    }

    // The moved record is the selected one (undo and redo reselect nothing).
    Fresh ({});
    auto* hairpin = static_cast<CHairpin*> (m_pScore->GetTrkBar (0, 1)->CreateItem (HAIRPIN_OBJ, 0));
    hairpin->m_playType = CHairpin::PLAY_CONTROLLER;
    hairpin->m_controller = 7;
    hairpin->m_endSlot = static_cast<std::int16_t> (m_pScore->GetBar (1)->ClockToPos (960, false));
    for (int k = 0; k < CHairpin::NUM_VALUES; ++k)
        hairpin->m_values[k] = 64;
    Gesture ({ 194, 64 }, { { 146, 64 } });
    const auto moved = m_pScore->GetTrkBar (0, 0)->GetItems()->GetLiveRecords();
    ASSERT_EQ (moved.size(), 1u);
    EXPECT_TRUE (moved[0]->IsSelected());
    EXPECT_TRUE (m_pScore->GetTrkBar (0, 1)->GetItems()->GetLiveRecords().empty());
}

// A double click on a tempo mark opens the tempo dialog with the mark
// deselected and current, the edit rectangle a strip of the lane at the
// press while it runs; a single click opens nothing. A data item's double
// click deselects it and makes it current without filing anything.
TEST_F (CDataLaneTest, DoubleClickOpensTheItemsEditor)
{
    struct TSeen
    {
        int command;
        CTempo* tempo;
        std::array<int, 4> rect;
    };
    static std::vector<TSeen> seen;
    gItemLinks.doCommand = [] (int command) {
        const auto& r = gScore->GetContext().m_editRect;
        seen.push_back ({ command, gTempoInEdit, { r[0], r[1], r[2], r[3] } });
    };
    m_info.m_dataType = CGraphicInfo::DATA_TEMPO;
    m_info.m_tempoMin = 0;
    m_info.m_tempoMax = 256;
    for (const int clicks : { 1, 2 })
    {
        SCOPED_TRACE (clicks);
        seen.clear();
        Fresh ({});
        CTempo mark {};
        mark.InitTempo (12800, 2, false);
        mark.m_clock = 480;
        m_pScore->GetBar (0)->AddBarItem (mark);
        m_pScore->RecalcTiming();
        CBarItem* placed = nullptr;
        for (CBarItem* item : m_pScore->GetBar (0)->GetItems()->GetLiveRecords())
            if (item->GetType() == TEMPO_OBJ && item->GetClock() == 480)
                placed = item;
        ASSERT_NE (placed, nullptr);
        const juce::Point<int> at (50, DATALANE_T_BOTTOM / 2);
        Lane().mouseDown (MouseEvents::At (Lane(), at, {}, clicks));
        Lane().mouseUp (MouseEvents::At (Lane(), at, {}, clicks));
        EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
        if (clicks == 1)
        {
            EXPECT_TRUE (seen.empty());
            EXPECT_TRUE (placed->IsSelected());
            continue;
        }
        ASSERT_EQ (seen.size(), 1u);
        EXPECT_EQ (seen[0].command, CTempo::TEMPO_COMMAND);
        EXPECT_EQ (seen[0].tempo, placed);
        const juce::Point<int> screen = Lane().getScreenPosition();
        EXPECT_EQ (seen[0].rect, (std::array<int, 4> { screen.x + 50 - 10010, screen.y, 20020, 10 }));
        const auto& after = m_pScore->GetContext().m_editRect;
        EXPECT_EQ ((std::array<int, 4> { after[0], after[1], after[2], after[3] }), (std::array<int, 4> { 0, screen.y, 0, 10 }));
        EXPECT_EQ (m_pScore->GetContext().m_pItem, placed);
        EXPECT_FALSE (placed->IsSelected());
    }

    seen.clear();
    m_info.m_dataType = CGraphicInfo::DATA_CONTROLLER;
    m_info.m_controller = 7;
    Fresh ({});
    CData& data = AddData (0, 480, CONTROLLER_OBJ, 7, 64);
    const auto before = TaskFixture::CaptureUnselected (*m_pScore);
    const juce::Point<int> at (50, DATALANE_T_BOTTOM - 64);
    Lane().mouseDown (MouseEvents::At (Lane(), at, {}, 2));
    Lane().mouseUp (MouseEvents::At (Lane(), at, {}, 2));
    gItemLinks.doCommand = nullptr;
    EXPECT_TRUE (seen.empty());
    EXPECT_EQ (m_pScore->GetContext().m_pItem, &data);
    EXPECT_FALSE (data.IsSelected());
    EXPECT_EQ (TaskFixture::CaptureUnselected (*m_pScore), before);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
}
