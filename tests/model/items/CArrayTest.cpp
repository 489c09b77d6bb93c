// The containers: CArray's growth and shrink rule and element lifetimes,
// its legacy reader, and CStdArray's storage rule and error value.

#include "app/ProgramGlobals.h"
#include "model/items/CArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CStdArray.h"
#include "model/items/CurrentChain.h"
#include "model/items/TItemSV.h"
#include "model/score/CArrayItem.h"
#include "model/score/CStaff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Every construction and destruction of a probe element, in order.
    std::vector<std::string> gLifeLog;

    // An element that records its life and owns a heap value, as structure
    // records own their buffers.
    struct CProbeElement : CArrayItem
    {
        int* m_pOwned;

        CProbeElement() : m_pOwned (new int (0)) { gLifeLog.push_back ("new"); }
        explicit CProbeElement (int value) : m_pOwned (new int (value)) { gLifeLog.push_back ("new " + std::to_string (value)); }
        CProbeElement (const CProbeElement& other) : CArrayItem (other), m_pOwned (new int (*other.m_pOwned)) { gLifeLog.push_back ("copy " + std::to_string (*m_pOwned)); }
        CProbeElement (CProbeElement&& other) noexcept : CArrayItem (other), m_pOwned (std::exchange (other.m_pOwned, nullptr)) {}
        CProbeElement& operator= (CProbeElement&& other) noexcept
        {
            CArrayItem::operator= (other);
            std::swap (m_pOwned, other.m_pOwned);
            return *this;
        }
        ~CProbeElement()
        {
            if (m_pOwned != nullptr)
                gLifeLog.push_back ("delete " + std::to_string (*m_pOwned));
            delete m_pOwned;
        }

        // Reads one element from the fake stream: its value.
        template <class TStream>
        void ReadMac (void*, TStream& stream) { *m_pOwned = stream.ReadShort(); }
    };

    // A stream of the older binary format: a tag, then big-endian shorts.
    struct TFakeStream
    {
        std::uint32_t tag;
        std::vector<int> shorts;
        std::size_t next = 0;

        std::uint32_t ReadTag() { return tag; }
        int ReadShort() { return next < shorts.size() ? shorts[next++] : 0; }
        std::int64_t GetBytesLeft() const { return static_cast<std::int64_t> (2 * (shorts.size() - next)); }
    };

    constexpr std::uint32_t TAG_TRKL = 0x4C4B5254;   // "TRKL" as raw bytes

    enum class TProbeArrayError { OUT_OF_MEMORY };

    class CArrayTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gLifeLog.clear();
        }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The first element allocates 8, the ninth grows to 16; removals shrink the
// storage to the used count once it holds more than twice that.
TEST_F (CArrayTest, GrowsAndShrinksByTheRule)
{
    CArray<CProbeElement> array;
    array.Add (CProbeElement (0));
    EXPECT_EQ (array.GetAllocated(), 8);
    for (int i = 1; i < 9; ++i)
        array.Add (CProbeElement (i));
    EXPECT_EQ (array.GetCount(), 9);
    EXPECT_EQ (array.GetAllocated(), 16);

    array.Remove (0);
    EXPECT_EQ (array.GetAllocated(), 16);
    array.Remove (0);
    EXPECT_EQ (array.GetCount(), 7);
    EXPECT_EQ (array.GetAllocated(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (*array[i].m_pOwned, i + 2);

    array.Resize (100);
    EXPECT_EQ (array.GetAllocated(), (100 + 50 + 8) & ~7);
    array.Resize (3);
    EXPECT_EQ (array.GetAllocated(), 3);
}

// Replacing the storage moves the records: a link of the current-position
// chain follows its record to the same index of the new storage; a link to a
// record the array no longer holds, or into storage that was freed, becomes
// null; a link into another array stays.
TEST_F (CArrayTest, ChainLinksFollowTheirRecordsWhenTheStorageMoves)
{
    CArray<CStaff> staves;
    CArray<CStaff> others;
    others.Resize (1);
    staves.Resize (8);
    ASSERT_EQ (staves.GetAllocated(), 16);

    gCurStaff = &staves[5];
    const CStaff* storage = staves.begin();
    staves.Resize (17);
    ASSERT_NE (staves.begin(), storage);
    EXPECT_EQ (gCurStaff, &staves[5]);

    gCurStaff = &staves[3];
    storage = staves.begin();
    staves.RemoveRange (4, 13);
    ASSERT_NE (staves.begin(), storage);
    EXPECT_EQ (gCurStaff, &staves[3]);

    staves.RemoveRange (1, 3);
    ASSERT_EQ (staves.GetAllocated(), 1);
    EXPECT_EQ (gCurStaff, nullptr);

    gCurStaff = &staves[0];
    staves.Clear();
    EXPECT_EQ (gCurStaff, nullptr);

    gCurStaff = &others[0];
    staves.Resize (20);
    EXPECT_EQ (gCurStaff, &others[0]);
}

// A removal that keeps the storage leaves the records from the removed one
// on destroyed or moved: a link of the chain to an index the array still
// holds stays at that index, as when the storage moves; a link past the new
// end becomes null instead of pointing at a destroyed record (a system
// removed by the layout was then read through the current system link).
// Every way of removing records in place goes so.
TEST_F (CArrayTest, ChainLinksPastTheEndBecomeNullWhenRecordsAreRemovedInPlace)
{
    struct TCase
    {
        const char* what;
        int linked;
        void (*remove) (CArray<CStaff>& staves);
        int expected;   // the index the link keeps, -1 for null
    };
    const TCase cases[] = {
        { "the last record removed", 9, [] (CArray<CStaff>& s) { s.RemoveRange (9, 1); }, -1 },
        { "a record before the linked one removed", 9, [] (CArray<CStaff>& s) { s.RemoveRange (2, 1); }, -1 },
        { "the two last of a range removed", 8, [] (CArray<CStaff>& s) { s.RemoveRange (5, 2); }, -1 },
        { "a record after the linked one removed", 3, [] (CArray<CStaff>& s) { s.RemoveRange (7, 1); }, 3 },
        { "the linked index kept, its record moved down", 4, [] (CArray<CStaff>& s) { s.RemoveRange (2, 2); }, 4 },
        { "a range reaching past the end", 9, [] (CArray<CStaff>& s) { s.RemoveRange (8, 100); }, -1 },
        { "the last record removed by index", 9, [] (CArray<CStaff>& s) { s.Remove (9); }, -1 },
        { "the first record removed by index", 9, [] (CArray<CStaff>& s) { s.Remove (0); }, -1 },
        { "a shrinking resize", 8, [] (CArray<CStaff>& s) { s.Resize (8); }, -1 },
        { "a shrinking resize that keeps the linked one", 7, [] (CArray<CStaff>& s) { s.Resize (8); }, 7 },
    };
    for (const TCase& c : cases)
    {
        CArray<CStaff> staves;
        staves.Resize (10);
        const CStaff* storage = staves.begin();
        gCurStaff = &staves[c.linked];
        c.remove (staves);
        ASSERT_EQ (staves.begin(), storage) << c.what << ": the storage stays";
        if (c.expected < 0)
            EXPECT_EQ (gCurStaff, nullptr) << c.what;
        else
            EXPECT_EQ (gCurStaff, &staves[c.expected]) << c.what;
    }
}

// Removing destroys the element before the others move down; inserting
// copy-constructs in place; copies are deep; destruction goes in index order.
TEST_F (CArrayTest, ElementsAreCopiedMovedAndDestroyedAsObjects)
{
    {
        CArray<CProbeElement> array;
        array.Resize (3);
        for (int i = 0; i < 3; ++i)
            *array[i].m_pOwned = 10 + i;
        gLifeLog.clear();

        array.Remove (1);
        EXPECT_EQ (gLifeLog, (std::vector<std::string> { "delete 11" }));
        EXPECT_EQ (*array[1].m_pOwned, 12);

        CProbeElement five (5);
        gLifeLog.clear();
        array.Insert (0, five);
        EXPECT_EQ (*array[0].m_pOwned, 5);
        EXPECT_EQ (*array[1].m_pOwned, 10);

        CArray<CProbeElement> copy (array);
        *copy[0].m_pOwned = 50;
        EXPECT_EQ (*array[0].m_pOwned, 5);

        array.Move (0, 2);
        EXPECT_EQ (*array[0].m_pOwned, 10);
        EXPECT_EQ (*array[2].m_pOwned, 5);
        gLifeLog.clear();
    }
    // copy (50, 10, 12), then five, then array (10, 12, 5): reverse declaration order.
    EXPECT_EQ (gLifeLog, (std::vector<std::string> { "delete 50", "delete 10", "delete 12", "delete 5",
                                                      "delete 10", "delete 12", "delete 5" }));
}

// The legacy reader numbers elements by index; a wrong tag, a count out of
// bounds or one whose records the stream cannot hold throws and leaves the
// array as it was; an exhausted chunk is empty.
TEST_F (CArrayTest, ReadLegacyChecksTagAndCount)
{
    constexpr int PROBE_RECORD_BYTES = 2;   // a probe element reads one short
    CArray<CProbeElement> array;
    TFakeStream stream { TAG_TRKL, { 3, 7, 8, 9 } };
    array.ReadLegacy (static_cast<void*> (nullptr), stream, TAG_TRKL, 128, PROBE_RECORD_BYTES);
    ASSERT_EQ (array.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (array[i].m_number, i);
        EXPECT_EQ (*array[i].m_pOwned, 7 + i);
    }

    struct TCase { const char* what; TFakeStream stream; int code; };
    const TCase cases[] = {
        { "wrong tag", { 0x4C474150, { 1, 1 } }, ERROR_INVALID_FILE },
        { "negative count", { TAG_TRKL, { -4 } }, ERROR_CORRUPTED_FILE },
        { "count above the bound", { TAG_TRKL, { 32767 } }, ERROR_CORRUPTED_FILE },
        { "more records than bytes left", { TAG_TRKL, { 3, 7, 8 } }, ERROR_CORRUPTED_FILE },
        { "a few bytes asking for the most records", { TAG_TRKL, { 128, 1 } }, ERROR_CORRUPTED_FILE },
    };
    for (auto c : cases)
    {
        SCOPED_TRACE (c.what);
        try
        {
            array.ReadLegacy (static_cast<void*> (nullptr), c.stream, TAG_TRKL, 128, PROBE_RECORD_BYTES);
            ADD_FAILURE() << "no error thrown";
        }
        catch (const TError& error)
        {
            EXPECT_EQ (error.m_code, c.code);
        }
        EXPECT_EQ (array.GetCount(), 3);
        EXPECT_EQ (*array[2].m_pOwned, 9);
    }

    TFakeStream exhausted { TAG_TRKL, {} };
    array.ReadLegacy (static_cast<void*> (nullptr), exhausted, TAG_TRKL, 128);
    EXPECT_EQ (array.GetCount(), 0);
}

// Start capacity 128; SetCount keeps the storage between half and full
// capacity and otherwise reallocates to exactly the count; 0 goes back to
// 128; Add doubles; AddUnique skips equal values.
TEST_F (CArrayTest, StdArrayStorageRule)
{
    CStdArray<TItemSV, TProbeArrayError> array;
    EXPECT_EQ (array.GetCapacity(), 128);
    array.SetCount (100);
    EXPECT_EQ (array.GetCapacity(), 128);
    array.SetCount (50);
    EXPECT_EQ (array.GetCapacity(), 50);
    array.SetCount (0);
    EXPECT_EQ (array.GetCapacity(), 128);
    EXPECT_EQ (array.GetCount(), 0);

    EXPECT_TRUE (array.AddUnique ({ 1, 2 }));
    EXPECT_FALSE (array.AddUnique ({ 1, 2 }));
    EXPECT_TRUE (array.AddUnique ({ 2, 1 }));
    EXPECT_EQ (array.GetCount(), 2);

    for (int i = 2; i < 129; ++i)
        array.Add ({ i, i });
    EXPECT_EQ (array.GetCount(), 129);
    EXPECT_EQ (array.GetCapacity(), 256);
    EXPECT_EQ (array[128], (TItemSV { 128, 128 }));
}

// A refused allocation throws the instance's value 0 and keeps storage,
// count and capacity.
TEST_F (CArrayTest, StdArrayThrowsItsOwnErrorValue)
{
    CStdArray<int, TProbeArrayError> array;
    for (int i = 0; i < 128; ++i)
        array.Add (i);

    CRawMemory::FailAfter (0);
    EXPECT_THROW (array.Add (128), TProbeArrayError);
    EXPECT_THROW (array.SetCount (20), TProbeArrayError);
    try
    {
        array.SetCount (1000);
    }
    catch (TProbeArrayError error)
    {
        EXPECT_EQ (static_cast<int> (error), 0);
    }
    EXPECT_EQ (array.GetCount(), 128);
    EXPECT_EQ (array.GetCapacity(), 128);
    EXPECT_EQ (array[127], 127);

    EXPECT_THROW ((CStdArray<int, TProbeArrayError>()), TProbeArrayError);
    CRawMemory::Reset();
    array.Add (128);
    EXPECT_EQ (array.GetCapacity(), 256);
}
