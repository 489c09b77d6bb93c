// What a measure answers under a point, what a double click on its elements
// does, and how dragging its width or the loop markers changes the score.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "model/score/CBeatChart.h"
#include "model/items/CTrkBar.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/RecordingRoutes.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // One track, eight measures on two systems of four, one page; laid out.
    class BarHitTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            InstallRecordingRoutes();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 1, 8, 4, 2);
            // Track names are measured at a real size.
            m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
            m_score.RelinkAll (false);
            for (int i = 0; i < m_score.GetNumLines(); ++i)
                m_score.GetLine (i)->UpdateLayout();
            m_score.GetPage (0)->Relayout();
            m_score.FillChainView (m_score.GetPage (0));
        }
        void TearDown() override { ResetProgramGlobals(); }

        CBar& Bar (int i) { return *m_score.GetBar (i); }
        static juce::Point<int> Centre (float x, float y, float w, float h)
        {
            return { static_cast<int> (x + w / 2.0f), static_cast<int> (y + h / 2.0f) };
        }
        // The centre of a loop marker of a measure, shifted right by dx.
        juce::Point<int> MarkerCentre (CBar& bar, float dx)
        {
            juce::Rectangle<int> bounds;
            bar.GetBounds (bounds);
            const float g = bar.Scale (6.0f);
            return Centre (static_cast<float> (bounds.getX()) - 0.5f + dx, static_cast<float> (bounds.getY()) - 0.5f - 3.0f * g, g, 2.0f * g);
        }
        // Sets both widths of the measures of the first system.
        void SetWidths (std::vector<int> widths)
        {
            for (int i = 0; i < static_cast<int> (widths.size()); ++i)
            {
                Bar (i).m_bcWidth = static_cast<std::int16_t> (widths[static_cast<std::size_t> (i)]);
                Bar (i).m_userWidth = static_cast<std::int16_t> (widths[static_cast<std::size_t> (i)]);
            }
        }
        std::vector<int> UserWidths()
        {
            std::vector<int> out;
            for (int i = 0; i < 4; ++i)
                out.push_back (Bar (i).m_userWidth);
            return out;
        }

        CRecordingArtist m_artist;
        CScore m_score;
    };
}

// A hidden measure without a line break hits nothing, not even its handle,
// but becomes current; with a line break its handle is hit as kind 6.
TEST_F (BarHitTest, HiddenMeasure)
{
    CBar& bar = Bar (2);
    bar.m_flags |= CBar::HIDDEN;
    const CRect handle = bar.GetHandleRect();
    ASSERT_GT (handle.m_width, 0);
    const juce::Point<int> p { handle.m_x + handle.m_width / 2, handle.m_y + handle.m_height / 2 };
    gCurBar = nullptr;
    EXPECT_FALSE (bar.HitTest (p, 0));
    EXPECT_EQ (gCurBar, &bar);
    EXPECT_EQ (gHitBar, &bar);

    bar.m_lineBreak = 1;
    ASSERT_TRUE (bar.HitTest (p, 0));
    EXPECT_EQ (gHitIndex, 6);
    EXPECT_EQ (gHitItem, &bar);
}

// A loop from measure 3 clock 0 to measure 6 clock 0: the start marker on
// measure 3, the end marker at the right edge of measure 5; none while the
// loop is off, and a loop starting later in measure 3 shows no marker there.
TEST_F (BarHitTest, LoopMarkers)
{
    m_score.m_loop = { 3, 0, 6, 0 };
    const juce::Point<int> start = MarkerCentre (Bar (3), 0.0f);
    EXPECT_FALSE (Bar (3).HitTest (start, 0) && gHitIndex == 7);

    gLoopOn = true;
    ASSERT_TRUE (Bar (3).HitTest (start, 0));
    EXPECT_EQ (gHitIndex, 7);
    EXPECT_EQ (gHitPart, 0);

    juce::Rectangle<int> bounds;
    Bar (5).GetBounds (bounds);
    const float shift = static_cast<float> (bounds.getWidth() + 1) - Bar (5).Scale (6.0f);
    ASSERT_TRUE (Bar (5).HitTest (MarkerCentre (Bar (5), shift), 0));
    EXPECT_EQ (gHitIndex, 7);
    EXPECT_EQ (gHitPart, 1);
    EXPECT_FALSE (Bar (4).HitTest (MarkerCentre (Bar (4), 0.0f), 0) && gHitIndex == 7);

    m_score.m_loop = { 3, 240, 6, 0 };
    EXPECT_FALSE (Bar (3).HitTest (start, 0) && gHitIndex == 7);
}

// The top of the right barline is hit within the tolerance on a shown staff.
TEST_F (BarHitTest, BarlineTop)
{
    CBar& bar = Bar (1);
    const CStaff& staff = *bar.GetLine()->GetStaff (0);
    const int top = staff.GetTopLineY (0);
    ASSERT_TRUE (bar.HitTest ({ bar.GetRight() - 1, top + 1 }, 0));
    EXPECT_EQ (gHitIndex, 0);
    EXPECT_EQ (gHitPart, 0);
    EXPECT_EQ (gFoundTrkBar, m_score.GetTrkBar (0, 1));
    EXPECT_FALSE (bar.HitTest ({ bar.GetRight() - 30, top - 30 }, 0));
}

// A double click on a start-repeat barline posts the repeat edit command
// with parameter -1 through the router; on a barline top nothing is sent.
TEST_F (BarHitTest, StartRepeatEditAction)
{
    CBar& bar = Bar (1);
    bar.SetLeftType (2);
    const CStaff& staff = *bar.GetLine()->GetStaff (0);
    const juce::Point<int> p { bar.GetLeft(), (staff.GetTopLineY (0) + staff.GetBottomLineY (0)) / 2 };
    ASSERT_TRUE (bar.HitTest (p, 0));
    EXPECT_EQ (gHitIndex, 8);
    gRoutedCalls.clear();
    bar.EditAction();
    EXPECT_EQ (gRoutedCalls, juce::StringArray ("DoCommand 330d -1"));

    gRoutedCalls.clear();
    ASSERT_TRUE (bar.HitTest ({ bar.GetRight(), staff.GetTopLineY (0) }, 0));
    bar.EditAction();
    EXPECT_TRUE (gRoutedCalls.isEmpty());
}

// A film hit point is hit by the bounds its item gives at the slot of its
// time in the measure (kind 9, part its index, the bounds in gHitRect);
// one whose time lies in another measure is not; a double click on it
// asks to edit that hit point.
TEST_F (BarHitTest, HitPointsThroughTheLink)
{
    m_score.RecalcBars();
    // 4/4 at 120 beats per minute: a measure lasts 2 seconds.
    gTimeLineLinks.getHitPointTimes = [] (const CScore&) { return std::vector<int> { 0, 3000 }; };
    gTimeLineLinks.getHitPointBounds = [] (const CScore&, int index, int, int slot) {
        return juce::Rectangle<int> (slot, 40 + 100 * index, 10, 10);
    };
    std::vector<int> edited;
    gBarEditLinks.editHitPoint = [&edited] (int index) { edited.push_back (index); };
    CBar& bar = Bar (1);
    const int slot = bar.ClockToPos (480, false);
    ASSERT_TRUE (bar.HitTest ({ slot + 5, 145 }, 0));
    EXPECT_EQ (gHitIndex, 9);
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (gHitRect.m_x, slot);
    EXPECT_EQ (gHitRect.m_y, 140);
    EXPECT_EQ (gHitRect.m_width, 10);
    bar.EditAction();
    EXPECT_EQ (edited, std::vector<int> { 1 });

    const int firstSlot = Bar (0).ClockToPos (0, false);
    EXPECT_FALSE (bar.HitTest ({ firstSlot + 5, 45 }, 0));
    ASSERT_TRUE (Bar (0).HitTest ({ firstSlot + 5, 45 }, 0));
    EXPECT_EQ (gHitPart, 0);
}

// Each element kind asks for its drag task; other kinds make none.
TEST_F (BarHitTest, DragTaskKinds)
{
    std::vector<TBarDragKind> asked;
    gBarEditLinks.createDragTask = [&asked] (CBar&, TBarDragKind kind) -> CDragTask* {
        asked.push_back (kind);
        return nullptr;
    };
    for (int kind = -1; kind <= 10; ++kind)
        Bar (0).CreateDragTask (kind);
    const std::vector<TBarDragKind> expected { TBarDragKind::plain, TBarDragKind::beatChart, TBarDragKind::plain,
                                               TBarDragKind::plain, TBarDragKind::ending, TBarDragKind::loop };
    EXPECT_EQ (asked, expected);
}

// Width drags of the second of four measures: refused below 100, shared by
// the following measures, taken from the next one alone with Ctrl held
// (refused when it would fall below 100).
TEST_F (BarHitTest, WidthDrag)
{
    struct Case
    {
        std::vector<int> widths;
        int movement;
        bool ctrl;
        std::vector<int> after;
    };
    const Case cases[] = {
        { { 300, 150, 300, 300 }, -60, false, { 300, 150, 300, 300 } },
        { { 300, 150, 300, 300 }, -40, false, { 300, 110, 320, 320 } },
        { { 300, 300, 300, 300 }, 90, false, { 300, 390, 255, 255 } },
        { { 300, 300, 300, 140 }, 90, false, { 300, 390, 255, 140 } },
        { { 300, 300, 300, 300 }, 90, true, { 300, 390, 210, 300 } },
        { { 300, 300, 150, 300 }, 90, true, { 300, 300, 150, 300 } },
    };
    for (const Case& c : cases)
    {
        SetWidths (c.widths);
        gCtrlHeld = c.ctrl;
        int start = 0;
        EXPECT_EQ (Bar (1).BeginDrag (start), c.widths[1]);
        Bar (1).DragTo (0, c.movement);
        EXPECT_EQ (UserWidths(), c.after) << c.movement << (c.ctrl ? " ctrl" : "");
        EXPECT_EQ (Bar (1).m_bcWidth, c.after[1]);
    }
}

// The last measure of a system, or one whose following measures are all
// hidden, takes its room from the system's right-edge gap (not below 0).
TEST_F (BarHitTest, WidthDragEatsRightEdgeGap)
{
    CLine& line = *Bar (0).GetLine();
    line.m_rightEdgeGap = 50;
    SetWidths ({ 300, 300, 300, 300 });
    Bar (3).DragTo (0, 30);
    EXPECT_EQ (line.m_rightEdgeGap, 20);
    EXPECT_EQ (Bar (3).m_userWidth, 330);
    Bar (3).DragTo (0, 30);
    EXPECT_EQ (line.m_rightEdgeGap, 0);

    line.m_rightEdgeGap = 40;
    Bar (3).m_flags |= CBar::HIDDEN;
    Bar (2).DragTo (0, 10);
    EXPECT_EQ (line.m_rightEdgeGap, 30);
    EXPECT_EQ (Bar (2).m_userWidth, 310);
}

// The end marker dragged over the system's measures moves the loop's end;
// dragged before the start it becomes the start marker; the drop clears
// the offsets.
TEST_F (BarHitTest, LoopMarkerDrag)
{
    m_score.m_loop = { 4, 0, 6, 120 };
    gHitIndex = 7;
    gHitPart = 1;
    int start = 5;
    EXPECT_EQ (Bar (5).BeginDrag (start), 0);
    Bar (5).DragTo (Bar (6).GetLeft() + 3, 10);
    EXPECT_EQ (m_score.m_loop.m_endBar, 7);
    EXPECT_EQ (m_score.m_loop.m_endClock, 120);
    EXPECT_EQ (gLoopEndOffset, Bar (6).GetLeft() + 3 - Bar (6).GetRight());

    Bar (5).DragTo (Bar (4).GetLeft() - 20, -100);
    EXPECT_EQ (gHitPart, 0);
    EXPECT_EQ (gLoopEndOffset, 0);
    Bar (5).DragTo (Bar (5).GetLeft() + 2, 10);
    EXPECT_EQ (m_score.m_loop.m_startBar, 5);
    EXPECT_EQ (gLoopStartOffset, 2);
    Bar (5).Drop (true);
    EXPECT_EQ (gLoopStartOffset, 0);
}

// A part alteration gives bcWidth and userWidth its first two values.
TEST_F (BarHitTest, AlteredOffsets)
{
    std::vector<std::uint8_t> bytes (64, 0);
    auto& record = *reinterpret_cast<CScoreItem*> (bytes.data());
    record.m_length = 64;
    record.m_type = ITEMALTERED_OBJ;
    record.SetRecordInt16 (ItemAlteredField::VALUES, 444);
    record.SetRecordInt16 (ItemAlteredField::VALUES + 2, 555);
    Bar (0).ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (record));
    EXPECT_EQ (Bar (0).m_bcWidth, 444);
    EXPECT_EQ (Bar (0).m_userWidth, 555);
}

// An item of a track under the point is found with its track-bar and
// measure; a hidden one only while invisibles are shown; one spanning no
// measures only for a context on its page and its system or the next;
// nothing elsewhere.
TEST_F (BarHitTest, HitItem)
{
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 2);
    RawItems::Fill (*trkBar.GetItems(), { RawItems::Clef (0, 500, 0, 0) });
    CBar& bar = Bar (2);
    bar.LinkChain();
    bar.Draw();
    CBarItem& clef = *RawItems::Records (*trkBar.GetItems())[0];
    juce::Rectangle<int> bounds;
    clef.GetBounds (bounds);
    ASSERT_FALSE (bounds.isEmpty());

    TScoreContext context;
    context.Reset();
    EXPECT_EQ (bar.HitItem (bounds.getCentre(), context), &clef);
    EXPECT_EQ (gHitItem, &clef);
    EXPECT_EQ (gFoundTrkBar, &trkBar);
    EXPECT_EQ (gHitBar, &bar);
    EXPECT_EQ (context.m_track, 0);
    EXPECT_EQ (context.m_measure, 2);

    EXPECT_EQ (bar.HitItem (bounds.getCentre() + juce::Point<int> (0, 400), context), nullptr);
    EXPECT_EQ (gHitIndex, -1);

    clef.m_flags |= BAR_ITEM_HIDDEN;
    EXPECT_EQ (bar.HitItem (bounds.getCentre(), context), nullptr);
    m_score.m_settings.showInvisibles = true;
    EXPECT_EQ (bar.HitItem (bounds.getCentre(), context), &clef);

    // An item spanning no measures is asked only from the context's page
    // and from its system or a system next to it; from a later page (there
    // at a later measure) it does not reach.
    const struct { int page, system, measure; bool hit; } places[] = {
        { 0, 1, 5, true }, { 0, 2, 9, false }, { 1, 0, 6, false },
    };
    for (const auto& p : places)
    {
        TScoreContext elsewhere;
        elsewhere.Reset();
        elsewhere.m_page = p.page;
        elsewhere.m_system = p.system;
        elsewhere.m_measure = p.measure;
        EXPECT_EQ (bar.HitItem (bounds.getCentre(), elsewhere) == &clef, p.hit) << p.page << " " << p.system;
    }
}

// Of the system above the context's, only the notes and rests of its last
// shown staff are asked (they border the context's system); of the
// context's own system, those of every staff.
TEST_F (BarHitTest, RestsOfTheSystemAbove)
{
    CScore score;
    ScoreFixture::Build (score, 2, 8, 4, 2);
    score.m_fontSets[score.m_fontType].m_fonts[1].m_size = 12;
    score.RelinkAll (false);
    for (int i = 0; i < score.GetNumLines(); ++i)
        score.GetLine (i)->UpdateLayout();
    score.GetPage (0)->Relayout();
    score.FillChainView (score.GetPage (0));
    CBar& bar = *score.GetBar (1);
    std::vector<juce::Point<int>> centres;
    for (int t = 0; t < 2; ++t)
    {
        RawItems::Fill (*score.GetTrkBar (t, 1)->GetItems(), { RawItems::Rest (0, 500, QUARTER_NOTE_INDEX) });
        score.GetTrkBar (t, 1)->LinkChain();
        juce::Rectangle<int> bounds;
        RawItems::Records (*score.GetTrkBar (t, 1)->GetItems())[0]->GetBounds (bounds);
        ASSERT_FALSE (bounds.isEmpty()) << t;
        centres.push_back (bounds.getCentre());
    }
    for (const int system : { 0, 1 })
        for (int t = 0; t < 2; ++t)
        {
            TScoreContext context;
            context.Reset();
            context.m_system = system;
            context.m_measure = 1;
            const bool asked = system == 0 || t == 1;
            EXPECT_EQ (bar.HitItem (centres[static_cast<std::size_t> (t)], context) != nullptr, asked) << system << " " << t;
        }
}

// With the beat chart shown, a square above the bar-level staff per slot
// (one size up on beats) is hit as kind 1 with the slot's index.
TEST_F (BarHitTest, BeatChartHandles)
{
    CBar& bar = Bar (1);
    bar.m_flags |= CBar::SHOW_BEAT_CHART;
    CBeatChart* chart = bar.GetBeatChart();
    ASSERT_NE (chart, nullptr);
    ASSERT_GE (chart->GetNumPulses(), 3);
    const int g = static_cast<int> (bar.Scale (6.0f));
    const int base = bar.GetBcStaffTop();
    for (int i : { 0, 2 })
    {
        const TPulse& pulse = chart->GetPulse (i);
        const int top = base + (pulse.clock % bar.m_meter.m_beatClocks == 0 ? g : 2 * g);
        ASSERT_TRUE (bar.HitTest ({ bar.PosToX (pulse.slot), top + g / 2 }, 0)) << i;
        EXPECT_EQ (gHitIndex, 1);
        EXPECT_EQ (gHitPart, i);
    }
    bar.m_flags &= static_cast<std::uint8_t> (~CBar::SHOW_BEAT_CHART);
    const TPulse& pulse = chart->GetPulse (0);
    EXPECT_FALSE (bar.HitTest ({ bar.PosToX (pulse.slot), base + g + g / 2 }, 0) && gHitIndex == 1);
}

// The squares the measure draws for its beat chart stand where the hit test
// looks for them: each centred on its slot's x in the measure, also when
// room before the first slot moves the slots off an even spread.
TEST_F (BarHitTest, BeatChartHandlesDrawnWhereHit)
{
    CBar& bar = Bar (1);
    bar.m_flags |= CBar::SHOW_BEAT_CHART;
    bar.m_firstSlotSpace = 150;
    CBeatChart* chart = bar.GetBeatChart();
    ASSERT_NE (chart, nullptr);
    bar.Draw();
    std::vector<int> centres;
    for (const auto& call : m_artist.Named ("DrawRect"))
        if (call.m_args[2] == call.m_args[3])
            centres.push_back (static_cast<int> (call.m_args[0] + call.m_args[2] / 2));
    ASSERT_EQ (static_cast<int> (centres.size()), chart->GetNumPulses());
    for (int i = 0; i < chart->GetNumPulses(); ++i)
        EXPECT_NEAR (centres[static_cast<std::size_t> (i)], bar.PosToX (chart->GetPulse (i).slot), 1) << i;
}
