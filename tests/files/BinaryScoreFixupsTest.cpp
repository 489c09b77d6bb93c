// The passes after a binary read: ottava chains joined, braced treble and
// bass tracks merged into one grand staff (and other pairs left apart), old
// track scales turned into staff sizes, and systems placed below the one
// above as the old files measured it.

#include "app/ProgramGlobals.h"
#include "files/BinaryScoreFixups.h"
#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class BinaryScoreFixupsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            BeginBinaryRead (0x0420, 0, false);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // An ottava record of a chain number at a vertical offset.
        static RawItems::TBytes ChainOttava (int chain, int vOffset)
        {
            RawItems::TBytes bytes = RawItems::Record (OTTAVA_OBJ, 98, 0, 0);
            auto& ottava = reinterpret_cast<COttava&> (bytes[0]);
            ottava.m_chainNumber = static_cast<std::uint8_t> (chain);
            ottava.m_vOffset = static_cast<std::int16_t> (vOffset);
            return bytes;
        }

        // The live items of a track-bar but its end.
        static std::vector<CBarItem*> Live (CScore& score, int t, int b)
        {
            std::vector<CBarItem*> out;
            for (CBarItem* item : score.GetTrkBar (t, b)->GetItems()->GetLiveRecords())
                if (item->GetType() != EOB_OBJ)
                    out.push_back (item);
            return out;
        }

        // A two-track score whose first staff opens a brace, the tracks in
        // the clefs given, a note on a staff of the upper track's first bar
        // and two notes in the lower track's.
        static void BracedPair (CScore& score, int upperClef, int lowerClef, int upperStaff)
        {
            ScoreFixture::Build (score, 2, 2, 2, 1);
            (*score.m_pLines)[0].GetStaff (0)->m_brackets[0].type = TBracket::BRACE;
            score.GetTrack (0)->SetClef (upperClef, true);
            score.GetTrack (1)->SetClef (lowerClef, true);
            RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(), { RawItems::Note (0, 0, 3, upperStaff) });
            RawItems::Fill (*score.GetTrkBar (1, 0)->GetItems(), { RawItems::Note (0, 0, 3), RawItems::Note (480, 100, 3) });
        }
    };
}

// Three bars of chain 7 become one ottava reaching two bars on, its
// segments at its offset; a different chain after them is left alone.
TEST_F (BinaryScoreFixupsTest, OttavaChainsJoin)
{
    CScore score;
    ScoreFixture::Build (score, 1, 4, 4, 1);
    RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(), { ChainOttava (7, -30) });
    RawItems::Fill (*score.GetTrkBar (0, 1)->GetItems(), { ChainOttava (7, -10) });
    RawItems::Fill (*score.GetTrkBar (0, 2)->GetItems(), { ChainOttava (7, -10) });
    RawItems::Fill (*score.GetTrkBar (0, 3)->GetItems(), { ChainOttava (9, -10) });
    JoinOldSpanners (score);

    const auto first = Live (score, 0, 0);
    ASSERT_EQ (first.size(), 1u);
    const auto& ottava = static_cast<const COttava&> (*first[0]);
    EXPECT_EQ (ottava.m_endBar, 2);
    for (const std::int16_t offset : ottava.m_lineVOffsets)
        EXPECT_EQ (offset, -30);
    EXPECT_TRUE (Live (score, 0, 1).empty());
    EXPECT_TRUE (Live (score, 0, 2).empty());
    ASSERT_EQ (Live (score, 0, 3).size(), 1u);
    EXPECT_EQ (static_cast<const COttava&> (*Live (score, 0, 3)[0]).m_endBar, 0);
}

// A treble track braced to a bass track below takes the bass notes onto
// its second staff (heads included) and the bass track goes; the staff
// loses its brace.
TEST_F (BinaryScoreFixupsTest, BracedTrebleAndBassMerge)
{
    CScore score;
    BracedPair (score, 0, 1, 0);
    MergeGrandStaffTracks (score);

    ASSERT_EQ (score.GetNumTracks(), 1);
    EXPECT_EQ (score.GetTrack (0)->m_trackType, 1);
    EXPECT_EQ (score.GetTrack (0)->m_numVoices, CTrack::NUM_VOICES);
    EXPECT_TRUE (score.m_settings.leftEdge);
    EXPECT_EQ ((*score.m_pLines)[0].m_numStaves, 1);
    EXPECT_EQ ((*score.m_pLines)[0].GetStaff (0)->m_brackets[0].type, 0);
    std::vector<std::pair<int, int>> notes;   // clock, staff
    for (CBarItem* item : Live (score, 0, 0))
        if (item->GetType() == NOTE_OBJ)
        {
            notes.emplace_back (item->GetClock(), item->GetStaff());
            EXPECT_EQ (static_cast<CRawNote&> (*item).GetPart (0)->GetStaff(), item->GetStaff());
        }
    std::sort (notes.begin(), notes.end());
    EXPECT_EQ (notes, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 1 }, { 480, 1 } }));
}

// Braced pairs in other clefs stay two tracks, every item on staff 0 (the
// upper track's note stood on staff 1).
TEST_F (BinaryScoreFixupsTest, OtherBracedPairsStayApart)
{
    struct TCase
    {
        int upper;
        int lower;
    };
    for (const TCase c : { TCase { 1, 1 }, TCase { 0, 0 } })
    {
        CScore score;
        BracedPair (score, c.upper, c.lower, 1);
        MergeGrandStaffTracks (score);
        ASSERT_EQ (score.GetNumTracks(), 2) << c.upper << c.lower;
        for (CBarItem* item : Live (score, 0, 0))
            EXPECT_EQ (item->GetStaff(), 0);
    }
}

// A track stored at scale 75 gets staff size 18, one at 0 the normal 24.
TEST_F (BinaryScoreFixupsTest, TrackScalesBecomeStaffSizes)
{
    CScore score;
    ScoreFixture::Build (score, 2, 1, 1, 1);
    score.GetTrack (0)->m_scalePct = 75;
    score.GetTrack (1)->m_scalePct = 0;
    ConvertOldSpacing (score);
    EXPECT_EQ (score.GetTrack (0)->m_staffSize, 18);
    EXPECT_EQ (score.GetTrack (1)->m_staffSize, 24);
    EXPECT_EQ (score.GetTrack (0)->m_scalePct, 0);
}

// A system that does not start a page is lowered by the height of the
// system above, from its first to its last shown staff, and twice that
// first staff's size in scale units (100 at 24 points, 75 at 18), besides
// the offset of the system above that every system on the same page loses;
// one that starts a page loses neither.
TEST_F (BinaryScoreFixupsTest, SystemsMeasuredFromTheSystemAbove)
{
    // The second system's offset after the pass, and the height of the first.
    const auto secondSystem = [] (int pointSize, bool startsPage, int& height) {
        CScore score;
        ScoreFixture::Build (score, 2, 2, 1, 2);   // two systems of a bar on one page
        score.m_pageScale = 15;   // no print-scale step: d is the stored offset
        for (int t = 0; t < 2; ++t)
            score.GetTrack (t)->m_scalePct = static_cast<std::uint8_t> (pointSize * 100 / 24);
        for (int l = 0; l < 2; ++l)
        {
            CLine& line = (*score.m_pLines)[l];
            line.m_vOffset = 1000;
            line.m_firstOnPage = l == 1 && startsPage ? 1 : 0;
        }
        ConvertOldSpacing (score);
        const CLine& first = (*score.m_pLines)[0];
        height = first.GetStaff (first.GetLastStaff())->m_staffY - first.GetStaff (first.GetFirstStaff())->m_staffY;
        return (*score.m_pLines)[1].m_vOffset;
    };
    struct TCase
    {
        int pointSize;
        int twiceSize;
    };
    for (const TCase& c : { TCase { 24, 200 }, TCase { 18, 150 } })
    {
        SCOPED_TRACE (c.pointSize);
        int height = 0;
        const int onNewPage = secondSystem (c.pointSize, true, height);
        EXPECT_GT (height, 0);
        EXPECT_EQ (onNewPage, 1000);
        const int samePage = secondSystem (c.pointSize, false, height);
        EXPECT_EQ (samePage, onNewPage - 1000 - (height + c.twiceSize));
    }
}
