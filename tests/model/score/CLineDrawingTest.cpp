// The drawing of a system through a recording artist: brackets over shown
// staves, braces in their slots, the automatic brace of a piano track, solo
// and mute markers, the alignment of group names, and the values of the
// shown controller over the staves.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/CItemArray.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "support/RawItems.h"
#include "model/score/CLine.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"
#include "support/SystemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using LineDrawingTest = SystemFixture;
}

// A bracket whose range holds one shown staff while it spans two is not
// drawn; over the same staff alone (span 0) it is.
TEST_F (LineDrawingTest, BracketOverOneShownStaff)
{
    CStaff& top = *m_line->GetStaff (0);
    top.m_brackets[0] = TBracket { TBracket::HOOKED, 1, 0, 0, 0, 0 };
    m_line->GetStaff (1)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    m_line->DrawBrackets (0);
    EXPECT_TRUE (Calls ("DrawVBar").empty()) << m_artist.Dump();

    top.m_brackets[0].staffSpan = 0;
    m_line->DrawBrackets (0);
    EXPECT_EQ (Calls ("DrawVBar").size(), 1u);
    EXPECT_EQ (Calls ("DrawGlyph").size(), 2u);   // the hooks at both ends
}

// A brace in slot 1 stands one scaled item unit (16 sixteenths) left of the
// same brace in slot 0.
TEST_F (LineDrawingTest, BraceSlots)
{
    CStaff& top = *m_line->GetStaff (0);
    top.m_brackets[0] = TBracket { TBracket::BRACE, 1, 0, 0, 0, 0 };
    m_line->DrawBracket (0, 0);
    top.m_brackets[1] = top.m_brackets[0];
    m_line->DrawBracket (0, 1);
    const auto braces = Calls ("DrawBrace");
    ASSERT_EQ (braces.size(), 2u);
    EXPECT_EQ (braces[0].m_args[0] - braces[1].m_args[0], static_cast<int> (top.Scale (16.0f, 0) / 16.0f));
}

// A piano track gets its brace left of the system; a single bracket of
// span 0 in its place takes the brace's place.
TEST_F (LineDrawingTest, AutomaticBrace)
{
    m_score.GetTrack (0)->m_trackType = 1;
    CStaff& piano = *m_line->GetStaff (0);
    piano.SetStaffType (1);
    m_line->DrawAutoBrace (0);
    const auto braces = Calls ("DrawBrace");
    ASSERT_EQ (braces.size(), 1u);
    EXPECT_LT (braces[0].m_args[0], m_line->GetLeft());
    EXPECT_EQ (braces[0].m_args[1], piano.GetTopLineY (0));

    m_artist.Clear();
    piano.m_brackets[0] = TBracket { TBracket::HOOKED, 0, 0, 0, 0, 0 };
    m_line->DrawAutoBrace (0);
    EXPECT_TRUE (Calls ("DrawBrace").empty());
}

// A solo track with a muted voice shows "S" only; a muted track "M"; a
// track with only a muted voice "Mv".
TEST_F (LineDrawingTest, SoloAndMuteMarkers)
{
    CTrack& track = *m_score.GetTrack (0);
    track.m_flags |= CTrack::SOLO;
    track.m_numVoices = 2;
    track.m_voices[1].voiceSoloMute = 0x01;
    CTrack& muted = *m_score.GetTrack (1);
    muted.m_flags |= CTrack::MUTE;
    CTrack& voice = *m_score.GetTrack (2);
    voice.m_numVoices = 2;
    voice.m_voices[1].voiceSoloMute = 0x01;
    m_line->DrawSystem();
    juce::StringArray markers;
    for (const auto& call : Calls ("TextCentred"))
        markers.add (call.m_text);
    EXPECT_EQ (markers, (juce::StringArray { "S", "M", "Mv" }));
}

// Group names are centred on the name column, or end at it with
// right-justified names.
TEST_F (LineDrawingTest, GroupNameAlignment)
{
    m_score.m_settings.showGroupNames = true;
    TGroupName group;
    group.topTrack = 0;
    group.bottomTrack = 2;
    group.name = "Strings";
    m_score.m_groupNames.push_back (group);
    for (const bool right : { false, true })
    {
        m_artist.Clear();
        m_score.m_settings.rightJustifyTrackNames = right;
        m_line->UpdateLayout();
        m_line->DrawGroupNames();
        const auto texts = Calls ("DrawTextWithAccidental");
        ASSERT_EQ (texts.size(), 1u);
        EXPECT_EQ (texts[0].m_text, "Strings");
        EXPECT_EQ (static_cast<int> (texts[0].m_args[0]), m_line->GetNameX (0));
        EXPECT_EQ (static_cast<int> (texts[0].m_args[5]), right ? 2 : 1);
    }
}

// With systems selected in the page view, the system's extent is filled in
// sky blue and every drawn staff gets a handle at each end; not while
// printing.
TEST_F (LineDrawingTest, SelectedSystemHighlight)
{
    gScore = &m_score;
    m_score.m_context.m_flags[TScoreContext::FLAG_SYSTEMS_SELECTED] = 1;
    m_line->DrawSystem();
    ASSERT_EQ (Calls ("FillRoundedRect").size(), 1u);
    bool skyBlue = false;
    for (const auto& call : Calls ("SetColour"))
        skyBlue = skyBlue || static_cast<std::uint32_t> (call.m_args[0]) == 0xFF87CEEBu;
    EXPECT_TRUE (skyBlue);
    const auto handles = Calls ("DrawHandle");
    ASSERT_EQ (handles.size(), 6u);
    EXPECT_EQ (static_cast<int> (handles[0].m_args[0]), m_line->GetLeft());
    EXPECT_EQ (static_cast<int> (handles[1].m_args[0]), m_line->GetRight());

    m_artist.Clear();
    gPrinting = true;
    m_line->DrawSystem();
    EXPECT_TRUE (Calls ("FillRoundedRect").empty());
    gPrinting = false;
}

// The chord rows' handles on the first system outline the chord legend's
// area while the legend shows: the area filled, its two frame rows and a
// line at every 600-unit cell; nothing while printing or on later systems.
TEST_F (LineDrawingTest, ChordLegendGuide)
{
    m_score.m_settings.showLegend = true;
    m_line->LinkChain();
    CRect area;
    const int height = m_score.GetPage (0)->GetLegendRect (area);
    const CStaff& staff = *m_line->GetStaff (0);
    staff.DrawRowHandle (0);
    const auto fills = Calls ("FillRect");
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (static_cast<int> (fills[0].m_args[0]), area.m_x);
    EXPECT_EQ (static_cast<int> (fills[0].m_args[2]), area.m_width);
    const auto rows = Calls ("DrawHBar");
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (static_cast<int> (rows[1].m_args[1]), area.m_y + 2 * m_score.GetPage (0)->ScaleSixteenths (height));
    const int cells = m_score.GetTextWidth (false) / 600 | 1;
    EXPECT_EQ (static_cast<int> (Calls ("DrawVBar").size()), cells + 1);

    m_artist.Clear();
    staff.DrawRowHandle (10);
    EXPECT_TRUE (Calls ("FillRect").empty());
    gPrinting = true;
    staff.DrawRowHandle (0);
    gPrinting = false;
    EXPECT_TRUE (Calls ("FillRect").empty());
}

// In the linear view the opening at the window's left edge shows the clef
// and key of the measure found there, then that measure's meter after the
// key; a measure without key shows none.
TEST_F (LineDrawingTest, LinearViewOpeningFollowsTheLeftEdge)
{
    m_score.m_bLinearView = true;
    m_score.m_linearWidth = 40000;
    CLine& line = m_score.m_line;
    line.Init (&m_score, 3);
    line.m_firstBar = 0;
    line.m_numBars = 2;
    m_score.m_linePage.Init (&m_score, 0, 0, 1);
    m_score.m_linePage.Relayout();
    line.LinkChain();
    CBar& second = *m_score.GetBar (1);
    m_score.GetTrkBar (0, 1)->m_keyAtStart = 2;
    m_score.GetTrkBar (0, 0)->m_keyAtStart = 0;
    second.m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN;
    gUpdateRect = CRect { second.GetLeft() + 5, 0, 300, 2000 };

    m_artist.Clear();
    CStaff& staff = *line.GetStaff (0);
    gCurStaff = &staff;
    line.DrawSystem();
    const auto clefs = m_artist.Named ("DrawClef");
    ASSERT_FALSE (clefs.empty()) << m_artist.Dump();
    EXPECT_EQ (static_cast<int> (clefs[0].m_args[0]), line.GetLeft() + static_cast<int> (staff.GetFontSize (0)));
    int flats = 0;
    int meters = 0;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
    {
        flats += static_cast<int> (call.m_args[2]) == 0xE260 ? 1 : 0;
        meters += static_cast<int> (call.m_args[2]) == 0xE08A ? 1 : 0;
    }
    EXPECT_EQ (flats, 2);
    EXPECT_EQ (meters, 3);   // common time on each of the three staves

    auto countFlats = [this] {
        int n = 0;
        for (const auto& call : m_artist.Named ("DrawGlyph"))
            n += static_cast<int> (call.m_args[2]) == 0xE260 ? 1 : 0;
        return n;
    };
    m_artist.Clear();
    m_score.GetTrkBar (0, 1)->m_noKey = 1;
    line.DrawSystem();
    EXPECT_EQ (countFlats(), 0);

    // Scrolled back to the first measure, which has no flats.
    m_artist.Clear();
    m_score.GetTrkBar (0, 1)->m_noKey = 0;
    gUpdateRect.m_x = m_score.GetBar (0)->GetLeft() + 5;
    line.DrawSystem();
    EXPECT_EQ (countFlats(), 0);
}

namespace
{
    // Tracks 0 and 2 draw meters, track 1 does not; the first measure's
    // meter is a large one whose middle stands at x 300.
    CBar& LargeMeterAcross (CScore& score, CLine& line)
    {
        for (int t = 0; t < 3; ++t)
            score.GetTrack (t)->SetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS, t != 1);
        CBar& bar = *score.GetBar (line.m_firstBar);
        bar.m_meter.SetHollywood (true);
        bar.m_hollywoodWidth = 12;
        bar.m_hollywoodXOffset = 0;
        bar.m_centerHPos = 300;
        return bar;
    }
}

// The stroke joining a large meter runs from a quarter width left of its
// middle, from 1.5 widths below the upper staff's meter to a width above
// the lower one's; with no staff between that skips the meter there is
// none; below the last staff that draws meters the trailing stroke reaches
// the bottom line of the last shown staff.
TEST_F (LineDrawingTest, HollywoodConnectors)
{
    CBar& bar = LargeMeterAcross (m_score, *m_line);
    CLineDrawing drawing (*m_line);
    const float wid = m_line->GetStaff (0)->ScaleToSixteenths (48);
    ASSERT_GT (wid, 0.0f);

    m_line->DrawHollywoodConnectors (bar);
    const auto rects = Calls ("DrawRect");
    ASSERT_EQ (rects.size(), 1u) << m_artist.Dump();
    CStaff& upper = *m_line->GetStaff (0);
    const CStaff& lower = *m_line->GetStaff (2);
    EXPECT_EQ (upper.m_meterPos, upper.MeasureMeter (bar.m_meter));
    const int A = upper.GetTop (0) + upper.m_meterPos;
    const int B = lower.GetTop (0) - lower.m_meterPos;
    ASSERT_GE (B - A, upper.GetHeight (-1));
    const int top = static_cast<int> (static_cast<float> (A) + 1.5f * wid);
    EXPECT_EQ (rects[0].m_args[0], static_cast<int> (300.0f - wid / 4.0f));
    EXPECT_EQ (rects[0].m_args[1], top);
    EXPECT_EQ (rects[0].m_args[2], static_cast<int> (wid));
    EXPECT_EQ (rects[0].m_args[3], static_cast<int> (static_cast<float> (B) - wid) - top);
    EXPECT_EQ (rects[0].m_args[4], std::max (2, 4 * upper.m_stemThickness));

    // Every staff draws meters: nothing to join.
    m_score.GetTrack (1)->SetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS, true);
    EXPECT_TRUE (drawing.GetHollywoodConnectors (bar, true).empty());

    // Only the first staff draws meters: the stroke below it reaches the
    // last staff's bottom line, and only when trailing strokes are asked for.
    m_score.GetTrack (1)->SetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS, false);
    m_score.GetTrack (2)->SetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS, false);
    EXPECT_TRUE (drawing.GetHollywoodConnectors (bar, false).empty());
    const auto trailing = drawing.GetHollywoodConnectors (bar, true);
    ASSERT_EQ (trailing.size(), 1u);
    EXPECT_EQ (trailing[0].staff, 2);
    EXPECT_EQ (trailing[0].rect.m_y, A);
    EXPECT_EQ (trailing[0].rect.m_y + trailing[0].rect.m_height, lower.GetBottomLineY (-1));
}

// The system drawing joins the opening large meter when its update area
// reaches left of the meter; the opening meter's drawn middle places it.
TEST_F (LineDrawingTest, SystemDrawsHollywoodConnectors)
{
    CBar& bar = LargeMeterAcross (m_score, *m_line);
    for (int s = 0; s < 3; ++s)
        m_line->GetStaff (s)->m_flagsB |= CStaff::FLAGB_SHOW_METER;
    gUpdateRect = CRect { 0, 0, 100000, 100000 };
    m_line->DrawSystem();
    const auto rects = Calls ("DrawRect");
    ASSERT_EQ (rects.size(), 1u) << m_artist.Dump();
    EXPECT_GT (bar.m_centerHPos, m_line->GetMeterX());
    const float wid = m_line->GetStaff (0)->ScaleToSixteenths (48);
    EXPECT_EQ (rects[0].m_args[0], static_cast<int> (static_cast<float> (bar.m_centerHPos) - wid / 4.0f));

    m_artist.Clear();
    gUpdateRect = CRect { m_line->GetRight() - 10, 0, 10, 100000 };
    m_line->DrawSystem();
    EXPECT_TRUE (Calls ("DrawRect").empty());
}

namespace
{
    // One track, eight measures on two systems of four, laid out; values of
    // controller 7 in some measures.
    class ControllerDataTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 1, 8, 4, 2);
            m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
            m_score.RelinkAll (false);
            for (int i = 0; i < m_score.GetNumLines(); ++i)
                m_score.GetLine (i)->UpdateLayout();
            m_score.GetPage (0)->Relayout();
            m_score.FillChainView (m_score.GetPage (0));
            gUpdateRect = { 0, 0, 100000, 100000 };
            gShownController = 7;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A controller-7 message of a value at a clock of a measure.
        void PutValue (int bar, int clock, int value, int voice = 0)
        {
            RawItems::TBytes record = RawItems::Record (TItemType::CONTROLLER_OBJ, 20, clock, 7 | (value << 8), 0, voice);
            auto& items = *m_score.GetTrkBar (0, bar)->GetItems();
            std::vector<RawItems::TBytes> records;
            for (CBarItem* item : RawItems::Records (items))
                records.emplace_back (reinterpret_cast<std::uint8_t*> (item),
                                      reinterpret_cast<std::uint8_t*> (item) + item->GetRecordSize());
            records.push_back (record);
            RawItems::Fill (items, records);
        }
        // The y of a value on the staff.
        int ValueY (int value)
        {
            const CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
            return staff.GetBottomLineY (0) - value * staff.GetHeight (0) / 128;
        }
        std::vector<CRecordingArtist::TCall> Calls (const std::string& name) const { return m_artist.Named (name); }

        CRecordingArtist m_artist;
        CScore m_score;
    };
}

// A mark per item of the shown controller at its clock's x and its value's
// height; the curve runs from the first item to the system's right edge,
// where it is cut towards the next system's item; in the last system it
// ends at the right edge with the last value. The mark is hit where it is
// drawn; other controllers draw nothing.
TEST_F (ControllerDataTest, MarksCurveAndHit)
{
    PutValue (1, 480, 64);
    PutValue (2, 0, 100);
    PutValue (5, 960, 32);
    CLine& line = *m_score.GetLine (0);
    line.DrawControllerData();
    const auto marks = Calls ("FillEllipse");
    ASSERT_EQ (marks.size(), 2u) << m_artist.Dump();
    const int x1 = m_score.GetBar (1)->GetClockX (480);
    const float d = marks[0].m_args[2];
    EXPECT_NEAR (marks[0].m_args[0] + d / 2, x1, 1.0);
    EXPECT_NEAR (marks[0].m_args[1] + d / 2, ValueY (64), 1.0);
    const auto curves = Calls ("StrokePath");
    ASSERT_EQ (curves.size(), 1u);
    EXPECT_NEAR (curves[0].m_args[0], x1, 1.0);
    EXPECT_NEAR (curves[0].m_args[0] + curves[0].m_args[2], m_score.GetBar (3)->GetRight(), 1.0);

    m_artist.Clear();
    m_score.GetLine (1)->DrawControllerData();
    ASSERT_EQ (Calls ("FillEllipse").size(), 1u);
    const auto last = Calls ("StrokePath");
    ASSERT_EQ (last.size(), 1u);
    EXPECT_NEAR (last[0].m_args[0], m_score.GetBar (4)->GetLeft(), 1.0);   // carried in from measure 2
    EXPECT_NEAR (last[0].m_args[0] + last[0].m_args[2], m_score.GetBar (7)->GetRight(), 1.0);

    TScoreContext context;
    context.Reset();
    CBar& bar = *m_score.GetBar (1);
    const juce::Point<int> onMark (x1, ValueY (64));
    EXPECT_NE (bar.HitItem (onMark, context), nullptr);
    EXPECT_EQ (bar.HitItem (onMark + juce::Point<int> (0, static_cast<int> (d) + 2), context), nullptr);

    gShownController = 1;
    m_artist.Clear();
    line.DrawControllerData();
    EXPECT_TRUE (Calls ("FillEllipse").empty());
    EXPECT_TRUE (Calls ("StrokePath").empty());
}
