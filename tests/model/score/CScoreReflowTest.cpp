// Re-flow of a score's measures into systems and pages, and the structure
// edits: inserting and adding measures, new systems and tracks.

#include "app/ProgramGlobals.h"
#include "model/items/CRawMemory.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "notation/NoteFixture.h"
#include "notation/TMeter.h"
#include "prefs/TEngraverSettings.h"
#include "support/ScoreFixture.h"
#include "tasks/core/TError.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreReflowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            // 40 empty measures on one system of the given width.
            ScoreFixture::Build (m_score, 1, 40, 40, 1);
            SetWidth (8000);
        }
        void TearDown() override { ResetProgramGlobals(); }

        void SetWidth (int width)
        {
            for (int l = 0; l < m_score.GetNumLines(); ++l)
                m_score.GetLine (l)->m_width = width;
        }

        // The measures of each system after a re-flow from the first.
        std::vector<int> Reflow (bool force = false)
        {
            m_score.ReflowBars (false, force, 0, nullptr);
            std::vector<int> counts;
            int next = 0;
            for (int l = 0; l < m_score.GetNumLines(); ++l)
            {
                EXPECT_EQ (m_score.GetLine (l)->m_firstBar, next) << "system " << l;
                counts.push_back (m_score.GetLine (l)->m_numBars);
                next += counts.back();
            }
            EXPECT_EQ (next, 40);
            return counts;
        }

        CScore m_score;
    };

    // n systems of the same count, then the remainder.
    std::vector<int> Runs (int size, int total)
    {
        std::vector<int> counts;
        for (; total > 0; total -= size)
            counts.push_back (std::min (size, total));
        return counts;
    }
}

// Empty measures count at least the engraver's 1400: five share 8000 (the
// sixth would overflow by 400); with 399 to spare six stay; at exactly the
// width six fit. Any overflow of the score's last measure opens a system.
TEST_F (ScoreReflowTest, MinimumWidthsAndOverflow)
{
    EXPECT_EQ (Reflow(), Runs (5, 40));
    SetWidth (8001);   // the sixth overflows by 399
    EXPECT_EQ (Reflow(), Runs (6, 40));
    SetWidth (8400);   // the sixth just fits
    EXPECT_EQ (Reflow(), Runs (6, 40));

    // 40 = 7 × 5 + 5 at 7000 and 1 unit less: the last measure alone overflows.
    SetWidth (6999);
    auto counts = Reflow();
    EXPECT_EQ (counts.front(), 5);
    EXPECT_EQ (counts.back(), 1);
}

// A measure wider than the system has a system of its own; the next one
// starts the next system.
TEST_F (ScoreReflowTest, WideMeasure)
{
    NoteFixture::AddRest (*m_score.GetTrkBar (0, 7)->GetItems(), 0);
    m_score.GetBar (7)->m_bcWidth = 20000;
    const auto counts = Reflow();
    ASSERT_GE (counts.size(), 3u);
    EXPECT_EQ (counts[0], 5);
    EXPECT_EQ (counts[1], 2);          // measures 5 and 6
    EXPECT_EQ (counts[2], 1);          // the wide measure 7, overfull
    EXPECT_EQ (m_score.GetLine (3)->m_firstBar, 8);
    EXPECT_TRUE (m_score.GetLine (2)->m_overfull);
}

// A system break after measure 4 starts a system at 5; a fixed system of 3 at
// measure 10 holds 10-12 whatever their widths; a break asked for on a
// system holding one measure waits unless forced.
TEST_F (ScoreReflowTest, ForcedAndFixedSystems)
{
    m_score.GetBar (3)->m_lineBreak = 2;
    m_score.GetBar (10)->m_makeSystem = 3;
    const auto counts = Reflow();
    EXPECT_EQ (counts[0], 4);
    EXPECT_EQ (m_score.GetLine (1)->m_firstBar, 4);
    bool fixed = false;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        if (m_score.GetLine (l)->m_firstBar == 10)
        {
            fixed = true;
            EXPECT_EQ (m_score.GetLine (l)->m_numBars, 3);
            EXPECT_EQ (m_score.GetLine (l + 1)->m_firstBar, 13);
        }
    EXPECT_TRUE (fixed);
}

// Breaks after measures 0 and 1: the second asks while measure 1 is alone,
// and is taken only when forced.
TEST_F (ScoreReflowTest, BreakOnASingleMeasure)
{
    m_score.GetBar (0)->m_lineBreak = 2;
    m_score.GetBar (1)->m_lineBreak = 2;
    EXPECT_EQ (Reflow()[1], 5);
    EXPECT_EQ (Reflow (true)[1], 1);
}

// With fixed bars per system of 4 every system holds four units; a
// multi-measure rest of 8 measures is one unit.
TEST_F (ScoreReflowTest, FixedBarsPerSystem)
{
    m_score.m_layout.barsPerSystem = true;
    m_score.m_layout.lowerBarCount = 4;
    m_score.m_layout.barCount = 4;
    SetWidth (100000);
    EXPECT_EQ (Reflow(), Runs (4, 40));

    m_score.GetBar (4)->m_multiBarAmount = 8;
    const auto counts = Reflow();
    EXPECT_EQ (counts[1], 11);   // measure 4 with its 7 followers and three more
    EXPECT_EQ (counts[0], 4);

    // A part's settings stand in for the score's.
    TBarsPerSystem part;
    part.barsPerSystem = true;
    part.lowerBarCount = 2;
    part.upperBarCount = 2;
    m_score.GetBar (4)->m_multiBarAmount = 0;
    m_score.ReflowBars (false, false, 0, &part);
    EXPECT_EQ (m_score.GetNumLines(), 20);
}

// Pages: a page break opens a page, fixed systems per page hold three, a
// blank page in the middle takes none and blank pages at the end survive.
TEST_F (ScoreReflowTest, Pages)
{
    Reflow();
    ASSERT_EQ (m_score.GetNumLines(), 8);
    EXPECT_EQ (m_score.GetPage (0)->m_topLine, 0);
    int placed = 0;
    for (int p = 0; p < m_score.GetNumPages(); ++p)
        placed += m_score.GetPage (p)->m_numLines;
    EXPECT_EQ (placed, 8);

    m_score.m_layout.systemsPerPage = true;
    m_score.m_layout.minSystemsPerPage = 3;
    m_score.m_layout.maxSystemsPerPage = 3;
    m_score.GetBar (4)->m_lineBreak = 1;   // after system 0's last measure
    Reflow();
    EXPECT_EQ (m_score.GetPage (0)->m_numLines, 1);
    EXPECT_EQ (m_score.GetPage (1)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (2)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (3)->m_numLines, 1);
    EXPECT_EQ (m_score.GetNumPages(), 4);
    EXPECT_TRUE (m_score.GetLine (1)->m_firstOnPage);
    EXPECT_TRUE (m_score.GetLine (3)->m_lastOnPage);

    // A blank page at 1 and one at the end.
    m_score.GetBar (4)->m_lineBreak = 0;
    m_score.GetPage (1)->m_isBlank = 1;
    CPage* end = m_score.AddPage (m_score.GetNumPages());
    ASSERT_NE (end, nullptr);
    end->m_isBlank = 1;
    Reflow();
    EXPECT_EQ (m_score.GetPage (0)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (1)->m_numLines, 0);
    EXPECT_EQ (m_score.GetPage (2)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (2)->m_topLine, 3);
    EXPECT_EQ (m_score.GetPage (3)->m_numLines, 2);
    ASSERT_EQ (m_score.GetNumPages(), 5);
    EXPECT_TRUE (m_score.GetPage (4)->m_isBlank);
    EXPECT_EQ (m_score.GetLine (3)->m_pageNumber, 2);
}

// A page scale of 0 from a file counts as 100 percent.
TEST_F (ScoreReflowTest, AvailableHeight)
{
    m_score.m_pageScale = 100;
    const int full = m_score.GetAvailableHeight();
    EXPECT_EQ (full, 13200 - 600 - 600);
    m_score.m_pageScale = 0;
    EXPECT_EQ (m_score.GetAvailableHeight(), full);
    m_score.m_pageScale = 50;
    EXPECT_EQ (m_score.GetAvailableHeight(), 2 * full);
}

// Inserting a measure at 0 of a 3/4 score copies the meter of the measure
// after it, which stops showing its signature; six added measures fill the
// last system to four and open systems for the rest.
TEST_F (ScoreReflowTest, InsertAndAddMeasures)
{
    CScore score;
    ScoreFixture::Build (score, 2, 3, 3, 1);
    for (int b = 0; b < 3; ++b)
    {
        score.GetBar (b)->m_meter.Init (TMeter::KIND_3_4, false);
        score.GetBar (b)->m_actualLength = 1440;
        score.GetBar (b)->m_tempo = 9000;
    }
    score.GetBar (0)->m_meter.SetShowMain (true);
    score.RelinkAll (false);

    CBar* added = score.InsertBar (0);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (score.GetNumBars(), 4);
    EXPECT_EQ (added->m_meter.m_topNum, 3);
    EXPECT_EQ (added->m_meter.m_barClocks, 1440);
    EXPECT_EQ (added->m_tempo, 9000);
    EXPECT_TRUE (added->m_meter.IsShowMain());
    EXPECT_FALSE (score.GetBar (1)->m_meter.IsShowMain());
    EXPECT_EQ (score.GetBar (3)->m_number, 3);
    EXPECT_TRUE (score.GetBar (3)->IsLastElement());
    EXPECT_EQ (score.GetTrack (1)->GetNumTrkBars(), 4);
    score.GetLine (0)->m_numBars = 4;
    score.GetLine (0)->m_numPhysicalBars = 4;

    CBar* first = score.AddBars (4, 6);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (score.GetNumBars(), 10);
    ASSERT_EQ (score.GetNumLines(), 3);
    EXPECT_EQ (score.GetLine (0)->m_numBars, 4);
    EXPECT_EQ (score.GetLine (1)->m_numBars, 4);
    EXPECT_EQ (score.GetLine (2)->m_numBars, 2);
    EXPECT_EQ (score.GetLine (2)->m_firstBar, 8);
    EXPECT_EQ (score.GetBar (9)->m_meter.m_barClocks, 1440);
    EXPECT_EQ (score.GetBar (9)->m_scoreTime, 9 * 1440);

    CBar* last = score.AppendBar();
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->m_number, 10);
    EXPECT_EQ (score.GetLine (2)->m_numBars, 3);
}

// Tracks: each gets a staff in every system and a new unique id; the 129th
// is refused; a key signature that cannot be copied refuses the track and
// leaves the score as it was.
TEST_F (ScoreReflowTest, InsertTracks)
{
    CScore score;
    ScoreFixture::Build (score, 1, 4, 2, 1);
    score.m_nextTrackId = 7;
    EXPECT_EQ (score.InsertTrack (0, false, 0), 0);
    EXPECT_EQ (score.GetNumTracks(), 2);
    EXPECT_EQ (score.GetTrack (0)->m_uniqueId, 7);
    EXPECT_EQ (score.GetLine (1)->GetStaves()->GetCount(), 2);
    EXPECT_EQ (score.GetTrack (1)->m_number, 1);
    EXPECT_EQ (score.GetTrack (0)->GetNumTrkBars(), 4);

    for (int t = 2; t < CScore::MAX_TRACKS; ++t)
        ASSERT_EQ (score.InsertTrack (-1, false, 0), t);
    EXPECT_EQ (score.InsertTrack (-1, false, 0), -1);
    EXPECT_EQ (score.InsertTrack (128, false, 0), -1);
    EXPECT_EQ (score.GetNumTracks(), CScore::MAX_TRACKS);

    // A key change in measure 2 is copied in concert pitch.
    CScore keyed;
    ScoreFixture::Build (keyed, 1, 4, 4, 1);
    auto bytes = NoteFixture::Storage (KEYSIG_OBJ, CKeySig::RECORD_LENGTH);
    auto* sig = reinterpret_cast<CKeySig*> (bytes.data());
    sig->m_key = 10;
    sig->m_concertKey = 8;
    ASSERT_NE (keyed.GetTrkBar (0, 2)->InsertItem (*sig, false), nullptr);
    ASSERT_EQ (keyed.InsertTrack (-1, false, 0), 1);
    const auto copied = keyed.GetTrkBar (1, 2)->GetItems()->GetLiveRecords();
    ASSERT_EQ (copied.size(), 1u);
    EXPECT_EQ (copied[0]->GetValue(), 8);

    // Running out of memory at each allocation in turn: the track is refused
    // (-1, never a track index) or the out-of-memory error is thrown, and the
    // score keeps its two tracks until the insert succeeds.
    bool refusedCopy = false;
    for (int allowed = 0; allowed < 32; ++allowed)
    {
        CRawMemory::FailAfter (allowed);
        int result = -2;
        try
        {
            result = keyed.InsertTrack (0, false, 0);
        }
        catch (const TError& error)
        {
            EXPECT_EQ (error.m_code, ERROR_OUT_OF_MEMORY);
        }
        CRawMemory::Reset();
        if (result == 0)
            break;
        refusedCopy = refusedCopy || result == -1;
        EXPECT_EQ (keyed.GetNumTracks(), 2) << allowed;
        EXPECT_EQ (keyed.GetLine (0)->GetStaves()->GetCount(), 2) << allowed;
    }
    EXPECT_TRUE (refusedCopy);
    EXPECT_EQ (keyed.GetNumTracks(), 3);
}
