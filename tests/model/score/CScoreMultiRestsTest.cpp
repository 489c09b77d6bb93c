// Runs of empty measures gathered into multi-measure rests: where a run
// breaks (a meter change, a note, a key change, the maximum) and what a run
// is made of (the count in its first measure, one rest a staff, the other
// measures hidden).

#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/TMeter.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    // A run: its first measure and its number of measures.
    struct TMultiRun
    {
        int first;
        int count;
        bool operator== (const TMultiRun&) const = default;
    };

    // The runs the measures record.
    std::vector<TMultiRun> RecordedRuns (CScore& score)
    {
        std::vector<TMultiRun> runs;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (score.GetBar (b)->m_multiBarAmount > 0)
                runs.push_back ({ b, score.GetBar (b)->m_multiBarAmount });
        return runs;
    }

    void PrintTo (const TMultiRun& run, std::ostream* os) { *os << "{" << run.first << "," << run.count << "}"; }

    // Fourteen measures of 4/4, one track of two staves: notes in measures
    // 0 and 9-13, measures 1-8 empty (before the case's change).
    void BuildRunScore (CScore& score)
    {
        ScoreFixture::BuildLaidOut (score, 1, 14, 4, 4);
        for (int b : { 0, 9, 10, 11, 12, 13 })
            RawItems::Fill (*score.GetTrkBar (0, b)->GetItems(), { RawItems::Note (0, 0, 1) });
    }
}

TEST (MultiRestRunsTest, WhereRunsBreak)
{
    struct TCase
    {
        const char* name;
        std::function<void (CScore&)> change;
        int maxRun;
        std::vector<TMultiRun> runs;
    };
    const TCase cases[] = {
        { "eight empty measures", [] (CScore&) {}, 16, { { 1, 8 } } },
        { "a meter change at the fifth",
          [] (CScore& s) {
              for (int b = 5; b < s.GetNumBars(); ++b)
                  s.GetBar (b)->m_meter.Init (TMeter::KIND_3_4, false);
          },
          16, { { 1, 4 }, { 5, 4 } } },
        { "a note in the fifth",
          [] (CScore& s) { RawItems::Fill (*s.GetTrkBar (0, 5)->GetItems(), { RawItems::Note (0, 0, 1) }); },
          16, { { 1, 4 }, { 6, 3 } } },
        { "a key change in the fifth",
          [] (CScore& s) {
              RawItems::Fill (*s.GetTrkBar (0, 5)->GetItems(),
                              { RawItems::Record (TItemType::KEYSIG_OBJ, GetItemTypeInfo (TItemType::KEYSIG_OBJ).length, 0, 0) });
          },
          16, { { 1, 4 }, { 5, 4 } } },
        { "one empty measure between notes",
          [] (CScore& s) {
              for (int b : { 2, 3, 4, 5, 6, 7, 8 })
                  RawItems::Fill (*s.GetTrkBar (0, b)->GetItems(), { RawItems::Note (0, 0, 1) });
          },
          16, {} },
        { "a maximum of three", [] (CScore& s) {
              RawItems::Fill (*s.GetTrkBar (0, 9)->GetItems(), {});
              RawItems::Fill (*s.GetTrkBar (0, 10)->GetItems(), { RawItems::Note (0, 0, 1) });
          }, 3, { { 1, 3 }, { 4, 3 }, { 7, 3 } } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        BuildRunScore (score);
        c.change (score);
        ASSERT_TRUE (score.MakeMultiRests (0, score.GetNumBars(), 2, c.maxRun, nullptr));
        EXPECT_EQ (RecordedRuns (score), c.runs);
    }
    ResetProgramGlobals();
}

// A run's first measure holds one rest on each staff of each track, the
// others are hidden; gathering again dissolves and remakes the same run.
TEST (MultiRestRunsTest, WhatARunIsMadeOf)
{
    ResetProgramGlobals();
    CScore score;
    BuildRunScore (score);
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE (score.MakeMultiRests (0, score.GetNumBars(), 2, 16, nullptr));
        int rests = 0;
        for (const CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
            rests += item->m_type == TItemType::MULTIREST_OBJ ? 1 : 0;
        EXPECT_EQ (rests, score.GetTrkBar (0, 1)->GetTrackStaffCount());
        EXPECT_FALSE (score.GetBar (1)->IsHidden());
        for (int b = 2; b <= 8; ++b)
            EXPECT_TRUE (score.GetBar (b)->IsHidden()) << b;
        EXPECT_FALSE (score.GetBar (9)->IsHidden());
    }
    ResetProgramGlobals();
}
