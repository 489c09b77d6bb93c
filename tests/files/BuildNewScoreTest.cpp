#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CTrkBarKeys.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

namespace
{
    class BuildNewScoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The dialog's key order: 8 is C, above 8 sharps, below 8 flats.
TEST_F (BuildNewScoreTest, KeyCodes)
{
    const int expected[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14 };
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ (NewScoreKeyCode (index), expected[index]) << index;
}

// Titles go into line 1 of their blocks, every measure takes the meter and
// the first measure's opening tempo and key items give way to the chosen
// tempo; with the template kept the items are only dropped.
TEST_F (BuildNewScoreTest, AppliesChoices)
{
    for (const bool keep : { false, true })
    {
        CScore score;
        score.BuildStructure (2, 3, 0);
        RawItems::Fill (*score.GetBar (0)->GetItems(),
                        { RawItems::Record (TEMPO_OBJ, 30, 0, 0), RawItems::Record (KEYSIG_OBJ, 32, 0, 0) });
        gScore = &score;

        NewScoreChoices choices;
        choices.keepTemplate = keep;
        choices.title = "Nocturne";
        choices.composer = "Anon.";
        choices.meterKind = TMeter::KIND_3_4;
        ASSERT_TRUE (BuildNewScore (choices));

        // The template's opening tempo and key go; unless the template is
        // kept, the chosen tempo (120 to the quarter by default) opens the
        // score instead.
        int liveTempos = 0;
        for (const CBarItem* item : RawItems::Records (*score.GetBar (0)->GetItems()))
        {
            if ((item->m_flags & BAR_ITEM_DELETED) != 0)
                continue;
            ASSERT_EQ (item->m_type, TEMPO_OBJ);
            EXPECT_EQ (item->m_length, CTempo::RECORD_LENGTH);
            EXPECT_EQ (static_cast<const CTempo*> (item)->GetValue(), 12000);
            ++liveTempos;
        }
        EXPECT_EQ (liveTempos, keep ? 0 : 1);
        EXPECT_EQ (GetScoreInfoText (score.m_titles[0], 0), keep ? "" : "Nocturne");
        EXPECT_EQ (GetScoreInfoText (score.m_titles[2], 0), keep ? "" : "Anon.");
        EXPECT_EQ (score.GetBar (2)->m_meter.m_topNum, keep ? 4 : 3);
        gScore = nullptr;
    }
}

// A chosen key opens every track in place of the key of its first
// track-bar (the opening signature ends up as the track's and its staves'
// key); key index 0 or a kept template leaves the tracks as they were.
TEST_F (BuildNewScoreTest, OpeningKeySignatures)
{
    struct TCase
    {
        int keyIndex;
        bool keep;
        int expectedKey;    // -1: the template's own keys stay
    };
    for (const TCase& c : { TCase { 10, false, 9 }, TCase { 3, false, 3 }, TCase { 0, false, -1 }, TCase { 10, true, -1 } })
    {
        CScore score;
        score.BuildStructure (2, 3, 0);
        gScore = &score;
        ASSERT_TRUE (CTrkBarKeys (*score.GetTrkBar (1, 0)).AddKeySig (0, 0, 5, false, false, false, 0, false, false, 0));

        NewScoreChoices choices;
        choices.keyIndex = c.keyIndex;
        choices.keepTemplate = c.keep;
        ASSERT_TRUE (BuildNewScore (choices));

        for (int t = 0; t < 2; ++t)
        {
            const int expected = c.expectedKey >= 0 ? c.expectedKey : (t == 1 ? 5 : 0);
            EXPECT_EQ (score.GetTrack (t)->m_key, expected) << c.keyIndex << " " << c.keep << " track " << t;
            EXPECT_EQ (score.GetLine (0)->GetStaff (t)->m_key, expected) << c.keyIndex << " " << c.keep << " track " << t;
        }
        gScore = nullptr;
    }
}
