// The chain kept for a scope is put back when the scope ends; its links
// follow their records when an array moves or removes them meanwhile, as
// the chain's own links do, so a kept system or staff that the scope's work
// removed is not made current again.

#include "app/ProgramGlobals.h"
#include "model/items/CArray.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"

#include <gtest/gtest.h>

namespace
{
    class CChainKeeperTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Staff 5 of ten kept while the scope links another staff and changes the
// array: what the kept link is once the scope ends.
TEST_F (CChainKeeperTest, KeptLinksFollowTheirRecords)
{
    struct TCase
    {
        const char* what;
        void (*change) (CArray<CStaff>& staves);
        int expected;   // the index the kept link has afterwards, -1 for null
    };
    const TCase cases[] = {
        { "nothing changed", [] (CArray<CStaff>&) {}, 5 },
        { "the storage grown and moved", [] (CArray<CStaff>& s) { s.Resize (40); }, 5 },
        { "records past it removed in place", [] (CArray<CStaff>& s) { s.RemoveRange (8, 2); }, 5 },
        { "the records from it on removed in place", [] (CArray<CStaff>& s) { s.RemoveRange (5, 5); }, -1 },
        { "the records from it on removed, the storage shrunk", [] (CArray<CStaff>& s) { s.Resize (2); }, -1 },
        { "the array cleared", [] (CArray<CStaff>& s) { s.Clear(); }, -1 },
    };
    for (const TCase& c : cases)
    {
        CArray<CStaff> staves;
        staves.Resize (10);
        gCurStaff = &staves[5];
        {
            const CChainKeeper keeper;
            gCurStaff = &staves[1];
            c.change (staves);
        }
        if (c.expected < 0)
            EXPECT_EQ (gCurStaff, nullptr) << c.what;
        else
            EXPECT_EQ (gCurStaff, &staves[c.expected]) << c.what;
    }
}

// Nested keepers each put back their own links, both followed; a link into
// another array is left alone.
TEST_F (CChainKeeperTest, NestedKeepersFollowAndRestoreInTurn)
{
    CArray<CStaff> staves;
    CArray<CStaff> others;
    staves.Resize (10);
    others.Resize (3);
    gCurStaff = &staves[7];
    {
        const CChainKeeper outer;
        gCurStaff = &others[2];
        {
            const CChainKeeper inner;
            gCurStaff = &staves[2];
            staves.Resize (40);
        }
        EXPECT_EQ (gCurStaff, &others[2]);
        staves.RemoveRange (6, 34);
    }
    EXPECT_EQ (gCurStaff, nullptr);
    gCurStaff = &staves[3];
    {
        const CChainKeeper keeper;
        others.Clear();
    }
    EXPECT_EQ (gCurStaff, &staves[3]);
}
