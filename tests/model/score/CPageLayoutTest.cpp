// The vertical layout of a page: the legend's room, the room under the
// footers and the copyright block, vertical justification (and the pages it
// leaves alone), collision spacing of staves, and the linear view.

#include "app/ProgramGlobals.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TChainView.h"
#include "model/items/CTrkBar.h"
#include "notation/CRawNote.h"
#include "notation/NoteFixture.h"
#include "support/RawItems.h"
#include "model/items/CItemArray.h"
#include "prefs/TEngraverSettings.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    class PageLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The base lines of every system.
        std::vector<int> BaseYs()
        {
            std::vector<int> ys;
            for (int l = 0; l < m_score.GetNumLines(); ++l)
                ys.push_back (static_cast<int> (m_score.GetLine (l)->m_baseY));
            return ys;
        }

        // The vertical offsets of every system and staff.
        std::vector<int> Offsets()
        {
            std::vector<int> offsets;
            for (int l = 0; l < m_score.GetNumLines(); ++l)
            {
                const CLine& line = *m_score.GetLine (l);
                offsets.push_back (line.m_vOffset);
                for (int s = 0; s < line.m_numStaves; ++s)
                    offsets.push_back (line.GetStaff (s)->m_vOffset);
            }
            return offsets;
        }

        CScore m_score;
    };
}

// The legend lowers the first system of the score's first page by 1200
// (1500 with large chords); the system below follows it; another page's
// first system is not lowered.
TEST_F (PageLayoutTest, LegendRoomOnTheFirstPageOnly)
{
    ScoreFixture::Build (m_score, 1, 8, 2, 2);
    m_score.RelinkAll (false);
    m_score.GetPage (0)->Relayout();
    m_score.GetPage (1)->Relayout();
    const std::vector<int> plain = BaseYs();

    for (const bool large : { false, true })
    {
        SCOPED_TRACE (large ? "large chords" : "normal chords");
        m_score.m_settings.showLegend = true;
        m_score.m_settings.largeChords = large;
        m_score.GetPage (0)->Relayout();
        m_score.GetPage (1)->Relayout();
        const int room = large ? 1500 : 1200;
        EXPECT_EQ (BaseYs(), (std::vector<int> { plain[0] + room, plain[1] + room, plain[2], plain[3] }));
    }
}

// The usable height keeps the footers' room (150 and its offset each) or
// the copyright block's (150 a line and its offset, on page 0 or on every
// page with allPages), whichever is larger, at the page scale.
TEST_F (PageLayoutTest, UsableHeightUnderFootersAndCopyright)
{
    ScoreFixture::Build (m_score, 1, 4, 2, 1);
    m_score.RelinkAll (false);
    m_score.m_pageScale = 80;
    CPage& first = *m_score.GetPage (0);
    CPage& second = *m_score.GetPage (1);
    const int inner = first.GetInnerHeightUnits();
    EXPECT_EQ (first.GetUsableHeight(), inner);

    m_score.m_footers[0].SetText ("Page");
    m_score.m_footers[0].m_yOffset = 50;
    m_score.m_footers[1].SetText ("Publisher");
    EXPECT_EQ (first.GetFooterHeight(), 350);
    // R (350) = (35000 + 39) / 80 at 80 %.
    EXPECT_EQ (first.GetUsableHeight(), inner - 437);

    std::strcpy (m_score.m_titles[3].m_lines[0], "(c) Someone");
    std::strcpy (m_score.m_titles[3].m_lines[2], "All rights");
    m_score.m_titles[3].m_yOffset = 200;
    EXPECT_EQ (first.GetCopyrightHeight(), 500);
    EXPECT_EQ (second.GetCopyrightHeight(), 0);
    EXPECT_EQ (first.GetUsableHeight(), inner - 625);
    EXPECT_EQ (second.GetUsableHeight(), inner - 437);
    m_score.m_titles[3].m_allPages = 1;
    EXPECT_EQ (second.GetCopyrightHeight(), 500);
}

// Fewer than nine gaps: nothing changes.
TEST_F (PageLayoutTest, JustifyLeavesSmallPagesAlone)
{
    ScoreFixture::Build (m_score, 2, 4, 2, 2);
    m_score.RelinkAll (false);
    CPage& page = *m_score.GetPage (0);
    page.Relayout();
    const std::vector<int> offsets = Offsets();
    const std::vector<int> ys = BaseYs();
    page.JustifyVertically();
    EXPECT_EQ (Offsets(), offsets);
    EXPECT_EQ (BaseYs(), ys);
}

// Bad input: no staff is shown while the hidden three-row staves' rows give
// ten gaps; the page is left as it is, without a division by zero.
TEST_F (PageLayoutTest, JustifyWithoutShownStavesChangesNothing)
{
    ScoreFixture::Build (m_score, 5, 2, 2, 1);
    m_score.RelinkAll (false);
    CLine& line = *m_score.GetLine (0);
    for (int s = 0; s < 5; ++s)
    {
        CStaff& staff = *line.GetStaff (s);
        staff.SetStaffType (2);
        staff.m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    }
    CPage& page = *m_score.GetPage (0);
    page.Relayout();
    EXPECT_EQ (page.CountShownStaves(), 0);
    const std::vector<int> offsets = Offsets();
    const std::vector<int> ys = BaseYs();
    page.JustifyVertically();
    EXPECT_EQ (Offsets(), offsets);
    EXPECT_EQ (BaseYs(), ys);
}

// Systems of one shown staff each: only the system gaps widen, by half the
// free room's magnitude shared among the gaps, a system whose first staff is locked
// keeps its place, and the page is placed again before the operation ends.
TEST_F (PageLayoutTest, JustifySystemGapsAndPlacesThePageAgain)
{
    ScoreFixture::Build (m_score, 1, 8, 2, 4);
    m_score.RelinkAll (false);
    for (int l = 0; l < 4; ++l)
        m_score.GetLine (l)->GetStaff (0)->SetStaffType (2);
    m_score.GetLine (2)->GetStaff (0)->m_flagsA |= CStaff::FLAGA_LOCKED;
    CPage& page = *m_score.GetPage (0);
    page.Relayout();
    const std::vector<int> before = Offsets();

    // The page is over-full: the gaps widen by the magnitude all the same.
    const int free = page.GetUsableHeight() - 400 - m_score.GetLine (3)->GetContentBottom (true);
    const int f = std::abs ((free / 2) / 3);
    page.JustifyVertically();
    const std::vector<int> after = Offsets();
    // Offsets: system 0 and its staff, system 1 and its staff, ...
    EXPECT_EQ (after[0], before[0]);
    EXPECT_EQ (after[2], before[2] + f);
    EXPECT_EQ (after[4], before[4]);
    EXPECT_EQ (after[6], before[6] + f);
    for (int l = 1; l < 4; ++l)
    {
        const CLine& line = *m_score.GetLine (l);
        const CLine& above = *m_score.GetLine (l - 1);
        EXPECT_EQ (line.m_baseY, std::max<int> (line.m_vOffset, gEngraver.systemSpace - 25) + above.GetBottomExtent (false))
            << "system " << l;
    }
}

// A staff that stands too close below another is pushed down by its repel;
// a locked staff is never moved.
TEST_F (PageLayoutTest, CollidingStavesArePushedApartUnlessLocked)
{
    for (const bool locked : { false, true })
    {
        SCOPED_TRACE (locked ? "locked" : "free");
        CScore score;
        ScoreFixture::Build (score, 2, 2, 2, 1);
        score.RelinkAll (false);
        CLine& line = *score.GetLine (0);
        CStaff& lower = *line.GetStaff (1);
        lower.m_vOffset = 1;
        if (locked)
            lower.m_flagsA |= CStaff::FLAGA_LOCKED;
        score.GetPage (0)->Relayout();
        line.SpaceTextRows (1);
        if (locked)
            EXPECT_EQ (lower.m_repel[0], 0);
        else
            EXPECT_GT (lower.m_repel[0], 0);
    }
}

// The legend is an odd number of 600-unit cells: 14 cells of text width
// give 15, 15 stay 15.
TEST_F (PageLayoutTest, LegendWidthIsAnOddNumberOfCells)
{
    ScoreFixture::Build (m_score, 1, 2, 2, 1);
    m_score.RelinkAll (false);
    m_score.m_pageScale = 100;
    CPage& page = *m_score.GetPage (0);
    for (const int textWidth : { 8400, 9000 })
    {
        m_score.m_paper.leftMargin = m_score.m_paper.width - m_score.m_paper.rightMargin - textWidth;
        ASSERT_EQ (m_score.GetTextWidth (false), textWidth);
        CRect rect;
        EXPECT_EQ (page.GetLegendRect (rect), 720);
        EXPECT_EQ (rect.m_width, page.ScaleSixteenths (9000));
        EXPECT_EQ (rect.m_height, 2 * page.ScaleSixteenths (720));
    }
    m_score.m_settings.largeChords = true;
    CRect rect;
    EXPECT_EQ (page.GetLegendRect (rect), 900);
}

// In the linear view the system's first measure starts at or before 277
// view units and its staves are stacked from 1200.
TEST_F (PageLayoutTest, LinearViewPlacesTheFirstMeasure)
{
    ScoreFixture::Build (m_score, 1, 4, 4, 1);
    m_score.RelinkAll (false);
    m_score.m_bLinearView = true;
    m_score.m_linearWidth = 40000;
    CLine& line = m_score.m_line;
    line.Init (&m_score, 1);
    line.m_firstBar = 0;
    line.m_numBars = 4;
    m_score.m_linePage.Init (&m_score, 0, 0, 1);
    EXPECT_GT (m_score.m_linePage.Relayout(), 1200);
    EXPECT_EQ (line.m_baseY, 1200);
    const int left = m_score.GetBar (0)->GetLeft();
    EXPECT_LE (left, 277);
    line.m_xPos += 16;
    line.JustifyBars();
    EXPECT_GT (m_score.GetBar (0)->GetLeft(), 277 - 16);
}


// A two-row staff whose lower row holds a note reaching far up into the
// upper row gets repel[1] raised by the overlap, in at most four passes.
TEST_F (PageLayoutTest, HighNoteOnTheLowerRowRaisesItsRepel)
{
    ScoreFixture::Build (m_score, 1, 2, 2, 1);
    m_score.GetTrack (0)->m_trackType = 1;
    m_score.RelinkAll (false);
    CLine& line = *m_score.GetLine (0);
    CStaff& staff = *line.GetStaff (0);
    staff.SetStaffType (1);
    m_score.GetPage (0)->Relayout();
    line.SpaceTextRows (0);
    EXPECT_EQ (staff.m_repel[1], 0);

    CRawNote* note = NoteFixture::AddNote (*m_score.GetTrkBar (0, 0)->GetItems(), { 16 }, NOTE_OBJ);
    THeadPart& head = *note->GetPart (0);
    head.m_slide = static_cast<std::uint8_t> ((head.m_slide & ((1 << THeadPart::STAFF_SHIFT) - 1)) | (1 << THeadPart::STAFF_SHIFT));
    note->SetStaff (1);
    // The measure's note area as the measure drawing would publish it.
    TChainBar bar;
    bar.noteLeft = staff.GetLeftX() + 100;
    bar.width = 400;
    gChainView.bars = { bar };
    line.SpaceTextRows (0);
    EXPECT_GT (staff.m_repel[1], 0);
    EXPECT_LE (staff.m_repel[1], 4 * staff.UnscaleSixteenths (staff.GetHeight (-1)));

    // The raised repel moves the lower row: spacing the unchanged staff
    // again changes nothing.
    const std::vector<int> repels (std::begin (staff.m_repel), std::end (staff.m_repel));
    const int systemRepel = line.m_repel;
    const int lowerTop = staff.GetTop (1);
    line.SpaceTextRows (0);
    EXPECT_EQ (std::vector<int> (std::begin (staff.m_repel), std::end (staff.m_repel)), repels);
    EXPECT_EQ (line.m_repel, systemRepel);
    EXPECT_EQ (staff.GetTop (1), lowerTop);
}

// Two clefs of a staff that overlap sideways at least as much as they do
// vertically: the left one moves left by the horizontal overlap, the other
// stays.
TEST_F (PageLayoutTest, SpreadTextsMovesTheLeftItemSideways)
{
    ScoreFixture::Build (m_score, 1, 2, 2, 1);
    m_score.RelinkAll (false);
    m_score.GetPage (0)->Relayout();
    CLine& line = *m_score.GetLine (0);
    line.LinkChain();
    CStaff& staff = *line.GetStaff (0);
    TChainBar bar;
    bar.noteLeft = staff.GetLeftX() + 100;
    bar.width = 400;
    gChainView.bars = { bar };
    CItemArray& items = *m_score.GetTrkBar (0, 0)->GetItems();
    const auto left = RawItems::Clef (0, 100);
    const auto right = RawItems::Clef (0, 104);
    ASSERT_NE (items.AppendItem (*reinterpret_cast<const CBarItem*> (left.data())), nullptr);
    ASSERT_NE (items.AppendItem (*reinterpret_cast<const CBarItem*> (right.data())), nullptr);
    // The clefs, looked up again after the buffer grew.
    auto clefs = [&items] {
        std::vector<CBarItem*> found;
        for (CBarItem* item : items.GetLiveRecords())
            if (item->m_type == CLEF_OBJ)
                found.push_back (item);
        return found;
    };
    ASSERT_EQ (clefs().size(), 2u);
    CBarItem* a = clefs()[0];
    CBarItem* b = clefs()[1];
    gCurStaff = &staff;
    juce::Rectangle<int> ra, rb;
    a->GetBounds (ra);
    b->GetBounds (rb);
    ASSERT_LT (ra.getX(), rb.getX());
    ASSERT_GT (ra.getRight(), rb.getX());
    const int overlap = ra.getRight() - rb.getX();

    line.SpreadTexts (0);
    a = clefs()[0];
    b = clefs()[1];
    EXPECT_EQ (a->GetHOffset(), -staff.UnscaleSixteenths (overlap));
    EXPECT_EQ (b->GetHOffset(), 0);
}

// Fitting a page clears the repel values it measures again; a lone system
// taller than the usable height is pressed together, one that fits is not.
TEST_F (PageLayoutTest, FitSystemsPressesALoneOverfullSystem)
{
    ScoreFixture::Build (m_score, 4, 2, 2, 1);
    m_score.RelinkAll (false);
    CLine& line = *m_score.GetLine (0);
    CPage& page = *m_score.GetPage (0);
    line.m_repel = 500;
    line.GetStaff (1)->m_repel[0] = 300;
    page.FitSystems();
    EXPECT_EQ (line.m_repel, 0);
    EXPECT_EQ (line.GetStaff (1)->m_repel[0], 0);
    EXPECT_FLOAT_EQ (line.m_vScale, 0.0f);

    m_score.m_paper.height = m_score.m_paper.topMargin + m_score.m_paper.bottomMargin + 3000;
    page.FitSystems();
    EXPECT_GT (line.m_vScale, 0.0f);
    EXPECT_LT (line.m_vScale, 1.0f);
}
