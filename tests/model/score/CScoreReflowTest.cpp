// Re-flow of a score's measures into systems and pages, and the structure
// edits: inserting and adding measures, new systems and tracks.

#include "app/ProgramGlobals.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "notation/NoteFixture.h"
#include "music/TMeter.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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

        // Systems of a width: the page's text area is made that wide (at a
        // page scale of 100), since laying the pages out fits every system
        // to it.
        void SetWidth (int width)
        {
            m_score.m_pageScale = 100;
            m_score.m_paper.leftMargin = m_score.m_paper.width - m_score.m_paper.rightMargin - width;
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

    // Appends a page text of a page (location 0: that page alone).
    void AddPageText (CScore& score, int page, int location = 0)
    {
        std::array<std::uint8_t, 80> bytes {};
        auto* text = reinterpret_cast<CBarItem*> (bytes.data());
        text->m_type = PAGETEXT_OBJ;
        text->m_length = static_cast<std::int16_t> (bytes.size());
        text->SetRecordInt16 (TextField::PAGE_NUMBER, static_cast<std::int16_t> (page));
        text->SetRecordInt16 (TextField::LOCATION, static_cast<std::int16_t> (location));
        ASSERT_NE (score.m_pPageItems->InsertItemAt (score.GetNumPageItems(), *text), nullptr);
    }

    // The pages of the page items, in list order.
    std::vector<int> PageItemPages (CScore& score)
    {
        std::vector<int> pages;
        for (int n = 0; n < score.GetNumPageItems(); ++n)
            pages.push_back (CScore::GetPageItemPage (*score.GetPageItem (n)));
        return pages;
    }

    // n systems of the same count, then the remainder.
    std::vector<int> Runs (int size, int total)
    {
        std::vector<int> counts;
        for (; total > 0; total -= size)
            counts.push_back (std::min (size, total));
        return counts;
    }
}

// Empty measures count at least the engraver's 1400 spacing values, laid
// out in the system's spacing unit (96 here: 1344 score units each), and a
// system gives them its width less its opening (the first system's clef,
// key and meter, the others' clef) and its right edge gap. Counted so,
// five share a system 8000 wide (five fill 6720 of the later systems' room
// of about 7550, a sixth would overflow it by more than 400); a measure
// that overflows by 399 stays, by 400 it starts the next system; a system
// whose room is exactly six measures holds six. Any overflow of the score's
// last measure opens a system.
TEST_F (ScoreReflowTest, MinimumWidthsAndOverflow)
{
    EXPECT_EQ (Reflow(), Runs (5, 40));
    // The openings are kept: the re-flows below can move the systems.
    ASSERT_EQ (m_score.GetLine (0)->m_maxSpacing, 96);
    ASSERT_EQ (m_score.GetLine (1)->m_maxSpacing, 96);
    ASSERT_EQ (m_score.GetLine (1)->m_rightEdgeGap, 0);
    const int firstOpening = m_score.GetLine (0)->m_startOffset;
    const int laterOpening = m_score.GetLine (1)->m_startOffset;
    const int unit = gEngraver.emptyBarMinSpace * 96 / 100;
    ASSERT_GT (firstOpening, laterOpening);   // the first opening shows the key and meter

    // Six measures overflow a later system by 399 (kept) and by 400 (not);
    // the first system, its opening wider, still holds five.
    SetWidth (laterOpening + 6 * unit - 399);
    auto counts = Reflow();
    EXPECT_EQ (counts.front(), 5);
    EXPECT_EQ (counts[1], 6);
    SetWidth (laterOpening + 6 * unit - 400);
    EXPECT_EQ (Reflow(), Runs (5, 40));
    // Six fit the first system exactly.
    SetWidth (firstOpening + 6 * unit);
    EXPECT_EQ (Reflow(), Runs (6, 40));

    // Five fill the later systems but one unit: 40 = 8 × 5, and the last
    // measure alone overflows.
    SetWidth (laterOpening + 5 * unit - 1);
    counts = Reflow();
    EXPECT_EQ (counts.front(), 5);
    EXPECT_EQ (counts.back(), 1);
    SetWidth (laterOpening + 5 * unit);
    EXPECT_EQ (Reflow(), Runs (5, 40));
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
    // The flag is kept for systems that stand away from the margin (a
    // system at xPos 0 has not had its name column laid out).
    CLine& wide = *m_score.GetLine (2);
    EXPECT_FALSE (wide.m_overfull);
    wide.m_hOffset = 100;
    wide.Relayout();
    EXPECT_TRUE (wide.m_overfull);
    EXPECT_FALSE (m_score.GetLine (1)->m_overfull);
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

// A re-flow into fewer systems removes the last ones: the current system
// was one of them (the import's layout re-flows and then clears its marks
// through the current chain) and must not stay current once removed. The
// current system afterwards is none or one the score still holds.
TEST_F (ScoreReflowTest, TheCurrentSystemIsNoneOnceTheReflowRemovedIt)
{
    m_score.m_layout.barsPerSystem = true;
    m_score.m_layout.lowerBarCount = 4;
    m_score.m_layout.barCount = 4;
    SetWidth (100000);
    ASSERT_EQ (Reflow(), Runs (4, 40));
    m_score.GetLine (m_score.GetNumLines() - 1)->LinkChain();
    ASSERT_NE (gCurLine, nullptr);

    m_score.m_layout.lowerBarCount = 5;
    m_score.m_layout.barCount = 5;
    ASSERT_EQ (Reflow(), Runs (5, 40));
    bool live = gCurLine == nullptr;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        live = live || gCurLine == m_score.GetLine (l);
    EXPECT_TRUE (live) << "the current system is one the re-flow removed";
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

    // A blank page at 1 and one at the end; a text on the second page that
    // is not blank (page 2) and one on the blank page follow their kinds.
    m_score.GetBar (4)->m_lineBreak = 0;
    m_score.GetPage (1)->m_isBlank = 1;
    CPage* end = m_score.AddPage (m_score.GetNumPages());
    ASSERT_NE (end, nullptr);
    end->m_isBlank = 1;
    AddPageText (m_score, 2);
    AddPageText (m_score, 1);
    Reflow();
    EXPECT_EQ (PageItemPages (m_score), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (m_score.GetPage (0)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (1)->m_numLines, 0);
    EXPECT_EQ (m_score.GetPage (2)->m_numLines, 3);
    EXPECT_EQ (m_score.GetPage (2)->m_topLine, 3);
    EXPECT_EQ (m_score.GetPage (3)->m_numLines, 2);
    ASSERT_EQ (m_score.GetNumPages(), 5);
    EXPECT_TRUE (m_score.GetPage (4)->m_isBlank);
    EXPECT_EQ (m_score.GetLine (3)->m_pageNumber, 2);

    // Another re-flow keeps them; a new page before them moves them on.
    Reflow();
    EXPECT_EQ (PageItemPages (m_score), (std::vector<int> { 2, 1 }));
    ASSERT_NE (m_score.AddPage (1), nullptr);
    EXPECT_EQ (PageItemPages (m_score), (std::vector<int> { 3, 2 }));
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

// Running out of memory at each allocation in turn while measures are
// inserted: InsertBar and the callers that insert through it either succeed
// or throw TError 2; none of them answers null or false for it.
TEST_F (ScoreReflowTest, MeasureInsertsThrowWhenMemoryRunsOut)
{
    struct TCase
    {
        const char* name;
        bool (*insert) (CScore& score);
    };
    const TCase cases[] = {
        { "InsertBar", [] (CScore& s) { return s.InsertBar (1) != nullptr; } },
        { "AddBars", [] (CScore& s) { return s.AddBars (1, 2) != nullptr; } },
        { "InsertPageWithSystems", [] (CScore& s) { return s.InsertPageWithSystems (0, true); } },
    };
    for (const TCase& c : cases)
    {
        bool succeeded = false;
        int failures = 0;
        for (int allowed = 0; allowed < 64 && ! succeeded; ++allowed)
        {
            CScore score;
            ScoreFixture::Build (score, 2, 3, 1, 1);
            CRawMemory::FailAfter (allowed);
            try
            {
                succeeded = c.insert (score);
                EXPECT_TRUE (succeeded) << c.name << " answered a failure at " << allowed;
            }
            catch (const TError& error)
            {
                EXPECT_EQ (error.m_code, ERROR_OUT_OF_MEMORY) << c.name;
                ++failures;
            }
            CRawMemory::Reset();
        }
        EXPECT_TRUE (succeeded) << c.name;
        EXPECT_GT (failures, 0) << c.name << " never ran out of memory";
    }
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
    // The system counts the new staff once: drawing walks m_numStaves.
    for (int l = 0; l < score.GetNumLines(); ++l)
        EXPECT_EQ (score.GetLine (l)->m_numStaves, 2) << "system " << l;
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

// Deleting measures takes them from the last system, which goes when empty,
// and its page with it; the measures slide back.
TEST_F (ScoreReflowTest, DeleteMeasures)
{
    CScore score;
    ScoreFixture::Build (score, 2, 9, 4, 2);   // systems 4, 4, 1 on pages of 2
    ASSERT_EQ (score.GetNumPages(), 2);
    score.GetBar (5)->m_tempo = 4321;
    AddPageText (score, 1);   // goes with the page left without systems
    AddPageText (score, 0);
    score.DeleteBars (1, 2);
    EXPECT_EQ (PageItemPages (score), (std::vector<int> { 0 }));
    EXPECT_EQ (score.GetNumBars(), 7);
    EXPECT_EQ (score.GetTrack (1)->GetNumTrkBars(), 7);
    EXPECT_EQ (score.GetBar (3)->m_tempo, 4321);
    ASSERT_EQ (score.GetNumLines(), 2);
    EXPECT_EQ (score.GetLine (1)->m_numBars, 3);
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetBar (6)->m_number, 6);
    EXPECT_TRUE (score.GetBar (6)->IsLastElement());

    score.DeleteBars (50, 3);   // past the end: nothing
    EXPECT_EQ (score.GetNumBars(), 7);
}

// Moving a track moves its staff in every system; deleting one removes its
// track-bars and staves; the last track leaves an empty first system.
TEST_F (ScoreReflowTest, MoveAndDeleteTracks)
{
    CScore score;
    ScoreFixture::Build (score, 3, 4, 2, 1);
    for (int t = 0; t < 3; ++t)
        for (int l = 0; l < 2; ++l)
            score.GetLine (l)->GetStaff (t)->SetKey (t + 1);
    score.MoveTrack (0, 2);
    EXPECT_EQ (score.GetTrack (2)->m_uniqueId, 0);
    EXPECT_EQ (score.GetTrack (0)->m_uniqueId, 1);
    EXPECT_EQ (score.GetTrack (2)->m_number, 2);
    EXPECT_EQ (score.GetTrkBar (2, 3)->m_track, 2);
    for (int l = 0; l < 2; ++l)
    {
        EXPECT_EQ (score.GetLine (l)->GetStaff (2)->GetKey(), 1);
        EXPECT_EQ (score.GetLine (l)->GetStaff (0)->GetKey(), 2);
    }

    score.DeleteTrack (1);
    EXPECT_EQ (score.GetNumTracks(), 2);
    EXPECT_EQ (score.GetLine (1)->GetStaves()->GetCount(), 2);
    EXPECT_EQ (score.GetLine (1)->GetStaff (1)->GetKey(), 1);
    score.DeleteTrack (0);
    score.DeleteTrack (0);
    EXPECT_EQ (score.GetNumTracks(), 0);
    EXPECT_EQ (score.GetNumBars(), 0);
    EXPECT_EQ (score.GetNumLines(), 1);
    EXPECT_EQ (score.GetNumPages(), 1);
}

// Deleting the only shown staff of a system shows its neighbour (the next
// one, the one before for the last); a staff that is not the only one shown
// leaves the others as they are.
TEST_F (ScoreReflowTest, DeletedTrackHandsItsStaffOn)
{
    CScore score;
    ScoreFixture::Build (score, 3, 4, 2, 1);
    auto hide = [&] (int line, int staff) { score.GetLine (line)->GetStaff (staff)->m_flagsA &= ~CStaff::FLAGA_VISIBLE; };
    hide (0, 1);
    hide (0, 2);          // system 0 shows only staff 0
    hide (1, 0);
    hide (1, 1);          // system 1 shows only staff 2
    score.DeleteTrack (0);
    EXPECT_TRUE (score.GetLine (0)->IsStaffShown (0));     // the old staff 1
    EXPECT_FALSE (score.GetLine (0)->IsStaffShown (1));
    EXPECT_EQ (score.GetLine (1)->CountShownStaves(), 1);  // staff 0 was not shown there
    score.DeleteTrack (1);
    EXPECT_TRUE (score.GetLine (1)->IsStaffShown (0));     // the last staff hands on to the one before
    EXPECT_EQ (score.GetLine (1)->GetStaves()->GetCount(), 1);
}

// Staff-group names keep naming the same tracks: a group that takes in a
// new track grows, groups below move, a group loses a deleted track and one
// of that track alone goes. They show on the first system, or on every one
// with abbreviations.
TEST_F (ScoreReflowTest, GroupNamesFollowTrackEdits)
{
    CScore score;
    ScoreFixture::Build (score, 4, 4, 2, 1);
    auto group = [] (int top, int bottom) {
        TGroupName made;
        made.topTrack = top;
        made.bottomTrack = bottom;
        return made;
    };
    score.m_groupNames = { group (0, 1), group (2, 2), group (3, 3) };
    ASSERT_EQ (score.InsertTrack (1, false, 0), 1);
    auto ranges = [&] {
        std::vector<std::pair<int, int>> out;
        for (const TGroupName& group : score.m_groupNames)
            out.emplace_back (group.topTrack, group.bottomTrack);
        return out;
    };
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ (ranges(), (R { { 0, 2 }, { 3, 3 }, { 4, 4 } }));
    score.DeleteTrack (3);
    EXPECT_EQ (ranges(), (R { { 0, 2 }, { 3, 3 } }));
    score.DeleteTrack (0);
    EXPECT_EQ (ranges(), (R { { 0, 1 }, { 2, 2 } }));

    EXPECT_EQ (score.FindGroupName (*score.GetLine (0), 1), -1);
    score.m_settings.showGroupNames = true;
    EXPECT_EQ (score.FindGroupName (*score.GetLine (0), 1), 0);
    EXPECT_EQ (score.FindGroupName (*score.GetLine (0), 2), 1);
    EXPECT_EQ (score.FindGroupName (*score.GetLine (1), 2), -1);
    score.m_settings.showGroupAbbr = true;
    EXPECT_EQ (score.FindGroupName (*score.GetLine (1), 2), 1);
    score.RemoveGroupName (5);
    score.RemoveGroupName (0);
    EXPECT_EQ (ranges(), (R { { 2, 2 } }));
}

// A measure counted into a given system; a score without systems gets its
// first one and the measure at 0; a system outside the score gives null.
// A track-bar removed alone; every page emptied of systems.
TEST_F (ScoreReflowTest, MeasuresIntoAGivenSystem)
{
    CScore score;
    ScoreFixture::Build (score, 2, 4, 2, 2);
    CBar* bar = score.InsertBarInSystem (1, 1);
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->m_number, 1);
    EXPECT_EQ (score.GetNumBars(), 5);
    EXPECT_EQ (score.GetLine (1)->m_numBars, 3);
    EXPECT_EQ (score.GetLine (1)->m_firstBar, 2);
    EXPECT_EQ (score.InsertBarInSystem (0, 5), nullptr);

    CScore empty;
    ScoreFixture::Build (empty, 1, 0, 1, 1);
    empty.m_pLines->Resize (0);
    empty.m_pPages->Resize (0);
    ASSERT_NE (empty.InsertBarInSystem (7, 0), nullptr);
    EXPECT_EQ (empty.GetNumLines(), 1);
    EXPECT_EQ (empty.GetLine (0)->m_numBars, 1);

    score.RemoveTrackBar (1, 4);
    score.RemoveTrackBar (1, 40);
    score.RemoveTrackBar (9, 0);
    EXPECT_EQ (score.GetTrack (1)->GetNumTrkBars(), 4);
    EXPECT_EQ (score.GetTrack (0)->GetNumTrkBars(), 5);
    score.ClearPageLineCounts();
    EXPECT_EQ (score.GetPage (0)->m_numLines, 0);
}

// Renumbering follows the pages' counts; systems past the last measure go
// and measures left over get new systems.
TEST_F (ScoreReflowTest, UpdateLayout)
{
    CScore score;
    ScoreFixture::Build (score, 1, 10, 4, 3);   // 4, 4, 2
    score.GetLine (2)->m_numBars = 6;           // reaches the end early
    score.GetLine (1)->m_numBars = 0;
    EXPECT_EQ (score.UpdateLayout(), 3);
    EXPECT_EQ (score.GetLine (2)->m_firstBar, 4);

    score.GetLine (0)->m_numBars = 10;
    EXPECT_EQ (score.UpdateLayout(), 1);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 1);

    score.GetLine (0)->m_numBars = 3;
    EXPECT_EQ (score.UpdateLayout(), 4);
    EXPECT_EQ (score.GetLine (3)->m_numBars, 1);
}

// Renumbering measures the name column too: a shown name indents the first
// system by its width, and its measures start behind it.
TEST_F (ScoreReflowTest, UpdateLayoutIndentsForNames)
{
    CRecordingArtist artist;   // measures text without fonts
    gArtist = &artist;
    CScore score;
    ScoreFixture::Build (score, 1, 8, 4, 2);
    CTrack& track = *score.GetTrack (0);
    CTrackNames::SetName (track, "Flute");
    track.m_flags |= CTrack::SHOW_NAME;
    score.UpdateLayout();
    const CLine& first = *score.GetLine (0);
    EXPECT_GT (first.m_nameIndent, 0);
    EXPECT_GE (static_cast<int> (first.m_xPos), static_cast<int> (first.m_nameIndent));
    EXPECT_GE (static_cast<int> (score.GetBar (0)->m_xPos), static_cast<int> (first.m_xPos));
    EXPECT_EQ (static_cast<int> (score.GetLine (1)->m_nameIndent), 0);   // no abbreviation shown
}

// Deleting a system with its measures moves the later systems' first
// measures back; without them the measures stay; indices outside do nothing.
TEST_F (ScoreReflowTest, DeleteSystem)
{
    struct Case { int line; bool withBars; int bars; int lines; int firstOfSecond; int page0Lines; };
    const Case cases[] = {
        {  0, true,  6, 2, 4, 1 },    // first system, 4 measures go
        {  2, true,  8, 2, 4, 2 },    // last system, its 2 measures go
        {  1, false, 10, 2, 8, 1 },   // measures kept
        { -1, true,  10, 3, 4, 2 },   // outside: nothing
        {  3, true,  10, 3, 4, 2 },
    };
    for (const Case& c : cases)
    {
        CScore score;
        ScoreFixture::Build (score, 2, 10, 4, 2);   // systems 4, 4, 2 on pages of 2
        score.GetBar (9)->m_tempo = 777;
        score.DeleteLine (c.line, c.withBars);
        EXPECT_EQ (score.GetNumBars(), c.bars) << c.line;
        EXPECT_EQ (score.GetTrack (1)->GetNumTrkBars(), c.bars) << c.line;
        ASSERT_EQ (score.GetNumLines(), c.lines) << c.line;
        EXPECT_EQ (score.GetLine (1)->m_firstBar, c.firstOfSecond) << c.line;
        EXPECT_EQ (score.GetLine (1)->m_number, 1) << c.line;
        EXPECT_EQ (score.GetPage (0)->m_numLines, c.page0Lines) << c.line;
        EXPECT_TRUE (score.GetBar (c.bars - 1)->IsLastElement()) << c.line;
        if (c.withBars && c.line == 0)
        {
            EXPECT_EQ (score.GetBar (5)->m_tempo, 777);
        }
    }
}

// Deleting a page removes its systems and measures; the only page, an index
// outside and the linear view leave the score alone; losing page 0 keeps the
// first system's offsets on the new first system.
TEST_F (ScoreReflowTest, DeletePage)
{
    CScore score;
    ScoreFixture::Build (score, 2, 10, 2, 2);   // 5 systems of 2: pages of 2, 2, 1
    ASSERT_EQ (score.GetNumPages(), 3);
    score.GetLine (0)->m_hOffset = 11;
    score.GetLine (0)->m_vOffset = 22;
    score.GetLine (0)->m_nameOffset = 33;

    for (int outside : { -1, 3, 50 })
        score.DeletePage (outside);
    score.m_bLinearView = true;
    score.DeletePage (1);
    score.m_bLinearView = false;
    ASSERT_EQ (score.GetNumPages(), 3);
    ASSERT_EQ (score.GetNumBars(), 10);

    AddPageText (score, 2);        // goes with its page
    AddPageText (score, 2, 1);     // shown on every page: stays
    AddPageText (score, 1);        // stays on its page
    score.DeletePage (2);   // the last page
    EXPECT_EQ (PageItemPages (score), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (score.GetNumPages(), 2);
    EXPECT_EQ (score.GetNumLines(), 4);
    EXPECT_EQ (score.GetNumBars(), 8);

    score.DeletePage (0);   // the first page
    EXPECT_EQ (PageItemPages (score), (std::vector<int> { 1, 0 }));
    ASSERT_EQ (score.GetNumPages(), 1);
    ASSERT_EQ (score.GetNumLines(), 2);
    EXPECT_EQ (score.GetNumBars(), 4);
    EXPECT_EQ (score.GetTrack (0)->GetNumTrkBars(), 4);
    EXPECT_EQ (score.GetLine (0)->m_firstBar, 0);
    EXPECT_EQ (score.GetLine (0)->m_pageNumber, 0);
    EXPECT_EQ (score.GetLine (0)->m_hOffset, 11);
    EXPECT_EQ (score.GetLine (0)->m_vOffset, 22);
    EXPECT_EQ (score.GetLine (0)->m_nameOffset, 33);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 2);

    score.DeletePage (0);   // the only page stays
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetNumBars(), 4);
}

// A system for the importers: a fresh one at the front, a copy of the one
// before elsewhere, on the page given by index; none past the end.
TEST_F (ScoreReflowTest, InsertSystemAt)
{
    struct Case { int index; int page; bool made; bool copied; int at; };
    const Case cases[] = {
        {  0, 0, true,  false, 0 },   // first: fresh
        { -3, 0, true,  false, 0 },   // below: fresh at the front
        {  1, 1, true,  true,  1 },   // copies the system before
        {  3, 1, true,  true,  3 },   // after the last
        {  4, 1, false, false, 0 },   // past the end
    };
    for (const Case& c : cases)
    {
        CScore score;
        ScoreFixture::Build (score, 1, 6, 2, 2);   // 3 systems: pages of 2, 1
        for (int l = 0; l < 3; ++l)
            score.GetLine (l)->m_maxSpacing = 500 + l;
        CLine* line = score.InsertSystemAt (c.index, c.page);
        ASSERT_EQ (line != nullptr, c.made) << c.index;
        if (! c.made)
        {
            EXPECT_EQ (score.GetNumLines(), 3);
            continue;
        }
        EXPECT_EQ (score.GetNumLines(), 4) << c.index;
        EXPECT_EQ (line, score.GetLine (c.at)) << c.index;
        EXPECT_EQ (line->m_numBars, 0);
        EXPECT_EQ (line->m_pageNumber, c.page);
        EXPECT_EQ (score.GetPage (c.page)->m_numLines, c.page == 0 ? 3 : 2) << c.index;
        if (c.copied)
        {
            EXPECT_EQ (line->m_maxSpacing, 500 + c.at - 1) << c.index;
        }
        else
        {
            EXPECT_NE (line->m_maxSpacing, 500) << c.index;
        }
    }
}

// A page laid out like another: as many systems of as many empty measures,
// at the same offsets, before or after it; a page index outside fails.
TEST_F (ScoreReflowTest, InsertPageWithSystems)
{
    struct Case { int page; bool after; bool made; int newPage; int firstLine; int firstBar; };
    const Case cases[] = {
        {  0, false, true,  0, 0, 0 },   // before the first page
        {  0, true,  true,  1, 2, 6 },   // after the first page
        {  1, true,  true,  2, 3, 9 },   // after the last page
        { -1, false, false, 0, 0, 0 },
        {  2, false, false, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        CScore score;
        ScoreFixture::Build (score, 2, 9, 3, 2);   // 3 systems of 3: pages of 2, 1
        score.GetLine (0)->m_vOffset = 40;
        score.GetLine (1)->m_vOffset = 50;
        score.GetLine (1)->m_hOffset = 7;
        score.GetLine (2)->m_vOffset = 60;
        score.GetBar (0)->m_tempo = 1234;
        const bool made = score.InsertPageWithSystems (c.page, c.after);
        ASSERT_EQ (made, c.made) << c.page;
        if (! made)
        {
            EXPECT_EQ (score.GetNumPages(), 2);
            EXPECT_EQ (score.GetNumBars(), 9);
            continue;
        }
        const int systems = c.page == 0 ? 2 : 1;
        ASSERT_EQ (score.GetNumPages(), 3) << c.page;
        EXPECT_EQ (score.GetNumLines(), 3 + systems) << c.page;
        EXPECT_EQ (score.GetNumBars(), 9 + 3 * systems) << c.page;
        EXPECT_EQ (score.GetTrack (1)->GetNumTrkBars(), 9 + 3 * systems) << c.page;
        EXPECT_EQ (score.GetPage (c.newPage)->m_numLines, systems) << c.page;
        EXPECT_EQ (score.GetPage (c.newPage)->m_topLine, c.firstLine) << c.page;
        for (int i = 0; i < systems; ++i)
        {
            const CLine* line = score.GetLine (c.firstLine + i);
            EXPECT_EQ (line->m_numBars, 3);
            EXPECT_EQ (line->m_firstBar, c.firstBar + 3 * i);
            EXPECT_EQ (line->m_pageNumber, c.newPage);
            EXPECT_EQ (line->m_vOffset, c.page == 0 ? 40 + 10 * i : 60);
        }
        if (c.page == 0 && ! c.after)
        {
            // The old first system moves down below the new page's systems.
            EXPECT_EQ (score.GetLine (2)->m_vOffset, 1200);
            EXPECT_EQ (score.GetLine (2)->m_hOffset, 7);
            EXPECT_EQ (score.GetBar (6)->m_tempo, 1234);
        }
    }
}

// A bracket spanning the place of a new track takes in its staff in every
// system; one ending above it, or one of kind 7, stays; deleting a track in
// the bracket shrinks it again.
TEST_F (ScoreReflowTest, BracketsFollowTrackEdits)
{
    CScore score;
    ScoreFixture::Build (score, 4, 4, 2, 1);
    for (int l = 0; l < 2; ++l)
    {
        score.GetLine (l)->SetBracket (2, 0, 1, false);   // staves 0-1
        score.GetLine (l)->GetStaff (2)->m_brackets[0].type = 7;
        score.GetLine (l)->GetStaff (2)->m_brackets[0].staffSpan = 1;
    }
    // The span of the first bracket slot of the given kind on a staff.
    auto span = [&score] (int line, int staff, int kind)
    {
        for (const TBracket& bracket : score.GetLine (line)->GetStaff (staff)->m_brackets)
            if (bracket.type == kind)
                return static_cast<int> (bracket.staffSpan);
        return -1;
    };
    struct Step { int insertAt; int expect0; };
    const Step steps[] = {
        { 1, 2 },    // inside the bracket: it grows
        { 2, 3 },    // at its last staff: it grows
        { 5, 3 },    // below it: unchanged
    };
    for (const Step& step : steps)
    {
        ASSERT_EQ (score.InsertTrack (step.insertAt, false, 0), step.insertAt);
        for (int l = 0; l < 2; ++l)
            EXPECT_EQ (span (l, 0, 2), step.expect0) << step.insertAt << " system " << l;
    }
    EXPECT_EQ (span (0, 4, 7), 1);   // the kind-7 entry moved down, not grown

    score.DeleteTrack (1);
    for (int l = 0; l < 2; ++l)
        EXPECT_EQ (span (l, 0, 2), 2) << l;
}

namespace
{
    // The pages and systems a re-flow of count empty measures makes from a
    // shape (measures per system, systems per page) into systems of 8000.
    struct TLayoutRun { int pages = 0; int lines = 0; };
    constexpr int SYSTEM_WIDTH = 8000;

    TLayoutRun EmptyLayout (int count, int barsPerSystem, int systemsPerPage)
    {
        CScore score;
        ScoreFixture::BuildEmptyOnWidth (score, count, barsPerSystem, systemsPerPage, SYSTEM_WIDTH);
        score.ReflowBars (false, true, 0, nullptr);
        score.UpdateLayout();
        return { score.GetNumPages(), score.GetNumLines() };
    }
}

// Thousands of empty measures, as a few bytes of a damaged file or a far
// MIDI event make them, flow onto pages of a sane size from either shape:
// all measures in one system, or a system per measure on one page. (How
// their time grows with their number is measured by the large-score
// benchmark's growth figures, bench/README.md.)
TEST_F (ScoreReflowTest, EmptyMeasuresFlowOntoSanePages)
{
    struct TShape { const char* what; bool oneSystem; };
    const TShape shapes[] = { { "one system holding them all", true }, { "a system per measure on one page", false } };
    constexpr int MANY = 6000;
    for (const TShape& shape : shapes)
    {
        SCOPED_TRACE (shape.what);
        const TLayoutRun many = shape.oneSystem ? EmptyLayout (MANY, MANY, 1) : EmptyLayout (MANY, 1, MANY);
        // Five empty measures share a system, a page holds some systems.
        EXPECT_EQ (many.lines, MANY / 5);
        EXPECT_GT (many.pages, many.lines / 20);
        EXPECT_LT (many.pages, many.lines);
    }
}

// Measures added at the end of a long score and deleted from it, in one
// edit each (as the MIDI import makes the measures its events reach and
// drops the ones none reached): the score keeps its measures numbered in
// order. (Their cost's growth is measured by the large-score benchmark's
// growth figures.)
TEST_F (ScoreReflowTest, ManyMeasuresAddedAndDeletedKeepTheirNumbers)
{
    constexpr int MANY = 8000;
    CScore score;
    ScoreFixture::BuildLaidOut (score, 2, MANY, 4, 8);
    ASSERT_NE (score.AddBars (MANY, MANY), nullptr);
    EXPECT_EQ (score.GetNumBars(), 2 * MANY);
    EXPECT_EQ (score.GetBar (2 * MANY - 1)->m_number, 2 * MANY - 1);
    score.DeleteBars (MANY, MANY);
    EXPECT_EQ (score.GetNumBars(), MANY);
    EXPECT_EQ (score.GetBar (MANY - 1)->m_number, MANY - 1);
}
