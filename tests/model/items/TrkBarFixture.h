#pragma once

// A small score for the track-bar service tests: tracks of 4/4 measures in
// systems and pages, with helpers that write notes, rests and their head
// parts into a track-bar.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace TrkBarFixture
{
    // One head of a note: staff position, pitch, the part's staff, its
    // links (tie bits) and accidental byte.
    struct THead
    {
        int sPos = 0;
        int pitch = 60;
        int staff = 0;
        int links = 0;
        int accFlags = 0;
    };

    // A note (type 144 or, with raw, 112) of a value index with its heads.
    RawItems::TBytes Note (int clock, int slot, int valueIndex, int voice, const std::vector<THead>& heads,
                           int staff = 0, bool raw = false);

    // The test base: program globals reset around each test.
    class Test : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // Builds the score.
        void Build (int tracks, int bars, int barsPerSystem = 4, int systemsPerPage = 1)
        {
            ScoreFixture::Build (m_score, tracks, bars, barsPerSystem, systemsPerPage);
        }
        // A track-bar of the score.
        CTrkBar& TrkBar (int track, int bar) { return *m_score.GetTrkBar (track, bar); }
        // Fills a track-bar with the records and answers them as items.
        std::vector<CBarItem*> Fill (CTrkBar& trkBar, const std::vector<RawItems::TBytes>& records)
        {
            RawItems::Fill (*trkBar.GetItems(), records);
            return RawItems::Records (*trkBar.GetItems());
        }

        CScore m_score;
    };
}
