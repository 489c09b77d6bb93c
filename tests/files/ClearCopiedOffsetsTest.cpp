// A score not read from the native file keeps no offsets copied from
// linked items: a dynamic's and a slur's copied offsets are cleared, other
// items and their fields are left as they are.

#include "app/ProgramGlobals.h"
#include "files/ScoreFileOpen.h"
#include "items/CDynamic.h"
#include "items/CSlur.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

TEST (ClearCopiedOffsetsTest, DynamicsAndSlursLoseTheirCopiedOffsets)
{
    ResetProgramGlobals();
    {
        CScore score;
        ScoreFixture::Build (score, 1, 2, 2, 1);
        RawItems::TBytes dynamic = RawItems::Record (DYNAMIC_OBJ, 48, 0, 0);
        RawItems::TBytes slur = RawItems::Spanner (SLUR_OBJ, 106, 0, 0, 0, 512, 0, 0, 60);
        RawItems::TBytes note = RawItems::Note (480, 256, QUARTER_NOTE_INDEX);
        auto& d = static_cast<CDynamic&> (RawItems::Item (dynamic));
        d.m_childOffset[0] = 120;
        d.m_childOffset[1] = -40;
        d.m_hOffset = 7;
        auto& s = static_cast<CSlur&> (RawItems::Item (slur));
        for (auto& offset : s.m_childOffsets)
            offset = 33;
        RawItems::Fill (*score.GetTrkBar (0, 1)->GetItems(), { dynamic, slur, note });

        ClearCopiedOffsets (score);

        const auto records = RawItems::Records (*score.GetTrkBar (0, 1)->GetItems());
        ASSERT_EQ (records.size(), 3u);
        const auto& readDynamic = static_cast<const CDynamic&> (*records[0]);
        EXPECT_EQ (readDynamic.m_childOffset[0], 0);
        EXPECT_EQ (readDynamic.m_childOffset[1], 0);
        EXPECT_EQ (readDynamic.m_hOffset, 7);
        for (const auto offset : static_cast<const CSlur&> (*records[1]).m_childOffsets)
            EXPECT_EQ (offset, 0);
        EXPECT_EQ (records[2]->GetClock(), 480);
    }
    ResetProgramGlobals();
}
