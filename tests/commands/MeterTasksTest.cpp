// The time-signature dialog's checks and presets, and "Set Time Signature"
// and "Edit Hollywood Lines" run through the command router with the
// dialogs answered by the tests, checked through undo and redo.

#include "app/CommandIds.h"
#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/MeterDialogLinks.h"
#include "commands/MeterFields.h"
#include "commands/OpenScores.h"
#include "commands/TMeterDisplay.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "model/score/TScoreContext.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    constexpr int EDIT_HOLLYWOOD_LINES = 0x3408;

    // The task measures the meter by drawing it, so the music font is loaded.
    class MeterTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            CAlert::StartRecording();
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
    };

    // What the test's time-signature dialog does before it answers.
    std::function<bool (std::int32_t* range, const TMeter& previous, TMeterDisplay& display)> gMeterAnswer;
    bool AnswerMeterDialog (CScore&, std::uint8_t&, std::int32_t* range, const TMeter& previous, TMeterDisplay& display)
    {
        return gMeterAnswer (range, previous, display);
    }

    std::function<int (TMeterDisplay& display)> gHollywoodAnswer;
    int AnswerHollywoodDialog (CScore&, TMeterDisplay& display)
    {
        return gHollywoodAnswer (display);
    }

    // The fields of a meter as the dialog shows them.
    TMeterFields FieldsOf (int top, int bottom, int pulses)
    {
        TMeterFields fields;
        fields.top = top;
        fields.bottom = bottom;
        fields.pulses = pulses;
        return fields;
    }

    // Sets a measure to a preset's meter, shown or not.
    void SetBarMeter (CScore& score, int bar, int kind, bool shown)
    {
        TMeter& meter = score.GetBar (bar)->m_meter;
        meter.Init (kind, false);
        meter.SetShowMain (shown);
        score.GetBar (bar)->Recalc();
    }

    // The measures recomputed and the score laid out again after meters
    // were set by hand, as after an edit.
    void LayOutAgain (CScore& score)
    {
        score.RecalcBars();
        score.UpdateLayout();
        score.RelinkAll (false);
    }

    // Runs a command on the current score as the menus do.
    void RunMeterCommand (int id)
    {
        DoCommand (gOpenScores, id, -1);
    }
}

// The checks of Done, each refusing what the bar lengths or beat grouping
// cannot hold; a refused meter leaves gEditMeter alone.
TEST_F (MeterTasksTest, DoneChecksTheNumbers)
{
    struct TCase { TMeterFields fields; EMeterCheck expected; const char* what; };
    std::vector<TCase> cases;
    for (const int bottom : { 1, 2, 4, 8, 16, 32, 64 })
        cases.push_back ({ FieldsOf (4, bottom, 4), EMeterCheck::ok, "note-value bottom" });
    for (const int bottom : { 0, 3, 6, 128 })
        cases.push_back ({ FieldsOf (4, bottom, 4), EMeterCheck::bottom, "other bottom" });
    TMeterFields range = FieldsOf (4, 4, 4);
    range.firstBar = 5;
    range.lastBar = 4;
    cases.push_back ({ range, EMeterCheck::range, "through below Measure" });
    TMeterFields compositeOne = FieldsOf (5, 8, 5);
    compositeOne.compTop[0] = 3;
    compositeOne.compBot[0] = 1;
    cases.push_back ({ compositeOne, EMeterCheck::compositeBottom, "composite bottom 1" });
    TMeterFields compositeTop = FieldsOf (5, 8, 5);
    compositeTop.compTop[0] = 99;
    compositeTop.compBot[0] = 8;
    compositeTop.compTop[1] = 0;
    cases.push_back ({ compositeTop, EMeterCheck::ok, "composite top 99" });
    cases.push_back ({ FieldsOf (4, 4, 3), EMeterCheck::pulses, "pulses not dividing" });
    cases.push_back ({ FieldsOf (4, 4, 8), EMeterCheck::pulses, "pulses above the top" });
    cases.push_back ({ FieldsOf (6, 8, 2), EMeterCheck::ok, "two pulses of 6/8" });
    cases.push_back ({ FieldsOf (99, 1, 99), EMeterCheck::barTooLong, "99/1" });
    cases.push_back ({ FieldsOf (99, 2, 99), EMeterCheck::barTooLong, "99/2" });
    cases.push_back ({ FieldsOf (17, 1, 17), EMeterCheck::ok, "17/1 fits" });
    TMeterFields compositeLong = FieldsOf (4, 4, 4);
    compositeLong.compTop[0] = 99;
    compositeLong.compBot[0] = 2;
    cases.push_back ({ compositeLong, EMeterCheck::barTooLong, "composite 99/2" });

    for (const TCase& c : cases)
    {
        gEditMeter = TMeter {};
        EXPECT_EQ (ReadMeterFields (c.fields), c.expected) << c.what << " " << c.fields.top << "/" << c.fields.bottom;
        if (c.expected == EMeterCheck::ok)
        {
            EXPECT_EQ (gEditMeter.m_topNum, c.fields.top) << c.what;
            EXPECT_EQ (gEditMeter.m_botNum, c.fields.bottom) << c.what;
        }
        else
            EXPECT_EQ (gEditMeter.m_topNum, 0) << c.what;
    }
}

// The presets' pulses, the strip's stepping with wrap, the digits, and
// "Show" unticked when the preset repeats the meter in effect.
TEST_F (MeterTasksTest, PresetsPulsesAndStepping)
{
    const int pulses[NUM_METER_PRESETS] = { 4, 2, 2, 3, 4, 5, 6, 1, 2, 3, 4 };
    for (int preset = 0; preset < NUM_METER_PRESETS; ++preset)
    {
        EXPECT_TRUE (ApplyMeterPreset (preset, TMeter {})) << preset;
        EXPECT_EQ (gEditMeter.m_numPulses, pulses[preset]) << preset;
        EXPECT_EQ (PresetOfMeter (gEditMeter), preset);
    }
    TMeter fourFour {};
    fourFour.Init (TMeter::KIND_4_4, false);
    EXPECT_FALSE (ApplyMeterPreset (4, fourFour));
    EXPECT_FALSE (gEditMeter.IsShowMain());
    EXPECT_TRUE (ApplyMeterPreset (3, fourFour));

    struct TStep { int from; bool forward; int to; };
    const TStep steps[] = { { 10, true, 0 }, { -1, true, 0 }, { 0, false, 10 }, { 4, true, 5 }, { 4, false, 3 } };
    for (const TStep& s : steps)
        EXPECT_EQ (StepMeterPreset (s.from, s.forward), s.to) << s.from;

    EXPECT_EQ (FormatMeterDigits (12, false), juce::String::charToString (0xE081) + juce::String::charToString (0xE082));
    EXPECT_EQ (FormatMeterDigits (12, true), "12");
}

// A single measure set to the meter the next one already has: the next
// one stops showing its time signature; undo and redo are exact.
TEST_F (MeterTasksTest, NextMeasureWithTheNewMeterStopsShowingIt)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    SetBarMeter (score, 1, TMeter::KIND_3_4, true);
    SetBarMeter (score, 2, TMeter::KIND_3_4, true);
    LayOutAgain (score);
    score.SetCurPosition (0, 0, 1, -1);
    gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
    int offeredFirst = 0;
    int offeredLast = 0;
    gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay&) {
        offeredFirst = range[4];
        offeredLast = range[11];
        range[11] = range[4];           // the one measure
        ApplyMeterPreset (TMeter::KIND_2_4, TMeter {});
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
    EXPECT_EQ (offeredFirst, 2);
    EXPECT_EQ (offeredLast, 3);     // measure 4 has another meter
    EXPECT_EQ (score.GetBar (1)->m_meter.m_topNum, 2);
    EXPECT_EQ (score.GetLastTask()->GetName(), "Set Time Signature");

    // Now measure 2 (index 1) set to the 3/4 that measure 3 has.
    gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay&) {
        range[11] = range[4];
        ApplyMeterPreset (TMeter::KIND_3_4, TMeter {});
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
    EXPECT_EQ (score.GetBar (1)->m_meter.m_topNum, 3);
    EXPECT_FALSE (score.GetBar (2)->m_meter.IsShowMain());
    EXPECT_FALSE ((score.GetBar (2)->m_flags & CBar::ALWAYS_SHOW_METER) != 0);
}

// 4/4 chosen in measure 5 after a 4/4 measure 4: the dialog is handed
// measure 4's meter, and "Show" is unticked; in measure 1 nothing comes
// before, so it stays.
TEST_F (MeterTasksTest, RepeatedMeterIsNotShown)
{
    struct TCase { int bar; bool shown; };
    for (const TCase c : { TCase { 4, false }, TCase { 0, true } })
    {
        CScore score;
        TaskFixture::Build (score, 1, 8, {});
        score.SetCurPosition (0, 0, c.bar, -1);
        gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
        gMeterAnswer = [] (std::int32_t* range, const TMeter& previous, TMeterDisplay&) {
            range[11] = range[4];
            ApplyMeterPreset (TMeter::KIND_4_4, previous);
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
        EXPECT_EQ (score.GetBar (c.bar)->m_meter.IsShowMain(), c.shown) << c.bar;
    }
}

// A range of measures: the first shows the meter, and the measure after
// the range, which already has it, stops showing it.
TEST_F (MeterTasksTest, RangeTakesTheMeter)
{
    CScore score;
    TaskFixture::Build (score, 2, 5, {});
    SetBarMeter (score, 3, TMeter::KIND_6_8, true);
    SetBarMeter (score, 4, TMeter::KIND_6_8, false);
    LayOutAgain (score);
    score.SetCurPosition (0, 0, 0, -1);
    gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
    gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay&) {
        range[4] = 2;
        range[11] = 3;
        ApplyMeterPreset (TMeter::KIND_6_8, TMeter {});
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
    for (int b = 1; b <= 2; ++b)
        EXPECT_EQ (score.GetBar (b)->m_meter.m_barClocks, 1440) << b;
    EXPECT_TRUE ((score.GetBar (1)->m_flags & CBar::ALWAYS_SHOW_METER) != 0);
    EXPECT_FALSE ((score.GetBar (2)->m_flags & CBar::ALWAYS_SHOW_METER) != 0);
    EXPECT_FALSE (score.GetBar (3)->m_meter.IsShowMain());
    EXPECT_EQ (score.GetBar (0)->m_meter.m_barClocks, 1920);
}

// Only a change of numbers, pulses or pickup rebuilds the beat charts: a
// new colour leaves the measure's chart width as it stood.
TEST_F (MeterTasksTest, ColourAloneRebuildsNoBeatChart)
{
    struct TCase { bool newTop; bool rebuilt; };
    const TCase cases[] = { { false, false }, { true, true } };
    for (const TCase& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
        score.SetCurPosition (0, 0, 0, -1);
        score.GetBar (0)->m_bcWidth = 777;
        gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
        gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay&) {
            range[11] = range[4];
            TMeterFields fields = RefreshMeterFields (TMeterFields {});
            fields.colorIndex = 5;
            if (c.newTop)
            {
                fields.top = 3;
                fields.pulses = 3;
            }
            return ReadMeterFields (fields) == EMeterCheck::ok;
        };
        RunMeterCommand (CMD_TIME_SIGNATURE);
        EXPECT_EQ (score.GetBar (0)->m_meter.m_color, 6);
        EXPECT_EQ (score.GetBar (0)->m_bcWidth != 777, c.rebuilt) << c.newTop;
    }
}

// The dialog's alternate meter font and Hollywood lines reach the score,
// and undo gives back the ones from before; a cancelled dialog files nothing.
TEST_F (MeterTasksTest, UndoRestoresTheFontAndHollywoodLines)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    score.SetCurPosition (0, 0, 0, -1);
    const TFontInfo oldFont = score.m_fontSets[score.m_fontType].m_fonts[TFontSet::ALT_METER];
    score.m_hollywood.lineWidth = 12;
    score.m_hollywood.centerHPos = 7;
    gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
    gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay& display) {
        range[11] = range[4];
        display.m_altMeterFont.m_size = 33;
        display.m_hollywood[0] = 40;
        display.m_hollywood[5] = 55;
        gEditMeter.SetAlternateFont (true);
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
    EXPECT_EQ (score.m_fontSets[score.m_fontType].m_fonts[TFontSet::ALT_METER].m_size, 33);
    EXPECT_EQ (score.m_hollywood.lineWidth, 40);
    EXPECT_EQ (score.m_hollywood.centerHPos, 55);
    ASSERT_TRUE (score.Undo());
    EXPECT_EQ (score.m_fontSets[score.m_fontType].m_fonts[TFontSet::ALT_METER].m_size, oldFont.m_size);
    EXPECT_EQ (score.m_hollywood.lineWidth, 12);
    EXPECT_EQ (score.m_hollywood.centerHPos, 7);

    const int tasks = score.GetNumUndoTasks();
    gMeterAnswer = [] (std::int32_t*, const TMeter&, TMeterDisplay&) { return false; };
    RunMeterCommand (CMD_TIME_SIGNATURE);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
}

// The meter is measured at 100 % whatever the view's zoom, which comes back
// afterwards. A range moved away from the current measure in the dialog
// leaves that measure's meter, width included, as it was; undo is exact.
TEST_F (MeterTasksTest, MeasuringKeepsTheZoomAndTheMeasuresOutsideTheRange)
{
    struct TCase { bool linear; int zoom; bool rangeHere; };
    const TCase cases[] = { { false, 150, true }, { true, 60, true }, { false, 75, false } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "linear " << c.linear << " zoom " << c.zoom << " here " << c.rangeHere);
        CScore score;
        TaskFixture::Build (score, 1, 4, {});
        score.SetCurPosition (0, 0, 0, -1);
        score.m_zoom = static_cast<std::int16_t> (c.linear ? 100 : c.zoom);
        score.m_linearZoom = static_cast<std::int16_t> (c.linear ? c.zoom : 100);
        const int pageZoom = score.m_zoom, linearZoom = score.m_linearZoom;
        if (c.linear)
            score.SetLinearView (true, false);
        LayOutAgain (score);
        const TMeter before = score.GetBar (0)->m_meter;
        gMeterDialogLinks.runMeterDialog = AnswerMeterDialog;
        gMeterAnswer = [&] (std::int32_t* range, const TMeter&, TMeterDisplay&) {
            if (! c.rangeHere)
                range[4] = 3;
            range[11] = range[4];
            gEditMeter.Init (TMeter::KIND_12_8, false);
            return true;
        };
        // Leaving the linear view for the edit lays the page systems out
        // afresh, so there the state before is not the one undo returns to.
        if (c.linear)
            RunMeterCommand (CMD_TIME_SIGNATURE);
        else
            TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (CMD_TIME_SIGNATURE); });
        EXPECT_EQ (score.IsLinearView(), c.linear);
        EXPECT_EQ (score.m_zoom, pageZoom) << c.zoom;
        EXPECT_EQ (score.m_linearZoom, linearZoom) << c.zoom;
        const int changed = c.rangeHere ? 0 : 2;
        EXPECT_EQ (score.GetBar (changed)->m_meter.m_topNum, 12);
        EXPECT_GT (score.GetBar (changed)->m_meter.m_unitSpace, 0);
        if (! c.rangeHere)
        {
            EXPECT_EQ (score.GetBar (0)->m_meter.m_topNum, before.m_topNum);
            EXPECT_EQ (score.GetBar (0)->m_meter.m_unitSpace, before.m_unitSpace);
        }
    }
}

// Unticking "Show" for one track takes the Hollywood meter off that track
// only; the measure takes the values and undo gives both back; a cancelled
// dialog changes nothing and files nothing.
TEST_F (MeterTasksTest, HollywoodLinesPerTrackAndMeasure)
{
    CScore score;
    TaskFixture::Build (score, 3, 2, {});
    for (int t = 0; t < 3; ++t)
        score.GetTrack (t)->m_staffFlags |= TMeterDisplay::DRAW_METERS;
    score.GetBar (1)->m_meter.SetHollywood (true);
    score.SetCurPosition (0, 0, 1, -1);
    gMeterDialogLinks.runHollywoodDialog = AnswerHollywoodDialog;

    const int widthBefore = score.GetBar (1)->m_hollywoodWidth;
    gHollywoodAnswer = [] (TMeterDisplay&) { return 0; };
    const TaskFixture::TState before = TaskFixture::Capture (score);
    const int tasks = score.GetNumUndoTasks();
    RunMeterCommand (EDIT_HOLLYWOOD_LINES);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
    EXPECT_TRUE (TaskFixture::Capture (score) == before);

    gHollywoodAnswer = [] (TMeterDisplay& display) {
        display.m_trackShow[1] = 0;
        display.m_hollywood[0] = 21;
        display.m_hollywood[3] = 8;
        return 1;
    };
    TaskFixture::ExpectUndoRedoExact (score, [] { RunMeterCommand (EDIT_HOLLYWOOD_LINES); });
    EXPECT_NE (score.GetTrack (0)->m_staffFlags & TMeterDisplay::DRAW_METERS, 0);
    EXPECT_EQ (score.GetTrack (1)->m_staffFlags & TMeterDisplay::DRAW_METERS, 0);
    EXPECT_NE (score.GetTrack (2)->m_staffFlags & TMeterDisplay::DRAW_METERS, 0);
    EXPECT_EQ (score.GetBar (1)->m_hollywoodWidth, 21);
    EXPECT_EQ (score.GetBar (1)->m_topGapOffset, 8);
    EXPECT_TRUE (score.GetBar (1)->m_meter.IsHollywood());
    EXPECT_EQ (score.GetLastTask()->GetName(), "Edit Hollywood Lines");
    ASSERT_TRUE (score.Undo());
    EXPECT_NE (score.GetTrack (1)->m_staffFlags & TMeterDisplay::DRAW_METERS, 0);
    EXPECT_EQ (score.GetBar (1)->m_hollywoodWidth, widthBefore);
}
