#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "model/items/CItemArray.h"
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
// the first measure's opening tempo and key items are dropped; with the
// template kept only the items are dropped.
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

        for (const CBarItem* item : RawItems::Records (*score.GetBar (0)->GetItems()))
            EXPECT_TRUE ((item->m_flags & BAR_ITEM_DELETED) != 0);
        EXPECT_EQ (GetScoreInfoText (score.m_titles[0], 0), keep ? "" : "Nocturne");
        EXPECT_EQ (GetScoreInfoText (score.m_titles[2], 0), keep ? "" : "Anon.");
        EXPECT_EQ (score.GetBar (2)->m_meter.m_topNum, keep ? 4 : 3);
        gScore = nullptr;
    }
}
