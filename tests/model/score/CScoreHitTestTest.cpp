// What a page point names at the level of the score: the nearest staff and
// measure, page objects, measures around the current system, baseline
// handles and the areas beside the staves.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CStaff.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    // Two tracks, eight measures on four systems of two, two pages; laid out.
    class ScoreHitTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 2, 8, 2, 2);
            // Track names are measured at a real size.
            m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
            ScoreFixture::LayOut (m_score);
            m_score.FillChainView (m_score.GetPage (0));
            m_record.Reset();
        }
        void TearDown() override { ResetProgramGlobals(); }

        CLine& Line (int i) { return *m_score.GetLine (i); }
        CStaff& Staff (int line, int s) { return *Line (line).GetStaff (s); }
        // A point on a staff's top line inside a measure.
        juce::Point<int> OnStaff (int line, int s, int bar)
        {
            CBar& b = *m_score.GetBar (bar);
            return { (b.GetLeft() + b.GetRight()) / 2, Staff (line, s).GetTopLineY (0) };
        }

        CRecordingArtist m_artist;
        CScore m_score;
        TScoreContext m_record;
    };
}

// A point on the second staff of the second system names track 1, that
// measure and the staff itself (part 0); the hit globals are as before.
TEST_F (ScoreHitTest, NearestStaffAndMeasure)
{
    gHitIndex = 5;
    gHitPart = 7;
    m_record.m_page = 0;
    m_score.HitTest (OnStaff (1, 1, 3), m_record);
    EXPECT_EQ (m_record.m_system, 1);
    EXPECT_EQ (m_record.m_track, 1);
    EXPECT_EQ (m_record.m_measure, 3);
    EXPECT_EQ (m_record.m_entryValues[0], 0);
    EXPECT_EQ (gHitIndex, 5);
    EXPECT_EQ (gHitPart, 7);

    m_score.HitTest (OnStaff (0, 0, 0) + juce::Point<int> (0, -3), m_record);
    EXPECT_EQ (m_record.m_system, 0);
    EXPECT_EQ (m_record.m_track, 0);
    EXPECT_EQ (m_record.m_measure, 0);

    // A page index past the last is clamped; a blank page names the first
    // system's first staff.
    m_score.GetPage (1)->m_isBlank = 1;
    m_record.m_page = 9;
    m_score.HitTest (OnStaff (1, 1, 3), m_record);
    EXPECT_EQ (m_record.m_page, 1);
    EXPECT_EQ (m_record.m_system, 0);
    EXPECT_EQ (m_record.m_track, 0);
}

// Title blocks give 9 with the block, headers and footers 10 with their
// index, the instrument names 11; the linear view has none of them.
TEST_F (ScoreHitTest, PageObjects)
{
    CPage& page = *m_score.GetPage (0);
    page.m_titleRects[2] = CRect { 100, 20, 80, 30 };
    page.m_headerFooterRects[3] = CRect { 100, 900, 80, 20 };
    page.m_namesRect = CRect { 10, 300, 40, 40 };
    m_record.m_page = 0;
    EXPECT_EQ (m_score.HitPageObjects ({ 120, 30 }, m_record), 9);
    EXPECT_EQ (gHitIndex, 2);
    EXPECT_EQ (m_score.HitPageObjects ({ 120, 905 }, m_record), 10);
    EXPECT_EQ (gHitIndex, 3);
    EXPECT_EQ (m_score.HitPageObjects ({ 20, 310 }, m_record), 11);
    EXPECT_EQ (m_score.HitPageObjects ({ 500, 500 }, m_record), 0);
}

// A barline top of a measure of the record's system or a neighbour within
// the clip hits that measure; one outside the clip does not.
TEST_F (ScoreHitTest, Bars)
{
    CBar& bar = *m_score.GetBar (3);
    const juce::Point<int> top { bar.GetRight(), Staff (1, 0).GetTopLineY (0) };
    m_record.m_page = 0;
    m_record.m_system = 0;
    const CRect all { 0, 0, 100000, 100000 };
    EXPECT_EQ (m_score.HitBars (top, m_record, all), 2);
    EXPECT_EQ (m_record.m_measure, 3);
    EXPECT_EQ (m_record.m_system, 1);
    m_record.m_system = 0;
    EXPECT_EQ (m_score.HitBars (top, m_record, CRect { 0, 0, 5, 5 }), 0);
    m_record.m_system = 3;
    EXPECT_EQ (m_score.HitBars (top, m_record, all), 0);
}

// With time-code baselines shown, the handle of that row left of the
// systems gives 4, the row in gHitPart and the label as the pane's tooltip.
TEST_F (ScoreHitTest, Baselines)
{
    juce::String tooltip;
    gScoreViewLinks.setTooltip = [&tooltip] (void*, const juce::String& text) { tooltip = text; };
    juce::Rectangle<int> handle;
    Staff (1, 1).GetRowHandleRect (CStaff::TIME_CODE_ROW, handle);
    m_record.m_page = 0;
    m_record.m_system = 1;
    EXPECT_EQ (m_score.HitBaselines (handle.getCentre(), m_record), 0);

    m_score.m_context.m_flags[TScoreContext::FLAG_TIME_CODE] = 1;
    ASSERT_EQ (m_score.HitBaselines (handle.getCentre(), m_record), 4);
    EXPECT_EQ (gHitPart, CStaff::TIME_CODE_ROW);
    EXPECT_EQ (m_record.m_track, 1);
    EXPECT_EQ (m_record.m_system, 1);
    EXPECT_EQ (m_record.m_measure, 2);
    EXPECT_EQ (tooltip, "Time code baseline");
}

// Beside a staff: the opening clef's area of the main score gives 14 with
// the staff in gHitPart; in another score nothing.
TEST_F (ScoreHitTest, StaffAreaClef)
{
    Staff (1, 1).m_flagsB |= CStaff::FLAGB_SHOW_CLEF;
    m_record.m_page = 0;
    m_record.m_system = 1;
    m_record.m_track = 1;
    m_record.m_measure = 2;
    const int f = static_cast<int> (Staff (1, 1).GetFontSize (0));
    const juce::Point<int> p { Line (1).GetLeft() + 1, Staff (1, 1).GetTopLineY (0) + 2 };
    ASSERT_TRUE (m_score.GetBar (2)->HitClef (p, 1) || m_score.GetBar (2)->HitClef ({ p.x + f, p.y }, 1));
    const juce::Point<int> inClef = m_score.GetBar (2)->HitClef (p, 1) ? p : juce::Point<int> (p.x + f, p.y);
    EXPECT_NE (m_score.HitStaffArea (inClef, m_record), 14);

    gScore = gMainScore = &m_score;
    EXPECT_EQ (m_score.HitStaffArea (inClef, m_record), 14);
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (m_record.m_pItem, m_score.GetBar (2));
    gScore = gMainScore = nullptr;
}

// A staff of a measure is repainted on its page with room around it;
// a measure outside the score repaints nothing.
TEST_F (ScoreHitTest, RepaintStaffArea)
{
    std::vector<std::pair<int, juce::Rectangle<int>>> repaints;
    gScoreViewLinks.repaintPageArea = [&repaints] (int page, const juce::Rectangle<int>& area) { repaints.emplace_back (page, area); };
    m_score.RepaintStaffArea (0, 5);
    m_score.RepaintStaffArea (0, 8);
    ASSERT_EQ (repaints.size(), 1u);
    EXPECT_EQ (repaints[0].first, 1);
    const CBar& bar = *m_score.GetBar (5);
    EXPECT_LT (repaints[0].second.getX(), bar.GetLeft());
    EXPECT_GT (repaints[0].second.getRight(), bar.GetRight());
    EXPECT_LT (repaints[0].second.getY(), Staff (2, 0).GetTopLineY (0));
}

// The band of an ossia row runs across the measure.
TEST_F (ScoreHitTest, RowRectSpansTheMeasure)
{
    const CTrkBar& trkBar = *m_score.GetTrkBar (1, 1);
    const CRect above = trkBar.GetRowRect (CStaff::OSSIA_ABOVE_ROW);
    const CRect below = trkBar.GetRowRect (CStaff::OSSIA_BELOW_ROW);
    const CBar& bar = *m_score.GetBar (1);
    EXPECT_EQ (above.m_x, bar.GetLeft());
    EXPECT_EQ (above.m_width, bar.GetWidth());
    EXPECT_EQ (below.m_x, bar.GetLeft());
    EXPECT_NE (above.m_y, below.m_y);
}
