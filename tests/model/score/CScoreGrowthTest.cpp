// Growing the score's arrays (measures, track-bars, systems, pages, tracks,
// staves) moves their records to new storage: the current-position chain,
// each measure's system and a context record taken before the growth must
// still reach the records they named, never the freed storage.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    class ScoreGrowthTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The position made current before the growth, by index.
    struct TPosition
    {
        int track = 1;
        int measure = 5;
        int system = -1;
        int page = -1;
        std::vector<int> systemOfBar;   // the system index of every measure
    };

    // One way of growing the score and the storage it moves.
    struct TGrowth
    {
        const char* what;
        std::function<const void* (CScore&, const TPosition&)> storage;
        std::function<void (CScore&)> grow;
    };
}

// Growth of every array of the score, one at a time, until its storage
// moves: the chain, the measures' systems and an earlier context still
// name the records at the same indexes.
TEST_F (ScoreGrowthTest, PositionSurvivesTheGrowthOfEveryArray)
{
    const TGrowth growths[] = {
        { "measures", [] (CScore& s, const TPosition&) -> const void* { return s.m_pBars->begin(); },
          [] (CScore& s) { s.InsertBar (s.GetNumBars()); } },
        { "track-bars", [] (CScore& s, const TPosition& p) -> const void* { return s.GetTrack (p.track)->m_trkBars.begin(); },
          [] (CScore& s) { s.InsertBar (s.GetNumBars()); } },
        { "systems", [] (CScore& s, const TPosition&) -> const void* { return s.m_pLines->begin(); },
          [] (CScore& s) { s.NewLine (s.GetNumLines(), nullptr); } },
        { "pages", [] (CScore& s, const TPosition&) -> const void* { return s.m_pPages->begin(); },
          [] (CScore& s) { s.InsertPage (s.GetNumPages()); } },
        { "tracks", [] (CScore& s, const TPosition&) -> const void* { return s.m_pTracks->begin(); },
          [] (CScore& s) { s.InsertTrack (-1, false, 0); } },
        { "staves", [] (CScore& s, const TPosition& p) -> const void* { return s.GetLine (p.system)->GetStaves()->begin(); },
          [] (CScore& s) { s.InsertTrack (-1, false, 0); } },
    };
    for (const TGrowth& growth : growths)
    {
        SCOPED_TRACE (growth.what);
        CScore score;
        ASSERT_TRUE (score.BuildStructure (2, 8, 0));
        TPosition at;
        at.system = score.GetBar (at.measure)->GetLine()->m_number;
        at.page = score.GetLine (at.system)->m_pageNumber;
        for (int b = 0; b < score.GetNumBars(); ++b)
            at.systemOfBar.push_back (score.GetBar (b)->GetLine()->m_number);

        score.SetCurPosition (at.track, 0, at.measure, 0);
        TScoreContext before;
        score.CopyContext (before);
        score.GetTrkBar (at.track, at.measure)->LinkChain();
        gFoundTrkBar = gCurTrkBar;

        const void* storage = growth.storage (score, at);
        for (int i = 0; i < 200 && growth.storage (score, at) == storage; ++i)
            growth.grow (score);
        ASSERT_NE (growth.storage (score, at), storage);

        CBar* bar = score.GetBar (at.measure);
        CTrkBar* trkBar = score.GetTrkBar (at.track, at.measure);
        CLine* line = score.GetLine (at.system);
        ASSERT_EQ (gCurBar, bar);
        EXPECT_EQ (gCurBar->m_number, at.measure);
        ASSERT_EQ (gCurTrkBar, trkBar);
        EXPECT_EQ (gCurTrkBar->GetBar(), bar);
        ASSERT_EQ (gFoundTrkBar, trkBar);
        EXPECT_EQ (gFoundTrkBar->GetBarIndex(), at.measure);
        ASSERT_EQ (gCurTrack, score.GetTrack (at.track));
        EXPECT_EQ (gCurTrack->GetTrkBar (at.measure), trkBar);
        ASSERT_EQ (gCurLine, line);
        EXPECT_EQ (gCurLine->m_number, at.system);
        ASSERT_EQ (gCurStaff, line->GetStaff (at.track));
        EXPECT_EQ (gCurStaff->m_number, at.track);
        ASSERT_EQ (gCurPage, score.GetPage (at.page));
        EXPECT_EQ (gCurPage->m_number, at.page);

        for (int b = 0; b < static_cast<int> (at.systemOfBar.size()); ++b)
        {
            const int expected = at.systemOfBar[static_cast<std::size_t> (b)];
            const CLine* system = score.GetBar (b)->GetLine();
            ASSERT_EQ (system, score.GetLine (expected));
            EXPECT_EQ (system->m_number, expected);
        }

        ASSERT_EQ (before.GetBar (score), bar);
        EXPECT_EQ (before.GetBar (score)->m_number, at.measure);
        ASSERT_EQ (before.GetTrkBar (score), trkBar);
        EXPECT_EQ (before.GetTrkBar (score)->GetBarIndex(), at.measure);
        ASSERT_EQ (before.GetTrack (score), score.GetTrack (at.track));
        ASSERT_EQ (before.GetLine (score), line);
        ASSERT_EQ (before.GetStaff (score), line->GetStaff (at.track));
        ASSERT_EQ (before.GetPage (score), score.GetPage (at.page));
        EXPECT_EQ (before.GetPage (score)->m_number, at.page);
    }
}
