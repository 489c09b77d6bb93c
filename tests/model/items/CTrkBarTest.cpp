// The track-bar: construction, copies that own their buffers, item creation
// and insertion, purging, head parts, the clock sort, clock recomputation
// and the "TrkBar" element.

#include "app/ProgramGlobals.h"
#include "model/items/CArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFactory.h"
#include "model/score/CBar.h"
#include "support/RawItems.h"
#include "tasks/core/TError.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RawItems;

namespace
{
    class TrkBarTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A track-bar holding the records and an end-of-bar item.
        static CTrkBar Filled (const std::vector<TBytes>& records)
        {
            CTrkBar trkBar;
            trkBar.Initialize (nullptr);
            Fill (*trkBar.GetItems(), records);
            return trkBar;
        }

        // The types and clocks of a track-bar's records, as "type@clock" pairs.
        static std::string Layout (CTrkBar& trkBar)
        {
            std::string text;
            for (const CBarItem* r : Records (*trkBar.GetItems()))
                text += std::to_string (r->m_type) + "@" + std::to_string (r->m_clock) + " ";
            return text;
        }
    };
}

TEST_F (TrkBarTest, ConstructsEmptyAndInitializesWithAnEndOfBarItem)
{
    CTrkBar trkBar;
    EXPECT_EQ (trkBar.m_type, TRKBAR_OBJ);
    EXPECT_EQ (trkBar.m_length, 84);
    EXPECT_EQ (trkBar.GetItems(), nullptr);
    EXPECT_EQ (trkBar.GetDataSize(), 0);

    trkBar.m_ossiaAbove = 7;
    CBarItem* endOfBar = trkBar.InitializeAt (nullptr, 3, 5);
    ASSERT_NE (endOfBar, nullptr);
    EXPECT_EQ (endOfBar->m_type, EOB_OBJ);
    EXPECT_EQ (trkBar.GetItems()->GetSize(), 20);
    EXPECT_EQ (trkBar.GetDataSize(), 20);
    EXPECT_EQ (trkBar.m_lineMap, 0x7C0);
    EXPECT_EQ (trkBar.m_ossiaAbove, 0);
    EXPECT_EQ (trkBar.m_track, 3);
    EXPECT_EQ (trkBar.GetBarIndex(), 5);
}

TEST_F (TrkBarTest, CopiesOwnTheirBuffersAndMovesTakeThem)
{
    CTrkBar original = Filled ({ Rest (0, 0, 3) });
    CTrkBar copy (original);
    ASSERT_NE (copy.GetItems(), original.GetItems());
    Records (*copy.GetItems())[0]->m_clock = 960;
    EXPECT_EQ (Records (*original.GetItems())[0]->m_clock, 0);

    CTrkBar moved (std::move (copy));
    EXPECT_EQ (copy.GetItems(), nullptr);
    EXPECT_EQ (Records (*moved.GetItems())[0]->m_clock, 960);

    // An array that grows and shrinks moves its track-bars; nothing is freed twice.
    CArray<CTrkBar> array;
    for (int i = 0; i < 20; ++i)
        array.Add (original);
    array.RemoveRange (2, 15);
    EXPECT_EQ (array.GetCount(), 5);
    EXPECT_EQ (Records (*array[4].m_pItems).size(), 1u);
}

TEST_F (TrkBarTest, CopyToTakesItemsAndBarSettingsButKeepsTheTargetsOwnFields)
{
    CTrkBar source = Filled ({ Rest (0, 0, 3), Rest (480, 256, 3) });
    source.m_number = 4;
    source.m_track = 2;
    source.m_ossiaBelow = 9;
    source.m_keyAtStart = 8;
    source.m_staffSelected[1] = 1;
    source.m_voiceUsed[0] = 1;
    source.m_useStaffMap = 1;

    CTrkBar target;
    target.m_linkedToPrevious = 1;
    target.m_elementFlags = ARRAY_ITEM_LAST;
    target.m_lineMap = 0x100;
    ASSERT_TRUE (source.CopyTo (target));

    ASSERT_NE (target.GetItems(), nullptr);
    EXPECT_NE (target.GetItems(), source.GetItems());
    EXPECT_EQ (target.GetItems()->GetSize(), source.GetItems()->GetSize());
    EXPECT_EQ (target.m_number, 4);
    EXPECT_EQ (target.m_track, 2);
    EXPECT_EQ (target.m_ossiaBelow, 9);
    EXPECT_EQ (target.m_keyAtStart, 8);
    EXPECT_EQ (target.m_staffSelected[1], 1);
    EXPECT_EQ (target.m_linkedToPrevious, 0);
    EXPECT_EQ (target.m_elementFlags, ARRAY_ITEM_LAST);
    EXPECT_EQ (target.m_voiceUsed[0], 0);
    EXPECT_EQ (target.m_useStaffMap, 0);
    EXPECT_EQ (target.m_lineMap, 0x100);

    // A source without a buffer leaves the target's buffer alone.
    CTrkBar empty;
    const auto* kept = target.GetItems();
    ASSERT_TRUE (empty.CopyTo (target));
    EXPECT_EQ (target.GetItems(), kept);
}

TEST_F (TrkBarTest, ARefusedCopyLeavesNoSharedBuffer)
{
    CTrkBar original = Filled ({ Rest (0, 0, 3) });
    CRawMemory::FailAfter (0);
    EXPECT_THROW ({ CTrkBar copy (original); }, TError);
    CTrkBar target;
    EXPECT_FALSE (original.CopyTo (target));
    EXPECT_EQ (target.GetItems(), nullptr);
}
