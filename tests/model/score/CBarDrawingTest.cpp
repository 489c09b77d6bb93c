// The drawing of a measure through a recording artist: which barline each
// end of a measure gets, the repeat dots, the joined staff groups and the
// markers of the editing view.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/TLoopRange.h"
#include "model/score/TChainView.h"
#include "model/score/CBeatChart.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/ItemFieldOffsets.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    // Two tracks, four measures on two systems of two measures, laid out;
    // the staves of both tracks are joined by their barlines.
    class BarDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 2, 4, 2, 2);
            m_score.RelinkAll (false);
            for (int i = 0; i < 2; ++i)
            {
                m_score.GetLine (i)->UpdateLayout();
                m_score.GetLine (i)->GetStaff (0)->m_flagsA |= CStaff::FLAGA_CONNECTED;
            }
            m_score.GetPage (0)->Relayout();
        }
        void TearDown() override { ResetProgramGlobals(); }

        CBar& Bar (int i) { return *m_score.GetBar (i); }
        void SetTypes (int i, int left, int right)
        {
            Bar (i).m_barTypes = static_cast<std::uint8_t> ((right << 4) | left);
        }

        // The codes of the barlines drawn at one end of measure i.
        std::vector<int> Drawn (int i, bool left)
        {
            m_artist.Clear();
            Bar (i).LinkChain();
            if (left)
                Bar (i).DrawLeftBarline();
            else
                Bar (i).DrawRightBarline();
            std::vector<int> codes;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawBarline")
                    codes.push_back (static_cast<int> (call.m_args[3]));
            return codes;
        }

        // Whether a layout marker (translucent steel blue) was drawn.
        bool MarkerDrawn() const
        {
            for (const auto& call : m_artist.m_calls)
                if (call.m_name == "SetColour" && (static_cast<std::uint32_t> (call.m_args[0]) & 0x00FFFFFFu) == 0x4682B4u)
                    return true;
            return false;
        }

        CScore m_score;
        CRecordingArtist m_artist;
    };
}

// The barline cases of both ends, one row per case: the measure and its
// neighbours' codes, the settings, and the codes drawn.
TEST_F (BarDrawingTest, BarlineTable)
{
    struct TCase
    {
        const char* name;
        int bar;
        bool left;
        int types[4][2];        // left, right of every measure
        bool winged;
        int meterGapOfNext;
        std::vector<int> drawn;
    };
    const TCase cases[] = {
        { "left thin after a closing repeat", 1, true, { { 0, 3 }, { 1, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, {} },
        { "left thin after a double barline", 1, true, { { 0, 2 }, { 1, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, {} },
        { "left thin after a thin barline", 1, true, { { 0, 1 }, { 1, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, { 1 } },
        { "left thin opening a system", 2, true, { { 0, 0 }, { 0, 3 }, { 1, 0 }, { 0, 0 } }, false, 0, { 1 } },
        { "score end closes with a double bar", 3, false, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, { 4 } },
        { "score end keeps its own code", 3, false, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 3 } }, false, 0, { 3 } },
        { "plain right before a left barline", 0, false, { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, {} },
        { "thin right before a start repeat", 0, false, { { 0, 1 }, { 2, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, {} },
        { "right before a repeat after a meter", 0, false, { { 0, 0 }, { 2, 0 }, { 0, 0 }, { 0, 0 } }, false, 200, { 0 } },
        { "right before a plain left after a meter", 0, false, { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 0 } }, false, 200, {} },
        { "right at a system's end", 1, false, { { 0, 0 }, { 0, 0 }, { 1, 0 }, { 0, 0 } }, false, 0, { 0 } },
        { "winged start repeat", 1, true, { { 0, 0 }, { 2, 0 }, { 0, 0 }, { 0, 0 } }, true, 0, { 9 } },
        { "winged end repeat", 0, false, { { 0, 3 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, true, 0, { 10 } },
        { "left end repeat not winged", 1, true, { { 0, 0 }, { 3, 0 }, { 0, 0 }, { 0, 0 } }, true, 0, { 3 } },
        { "right start repeat not winged", 0, false, { { 0, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, true, 0, { 2 } },
        { "codes above 10 draw nothing", 0, false, { { 0, 11 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, false, 0, {} },
    };
    for (const TCase& c : cases)
    {
        for (int i = 0; i < 4; ++i)
        {
            SetTypes (i, c.types[i][0], c.types[i][1]);
            Bar (i).m_meterGap = 0;
        }
        Bar (c.bar + 1 < 4 ? c.bar + 1 : c.bar).m_meterGap = c.meterGapOfNext;
        m_score.m_settings.wingedRepeats = c.winged;
        // Two groups would draw each code twice; one group is joined here.
        EXPECT_EQ (Drawn (c.bar, c.left), c.drawn) << c.name << "\n" << m_artist.Dump();
    }
}

// The score's last measure closing with the double bar gets no break or lock
// marker, while the last measure of the first system shows both.
TEST_F (BarDrawingTest, MarkersAtTheScoreEnd)
{
    gPrefs.m_showBreaks = true;
    for (int i : { 1, 3 })
    {
        Bar (i).m_lineBreak = 1;
        Bar (i).m_flags |= CBar::LOCKED;
    }
    EXPECT_EQ (Drawn (3, false), std::vector<int> { 4 });
    EXPECT_FALSE (MarkerDrawn()) << m_artist.Dump();

    EXPECT_EQ (Drawn (1, false), std::vector<int> { 0 });
    EXPECT_TRUE (MarkerDrawn());

    // Nothing but the barline on paper.
    gPrinting = true;
    Drawn (1, false);
    EXPECT_FALSE (MarkerDrawn());
}

// A hidden measure draws no barline; only as the last of a system with a
// break does it show the break marker, whatever the "ShowBreaks" setting.
TEST_F (BarDrawingTest, HiddenMeasure)
{
    for (int i : { 0, 1 })
    {
        Bar (i).m_flags |= CBar::HIDDEN;
        Bar (i).m_lineBreak = 1;
        m_artist.Clear();
        Bar (i).Draw();
        EXPECT_TRUE (m_artist.Named ("DrawBarline").empty()) << i;
        EXPECT_EQ (MarkerDrawn(), i == 1) << i;
    }
}

// Joined staves share one barline from the first staff's top line to the
// last staff's bottom line; unjoined they get one each; a hidden staff
// ends its group above it.
TEST_F (BarDrawingTest, StaffGroups)
{
    CLine& line = *m_score.GetLine (0);
    CStaff& top = *line.GetStaff (0);
    CStaff& bottom = *line.GetStaff (1);
    Drawn (0, false);
    auto bars = m_artist.Named ("DrawBarline");
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_EQ (bars[0].m_args[1], top.GetTopLineY (0));
    EXPECT_EQ (bars[0].m_args[2], bottom.GetBottomLineY (-1));

    top.m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_CONNECTED);
    Drawn (0, false);
    EXPECT_EQ (m_artist.Named ("DrawBarline").size(), 2u);

    top.m_flagsA |= CStaff::FLAGA_CONNECTED;
    bottom.m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    Drawn (0, false);
    bars = m_artist.Named ("DrawBarline");
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_EQ (bars[0].m_args[2], top.GetBottomLineY (-1));
}

// Repeat dots stand on every shown staff, right of a start repeat and left
// of an end repeat.
TEST_F (BarDrawingTest, RepeatDots)
{
    SetTypes (1, 2, 3);
    for (bool left : { true, false })
    {
        Drawn (1, left);
        const auto bars = m_artist.Named ("DrawBarline");
        ASSERT_EQ (bars.size(), 1u);
        int dots = 0;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == "DrawGlyph" && static_cast<int> (call.m_args[2]) == 0xE043)
            {
                ++dots;
                EXPECT_EQ (call.m_args[0] > bars[0].m_args[0], left);
            }
        EXPECT_EQ (dots, 2) << m_artist.Dump();
    }
}

// An invisible barline shows only on screen with "showInvisibles".
TEST_F (BarDrawingTest, InvisibleBarline)
{
    Bar (0).LinkChain();
    Bar (0).DrawBarline (100, 6, 0);
    EXPECT_TRUE (m_artist.Named ("DrawVBar").empty());
    m_score.m_settings.showInvisibles = true;
    Bar (0).DrawBarline (100, 6, 0);
    EXPECT_EQ (m_artist.Named ("DrawVBar").size(), 1u);
    m_artist.Clear();
    gPrinting = true;
    Bar (0).DrawBarline (100, 6, 0);
    EXPECT_TRUE (m_artist.Named ("DrawVBar").empty());
}

// A tie from the last measure of a system into the next system is drawn
// once more by the next system's first measure, from a copy: the tie in
// the buffer keeps its fields. A tie within its measure, or a deleted one,
// is not drawn there.
TEST_F (BarDrawingTest, IncomingTie)
{
    auto tie = RawItems::Spanner (TItemType::TIE_OBJ, 52, 0, 900, 1, 0, 0, 0, 60);
    RawItems::Fill (*m_score.GetTrkBar (0, 1)->GetItems(), { tie });
    CBarItem& stored = *m_score.GetTrkBar (0, 1)->GetItems()->GetFirstRecord();
    const std::vector<std::uint8_t> before (reinterpret_cast<std::uint8_t*> (&stored),
                                            reinterpret_cast<std::uint8_t*> (&stored) + stored.GetRecordSize());
    const auto drawnCalls = [this] {
        m_artist.Clear();
        Bar (2).DrawTrackBars();
        return m_artist.TopLevel().size();
    };
    const std::size_t withTie = drawnCalls();
    // The copy starts left of the measure, before the system's opening.
    const auto arcs = m_artist.Named ("DrawArcCurve");
    ASSERT_EQ (arcs.size(), 1u) << m_artist.Dump();
    EXPECT_LT (arcs[0].m_args[0], Bar (2).GetLeft());
    EXPECT_EQ (std::vector<std::uint8_t> (reinterpret_cast<std::uint8_t*> (&stored),
                                          reinterpret_cast<std::uint8_t*> (&stored) + stored.GetRecordSize()),
               before);
    const std::int16_t noSpan = 0;
    std::memcpy (reinterpret_cast<std::uint8_t*> (&stored) + TieTypeField::BAR_SPAN, &noSpan, sizeof (noSpan));
    const std::size_t withoutTie = drawnCalls();
    EXPECT_GT (withTie, withoutTie) << m_artist.Dump();
    // Not drawn by a measure that does not open a system.
    m_artist.Clear();
    Bar (1).DrawTrackBars();
    const std::size_t inner = m_artist.TopLevel().size();
    std::memcpy (reinterpret_cast<std::uint8_t*> (&stored) + TieTypeField::BAR_SPAN, &before[TieTypeField::BAR_SPAN], 2);
    m_artist.Clear();
    Bar (1).DrawTrackBars();
    EXPECT_EQ (m_artist.TopLevel().size(), inner);
}

// The loop band lies on the measures from the start measure to the one
// before the end measure; a start after the measure's first clock leaves
// the start measure out; a loop inside one measure draws only its arrow.
TEST_F (BarDrawingTest, LoopBand)
{
    const struct
    {
        const char* name;
        TLoopRange loop;
        int paths[4];          // filled paths per measure
    } cases[] = {
        { "measures 2 and 3", { 1, 0, 3, 0 }, { 0, 1, 1, 0 } },
        { "starts at clock 240", { 1, 240, 3, 0 }, { 0, 0, 1, 0 } },
        { "inside one measure", { 2, 480, 2, 960 }, { 0, 0, 1, 0 } },
    };
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i)
        {
            m_artist.Clear();
            Bar (i).LinkChain();
            Bar (i).DrawLoop (c.loop);
            EXPECT_EQ (static_cast<int> (m_artist.Named ("FillPath").size()), c.paths[i]) << c.name << ", measure " << i;
        }
    // The lone marker is an arrow over the measure at the start clock.
    m_artist.Clear();
    Bar (2).DrawLoop (TLoopRange { 2, 480, 2, 960 });
    EXPECT_EQ (m_artist.Named ("StrokePath").size(), 1u);
    // The measure drawing draws the band only while the loop is on.
    m_score.m_loop = TLoopRange { 1, 0, 3, 0 };
    m_artist.Clear();
    Bar (1).Draw();
    EXPECT_TRUE (m_artist.Named ("FillPath").empty());
    gLoopOn = true;
    m_artist.Clear();
    Bar (1).Draw();
    EXPECT_EQ (m_artist.Named ("FillPath").size(), 1u);
}

namespace
{
    // The hit points the stand-in hands out and the ones it was asked to draw.
    std::vector<int> gStandInHitTimes;
    std::vector<std::tuple<int, int, int>> gStandInDrawn;
}

// The measure draws the hit points of the main score that fall into it,
// through the hit-point link, at their clock and slot.
TEST_F (BarDrawingTest, HitPointsThroughTheLink)
{
    m_score.RecalcBars();
    gTimeLineLinks.getHitPointTimes = [] (const CScore&) { return gStandInHitTimes; };
    gTimeLineLinks.drawHitPoint = [] (const CScore&, int index, int clock, int slot) {
        gStandInDrawn.emplace_back (index, clock, slot);
    };
    // 4/4 at 120 beats per minute: a measure lasts 2 seconds.
    gStandInHitTimes = { 600, 3000, 6000 };
    gStandInDrawn.clear();
    Bar (1).LinkChain();
    Bar (1).DrawTimeCode();
    ASSERT_EQ (gStandInDrawn.size(), 1u);
    EXPECT_EQ (std::get<0> (gStandInDrawn[0]), 1);
    EXPECT_EQ (std::get<1> (gStandInDrawn[0]), 480);
    EXPECT_LE (std::get<2> (gStandInDrawn[0]), 1023);
}

// While MIDI data are edited a measure draws its beat chart first (here
// its pulse lines), inside a saved graphics state; otherwise the chart is
// left to the bar-level items, which draw it only when its display is on.
TEST_F (BarDrawingTest, BeatChartWhileEditingMidiData)
{
    gShowPulseLines = true;
    const int pulses = Bar (1).GetBeatChart()->GetNumPulses();
    ASSERT_GT (pulses, 0);
    m_artist.Clear();
    Bar (1).Draw();
    const auto without = m_artist.Named ("DrawVBar").size();

    gEditMidiData = true;
    m_artist.Clear();
    Bar (1).Draw();
    EXPECT_EQ (static_cast<int> (m_artist.Named ("DrawVBar").size() - without), pulses);
    const auto calls = m_artist.TopLevel();
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls.front().m_name, "SaveGraphicsState");
}

// At a system's end the next system's new meter is drawn after the barline
// when it shows at breaks; not otherwise.
TEST_F (BarDrawingTest, CourtesyMeter)
{
    // The system drawing has marked the staves drawn.
    for (int s = 0; s < 2; ++s)
        m_score.GetLine (0)->GetStaff (s)->m_flagsA |= CStaff::FLAGA_IN_VIEW;
    for (bool atBreaks : { true, false })
    {
        Bar (2).m_meter.Init (TMeter::KIND_3_4, false);
        Bar (2).m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN;
        if (atBreaks)
            Bar (2).m_meter.m_flags2 |= TMeter::FLAG2_SHOW_AT_BREAKS;
        else
            Bar (2).m_meter.m_flags2 &= static_cast<std::uint8_t> (~TMeter::FLAG2_SHOW_AT_BREAKS);
        m_artist.Clear();
        Bar (1).LinkChain();
        Bar (1).DrawWarnings();
        bool beyond = false;
        for (const auto& call : m_artist.m_calls)
            if (call.m_name == "DrawGlyph" && call.m_args[0] > Bar (1).GetRight())
                beyond = true;
        EXPECT_EQ (beyond, atBreaks) << m_artist.Dump();
    }
}

// A courtesy key that cancels the old key before the barline (D major to F
// major: two naturals, then the flat) pushes the courtesy meter right by the
// room of its naturals, which its stored width leaves out.
TEST_F (BarDrawingTest, CourtesyMeterAfterCancellingKey)
{
    for (int s = 0; s < 2; ++s)
        m_score.GetLine (0)->GetStaff (s)->m_flagsA |= CStaff::FLAGA_IN_VIEW;
    Bar (2).m_meter.Init (TMeter::KIND_3_4, false);
    Bar (2).m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN | TMeter::FLAG2_SHOW_AT_BREAKS;
    const auto meterX = [this] (int cancelType) {
        RawItems::TBytes key = RawItems::Record (TItemType::KEYSIG_OBJ, 32, 0, 0);
        key[KeySigField::VALUE] = 1;       // F major
        key[KeySigField::PREV_KEY] = 9;    // after D major
        key[KeySigField::FLAGS] = static_cast<std::uint8_t> (KeySigField::WARNING | KeySigField::BEFORE_BAR
                                                             | (cancelType << KeySigField::CANCEL_SHIFT));
        key[KeySigField::NUM_SPACES] = 1;  // the flat alone, as the bar recalculation stores it
        RawItems::Fill (*m_score.GetTrkBar (0, 2)->GetItems(), { key });
        m_artist.Clear();
        Bar (1).LinkChain();
        Bar (1).DrawWarnings();
        double x = 0.0;
        for (const auto& call : m_artist.Named ("DrawGlyph"))
            x = std::max (x, call.m_args[0]);
        return x;
    };
    const double plain = meterX (0);
    const double cancelled = meterX (1);
    const CLine& line = *m_score.GetLine (0);
    const double m = line.m_maxSpacing * (m_score.GetZoom() + 25) / 1600.0;
    EXPECT_NEAR (cancelled - plain, 2.0 * m, 1.0);
}

// A measure without its own bar number draws the number of the measure that
// governs it, except a kind-2 number in a pickup measure that does not end
// with an end repeat, and not while a multi-measure rest shows its range.
TEST_F (BarDrawingTest, GoverningBarNumber)
{
    auto number = RawItems::Record (TItemType::BARNUMBER_OBJ, 56, 0, 0);
    // A number on every measure, in a rectangle (the enclosure's DrawRect shows it drawn).
    number[20] = 0x01;
    number[BarNumberField::KIND] = 2;
    number[32] = 1;
    number[52] = 16;
    Bar (0).AddBarItem (RawItems::Item (number));
    Bar (0).LinkItems();
    CBarItem* const stored = Bar (0).m_pBarNumberItem;
    ASSERT_NE (stored, nullptr);
    // The first track asks for bar numbers, as every score read from a file does.
    m_score.GetTrack (0)->m_staffFlags2 |= CTrack::DRAW_BAR_NUMBERS;
    const auto drawn = [this] {
        m_artist.Clear();
        Bar (1).LinkChain();
        Bar (1).DrawBarItems();
        return m_artist.Named ("DrawRect").size();
    };
    Bar (1).m_barNumberBar = 0;
    EXPECT_EQ (drawn(), 1u) << m_artist.Dump();
    Bar (1).m_barNumberBar = -1;
    EXPECT_EQ (drawn(), 0u);

    Bar (1).m_barNumberBar = 0;
    Bar (1).m_flags |= CBar::PICKUP;
    stored->GetBytes()[BarNumberField::KIND] = 2;
    EXPECT_EQ (drawn(), 0u);
    SetTypes (1, 0, 3);
    EXPECT_EQ (drawn(), 1u);
    gMultiRestShowsRange = true;
    EXPECT_EQ (drawn(), 0u);
}
