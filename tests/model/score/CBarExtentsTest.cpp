#include "model/items/TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"


namespace
{
    // Three tracks, six measures, two measures per system, two systems per
    // page; every system 19200 wide with its measures 9600 wide side by side.
    class BarExtentsTest : public TrkBarFixture::Test
    {
    protected:
        static constexpr int BAR_WIDTH = 9600;

        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (3, 6, 2, 2);
            for (int l = 0; l < m_score.GetNumLines(); ++l)
            {
                CLine& line = *m_score.GetLine (l);
                line.m_maxSpacing = 100;
                line.m_xPos = 0;
                line.m_width = 2 * BAR_WIDTH;
                line.m_firstOnPage = (l % 2 == 0) ? 1 : 0;
                for (int s = 0; s < line.m_numStaves; ++s)
                    line.GetStaff (s)->m_staffY = 1600 + s * 4800;
            }
            for (int b = 0; b < m_score.GetNumBars(); ++b)
            {
                CBar& bar = Bar (b);
                bar.m_xPos = (b % 2) * BAR_WIDTH;
                bar.m_width = BAR_WIDTH;
                bar.m_notesOffset = 200;
                bar.m_rightGap = 100;
            }
            Bar (0).LinkChain();
        }

        CBar& Bar (int index) { return *m_score.GetBar (index); }

        // A spacing value at the systems' spacing unit 100, in view units.
        int SpacingView (int value) { return static_cast<int> (m_score.ScoreToViewF (static_cast<float> (value))); }

        // The right edge of a system on its own page.
        int SystemRight (int index)
        {
            const CLine& line = *m_score.GetLine (index);
            const CPage& page = *m_score.GetPage (line.m_pageNumber);
            return m_score.GetPageLeftMargin (page.m_number) + page.ScaleSixteenths (line.m_xPos + line.m_width);
        }

        // Where the bar-level items stand over a staff of their own.
        static int OwnTop (const CStaff& staff)
        {
            return static_cast<int> (static_cast<float> (staff.GetTopLineY (0)) - 6.0f * staff.GetSpaceSize (0));
        }
    };
}

// Each gap reads its own field at the system's spacing unit, and the
// derived extents combine them.
TEST_F (BarExtentsTest, GapsAndDerivedExtents)
{
    CBar& bar = Bar (1);
    bar.m_meterGap = 310;
    bar.m_keyGap = 420;
    bar.m_notesOffset = 530;
    bar.m_otherGap = 140;
    bar.m_rightGap = 250;
    const struct { const char* name; int value; int expected; } cases[] = {
        { "meter", bar.GetMeterGap(), SpacingView (310) },   { "key", bar.GetLeftGap(), SpacingView (420) },
        { "notes", bar.GetNotesOffset(), SpacingView (530) }, { "slot", bar.GetSlotGap(), SpacingView (140) },
        { "right", bar.GetRightGap(), SpacingView (250) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, c.expected) << c.name;

    EXPECT_EQ (bar.GetNotesWidth(), bar.GetWidth() - bar.GetNotesOffset() - bar.GetRightGap());
    EXPECT_EQ (bar.GetMeterX(), bar.GetLeft() + bar.GetLeftGap() + bar.GetSlotGap());
    EXPECT_EQ (bar.GetNotesSpan(), bar.GetNotesRight() - bar.GetNotesLeft());
    EXPECT_EQ (bar.GetCenter(), (bar.GetRight() - bar.GetLeft()) / 2 + bar.GetLeft());
    EXPECT_EQ (bar.FractionToX (0), bar.GetLeft());
    EXPECT_NEAR (bar.FractionToX (1024), bar.GetLeft() + bar.GetWidth(), 1);
    EXPECT_NEAR (bar.FractionToX (512), bar.GetLeft() + bar.GetWidth() / 2, 1);
}

// An offset moves PosToX by the current staff's scale of sixteenths.
TEST_F (BarExtentsTest, PosToXOffsetScalesForTheStaff)
{
    CBar& bar = Bar (0);
    ASSERT_NE (gCurStaff, nullptr);
    for (const int offset : { 0, 160, -160, 1600 })
        EXPECT_EQ (bar.PosToXOffset (300, offset),
                   bar.PosToX (300) + static_cast<int> (gCurStaff->Scale (static_cast<float> (offset), 0) * 0.0625f))
            << offset;
    EXPECT_GT (bar.PosToXOffset (300, 1600), bar.PosToX (300));
    EXPECT_LT (bar.PosToXOffset (300, -1600), bar.PosToX (300));
}

// The offset found puts the item on the x (a sixteenth scales to less than
// a view unit, so every x is reached), on the measure's page or on a page
// given; right of the position it is the smallest that does (left of it
// offsets near 0 truncate to the same x, and the walk stops at the first).
TEST_F (BarExtentsTest, ItemXOffsetIsSmallestReachingTheX)
{
    CBar& bar = Bar (0);
    const CPage& page = *m_score.GetPage (0);
    const int base = bar.PosToX (512);
    for (const int dx : { -300, -37, -1, 0, 1, 5, 63, 250 })
    {
        const int x = base + dx;
        const int offset = bar.GetItemXOffset (x, 512, nullptr);
        EXPECT_EQ (base + page.ScaleSixteenths (offset), x) << dx;
        if (dx > 0)
        {
            EXPECT_LT (base + page.ScaleSixteenths (offset - 1), x) << dx;
        }
        EXPECT_EQ (bar.GetItemXOffset (x, 512, &page), offset) << dx;
    }
}

// Positions run on into the following measures and systems: within the
// measure PosToXAbs is PosToX, 1024 is the right edge, and on a later
// system the x continues from the end of this measure's system.
TEST_F (BarExtentsTest, PosToXAbsRunsOnAcrossMeasuresAndSystems)
{
    CBar& bar = Bar (0);
    for (const int p : { 0, 300, 1023 })
        EXPECT_EQ (bar.PosToXAbs (0, p, 0), bar.PosToX (p)) << p;
    EXPECT_EQ (bar.PosToXAbs (0, 1024, 0), bar.GetRight());
    EXPECT_EQ (bar.PosToXAbs (1, 1024, 0), Bar (1).GetRight());
    EXPECT_EQ (bar.PosToXAbs (1, 300, 0), Bar (1).PosToX (300));

    // Crossing into the next measure removes its opening room.
    CBar& next = Bar (1);
    const int shift = next.GetNotesOffset() + next.PosToX (0) - next.GetLeft();
    EXPECT_EQ (bar.PosToXAbs (0, 1024 + 300, 0), next.PosToX (300) - shift);

    // The next system continues this one; a further one adds its own span.
    const CBar& third = Bar (2);
    EXPECT_EQ (bar.PosToXAbs (2, 300, 0), third.PosToX (300) + SystemRight (0) - third.GetLeft());
    const CBar& fifth = Bar (4);
    EXPECT_EQ (bar.PosToXAbs (4, 300, 0),
               fifth.PosToX (300) + SystemRight (0) - third.GetLeft() + SystemRight (2) - fifth.GetLeft());

    // A measure offset past the score stays on its last measure.
    EXPECT_EQ (Bar (5).PosToXAbs (3, 1024, 0), Bar (5).GetRight());
    ASSERT_NE (gCurStaff, nullptr);
    EXPECT_EQ (bar.PosToXAbs (0, 300, 160),
               bar.PosToX (300) + static_cast<int> (gCurStaff->Scale (160.0f, 0) * 0.0625f));
}

// The bar-level staff's top: half-way to the shown staff above, above the
// staff of its own on the first system of a page, from the previous
// system's last shown staff otherwise; 0 with the beat chart hidden when the
// staff is not shown; a staff number past the staves becomes the last.
TEST_F (BarExtentsTest, BcStaffTop)
{
    enum { HIDE_STAFF_1 = 1, HIDE_TRACK_1 = 2, HIDE_STAFF_2_PREVIOUS = 4 };
    const struct
    {
        int bar, bcStaff, hide, storedStaff, aboveLine, aboveStaff;   // aboveStaff -1: own top; -2: not shown
    } cases[] = {
        { 0, 5, 0, 2, 0, 1 },                 // clamped
        { 0, 3, 0, 2, 0, 1 },                 // one past the last is clamped too
        { 0, 1, 0, 1, 0, 0 },
        { 0, 2, HIDE_STAFF_1, 2, 0, 0 },      // an invisible staff is passed over
        { 0, 0, 0, 0, 0, -1 },                // first system of its page
        { 2, 0, 0, 0, 0, 2 },                 // previous system's last staff
        { 2, 0, HIDE_STAFF_2_PREVIOUS, 0, 0, 1 },
        { 0, 1, HIDE_TRACK_1, 1, 0, -2 },
    };
    for (const auto& c : cases)
    {
        for (int l = 0; l < m_score.GetNumLines(); ++l)
            for (int s = 0; s < m_score.GetLine (l)->m_numStaves; ++s)
                m_score.GetLine (l)->GetStaff (s)->m_flagsA |= CStaff::FLAGA_VISIBLE;
        m_score.GetTrack (1)->m_viewFlags &= static_cast<std::uint8_t> (~CTrack::HIDDEN);
        CBar& bar = Bar (c.bar);
        CLine& line = *bar.GetLine();
        if (c.hide & HIDE_STAFF_1)
            line.GetStaff (1)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
        if (c.hide & HIDE_TRACK_1)
            m_score.GetTrack (1)->m_viewFlags |= CTrack::HIDDEN;
        if (c.hide & HIDE_STAFF_2_PREVIOUS)
            m_score.GetLine (0)->GetStaff (2)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
        bar.m_bcStaff = static_cast<std::uint8_t> (c.bcStaff);
        bar.m_flags |= CBar::SHOW_BEAT_CHART;

        const int top = bar.GetBcStaffTop();
        EXPECT_EQ (static_cast<int> (bar.m_bcStaff), c.storedStaff) << c.bar << "/" << c.bcStaff;
        const CStaff& own = *line.GetStaff (c.storedStaff);
        const int y = OwnTop (own);
        if (c.aboveStaff == -2)
        {
            EXPECT_EQ (top, 0);
            EXPECT_EQ (bar.m_flags & CBar::SHOW_BEAT_CHART, 0);
            continue;
        }
        EXPECT_NE (bar.m_flags & CBar::SHOW_BEAT_CHART, 0);
        if (c.aboveStaff == -1)
        {
            EXPECT_EQ (top, OwnTop (*line.GetStaff (0))) << c.bar << "/" << c.bcStaff;
            continue;
        }
        const CLine& aboveLine = *m_score.GetLine (c.aboveLine);
        const int bottom = aboveLine.GetStaff (c.aboveStaff)->GetBottomLineY (-1);
        EXPECT_EQ (top, y - (y - bottom) / 2) << c.bar << "/" << c.bcStaff << "/" << c.hide;
    }
}

// The tempo's beat in quarter notes: halves double it, a dot adds half.
TEST_F (BarExtentsTest, QuarterTempo)
{
    const struct { int tempo, noteValue, dot, quarters; } cases[] = {
        { 12000, 3, 0, 12000 }, { 12000, 3, 1, 18000 }, { 6000, 2, 0, 12000 }, { 8000, 4, 0, 4000 },
    };
    for (const auto& c : cases)
    {
        Bar (0).m_tempo = static_cast<std::uint16_t> (c.tempo);
        Bar (0).m_tempoNoteHead = c.noteValue;
        Bar (0).m_tempoNoteDot = c.dot;
        EXPECT_EQ (Bar (0).GetQuarterTempo(), c.quarters) << c.tempo << "/" << c.noteValue << "/" << c.dot;
    }
}
