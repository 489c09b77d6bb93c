// The packed item buffer: insertion by clock, resizing, duplicating,
// removing, counting, copying, refused allocations and damaged records.

#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // One record of a fixture buffer; the tag goes to byte 20 to tell records apart.
    struct TRec
    {
        TItemType type;
        int length;
        int clock;
        bool deleted = false;
        std::uint8_t tag = 0;
    };

    constexpr TRec EOB { EOB_OBJ, 20, 0 };

    // The raw bytes of a list of records.
    std::vector<std::uint8_t> Bytes (const std::vector<TRec>& records)
    {
        std::vector<std::uint8_t> bytes;
        for (const auto& r : records)
        {
            std::vector<std::uint8_t> rec (static_cast<std::size_t> (r.length < 20 ? 20 : r.length), 0);
            auto* item = reinterpret_cast<CBarItem*> (rec.data());
            item->m_type = static_cast<TItemType> (r.type);
            item->m_length = static_cast<std::int16_t> (r.length);
            item->m_clock = static_cast<std::int16_t> (r.clock);
            item->m_flags = r.deleted ? BAR_ITEM_DELETED : 0;
            if (rec.size() > 20)
                rec[20] = r.tag;
            bytes.insert (bytes.end(), rec.begin(), rec.end());
        }
        return bytes;
    }

    // Two byte runs one after the other.
    std::vector<std::uint8_t> Join (std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // An array holding exactly the given bytes.
    void SetContents (CItemArray& array, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE (array.SetSize (static_cast<std::int64_t> (bytes.size())));
        if (! bytes.empty())
            std::memcpy (array.GetData(), bytes.data(), bytes.size());
    }

    // The array's bytes.
    std::vector<std::uint8_t> Contents (const CItemArray& array)
    {
        return { array.GetData(), array.GetData() + array.GetSize() };
    }

    // The byte offset of a record in its array.
    std::int64_t OffsetIn (const CItemArray& array, const CBarItem* record)
    {
        return reinterpret_cast<const std::uint8_t*> (record) - array.GetData();
    }

    // A free-standing record to copy in.
    std::vector<std::uint8_t> TaggedRecord (TItemType type, int length, int clock, std::uint8_t tag)
    {
        return Bytes ({ { type, length, clock, false, tag } });
    }

    class CItemArrayTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The gap goes before the first live record of the clock, after them with
// the after flag, behind deleted records of the clock, and stays a zeroed
// end-of-bar item of length 20 with the clock stamped in.
TEST_F (CItemArrayTest, InsertSpaceFindsThePlaceForTheClock)
{
    struct TCase { const char* what; std::vector<TRec> records; int clock; bool after; std::int64_t offset; };
    const std::vector<TRec> four = { { NOTE_OBJ, 44, 0 }, { NOTE_OBJ, 44, 480 }, { REST_OBJ, 26, 480 }, { NOTE_OBJ, 44, 960 }, EOB };
    const TCase cases[] = {
        { "before the 480s", four, 480, false, 44 },
        { "after the 480s", four, 480, true, 44 + 44 + 26 },
        { "before the end", four, 5000, false, 44 + 44 + 26 + 44 },
        { "at the start", four, 0, false, 0 },
        { "behind a deleted 960", { { NOTE_OBJ, 44, 0 }, { NOTE_OBJ, 44, 960, true }, { NOTE_OBJ, 44, 960 }, EOB }, 960, false, 88 },
        { "buffer of only the end item", { EOB }, 480, false, 0 },
        { "empty buffer", {}, 480, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CItemArray array;
        SetContents (array, Bytes (c.records));
        const auto before = array.GetSize();
        CBarItem* gap = array.InsertSpace (c.clock, 44, c.after);
        ASSERT_NE (gap, nullptr);
        EXPECT_EQ (OffsetIn (array, gap), c.offset);
        EXPECT_EQ (array.GetSize(), before + 44);
        EXPECT_EQ (gap->m_type, EOB_OBJ);
        EXPECT_EQ (gap->m_length, 20);
        EXPECT_EQ (gap->m_clock, c.clock);
        for (int i = 20; i < 44; ++i)
            EXPECT_EQ (gap->GetBytes()[i], 0);
    }

    CItemArray array;
    EXPECT_EQ (array.InsertSpace (-30, 20, false)->m_clock, 0);
    EXPECT_EQ (array.InsertSpace (0, 19, false), nullptr);   // smaller than the stamp
    EXPECT_EQ (array.GetSize(), 20);
}

// A copy goes before the first live record whose clock reaches its own, or
// before the end-of-bar item.
TEST_F (CItemArrayTest, InsertItemByClockKeepsClockOrder)
{
    struct TCase { int clock; std::int64_t offset; };
    const TCase cases[] = { { 0, 0 }, { 1, 44 }, { 600, 44 + 26 + 44 }, { 960, 44 + 26 + 44 }, { 2000, 44 + 26 + 44 + 44 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clock);
        CItemArray array;
        SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0 }, { REST_OBJ, 26, 480 }, { NOTE_OBJ, 44, 960, true }, { NOTE_OBJ, 44, 960 }, EOB }));
        const auto record = TaggedRecord (NOTE_OBJ, 44, c.clock, 0x77);
        CBarItem* copy = array.InsertItemByClock (*reinterpret_cast<const CBarItem*> (record.data()));
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (OffsetIn (array, copy), c.offset);
        EXPECT_EQ (copy->GetBytes()[20], 0x77);
        EXPECT_TRUE (array.IsSound());
    }

    CItemArray empty;
    const auto record = TaggedRecord (NOTE_OBJ, 44, 480, 1);
    ASSERT_NE (empty.InsertItemByClock (*reinterpret_cast<const CBarItem*> (record.data())), nullptr);
    EXPECT_EQ (empty.GetSize(), 44);
}

// Growing adds zeroed bytes at the record's end and moves what follows;
// shrinking drops the record's last bytes; both keep the buffer sound.
TEST_F (CItemArrayTest, ResizeItemGrowsAndShrinksOneRecord)
{
    CItemArray array;
    SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0, false, 1 }, { NOTE_OBJ, 44, 480, false, 2 }, EOB }));
    std::memset (array.GetData() + 21, 0xCC, 23);

    CBarItem* grown = array.ResizeItem (array.GetItemAt (0), 16);
    ASSERT_NE (grown, nullptr);
    EXPECT_EQ (grown->m_length, 60);
    for (int i = 44; i < 60; ++i)
        EXPECT_EQ (grown->GetBytes()[i], 0);
    EXPECT_EQ (array.GetItemAt (1)->GetBytes()[20], 2);
    EXPECT_EQ (OffsetIn (array, array.GetItemAt (1)), 60);

    CBarItem* shrunk = array.ResizeItem (grown, -16);
    ASSERT_NE (shrunk, nullptr);
    EXPECT_EQ (shrunk->m_length, 44);
    EXPECT_EQ (shrunk->GetBytes()[43], 0xCC);
    EXPECT_EQ (array.GetSize(), 44 + 44 + 20);
    EXPECT_EQ (array.GetItemAt (1)->GetBytes()[20], 2);

    EXPECT_EQ (array.ResizeItem (shrunk, -30), nullptr);   // would leave 14 bytes
    CBarItem outside;
    EXPECT_EQ (array.ResizeItem (&outside, 4), nullptr);
    EXPECT_EQ (array.GetSize(), 108);
}

// A duplicate of the last item before the end item follows it directly.
TEST_F (CItemArrayTest, DuplicateItemPlacesTheCopyBehind)
{
    CItemArray array;
    SetContents (array, Bytes ({ { REST_OBJ, 26, 0, false, 1 }, { NOTE_OBJ, 44, 480, false, 9 }, EOB }));
    CBarItem* first = array.DuplicateItem (array.GetItemAt (1));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (OffsetIn (array, first), 26);
    EXPECT_EQ (array.CountItems(), 3);
    EXPECT_EQ (0, std::memcmp (array.GetItemAt (1), array.GetItemAt (2), 44));
    EXPECT_EQ (array.GetItemAt (3)->m_type, EOB_OBJ);
    EXPECT_TRUE (array.IsSound());
}

// Removing returns where the next record now starts; RemoveItem counts one
// record less, RemoveBytes leaves the count alone.
TEST_F (CItemArrayTest, RemoveItemAndRemoveBytes)
{
    CItemArray array;
    SetContents (array, Bytes ({ { REST_OBJ, 26, 0, false, 1 }, { NOTE_OBJ, 44, 480, false, 2 }, EOB }));
    array.SetCount (2);

    CBarItem* next = array.RemoveItem (array.GetItemAt (0));
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (OffsetIn (array, next), 0);
    EXPECT_EQ (next->GetBytes()[20], 2);
    EXPECT_EQ (array.GetCount(), 1);

    next = array.RemoveBytes (array.GetItemAt (0));
    EXPECT_EQ (next->m_type, EOB_OBJ);
    EXPECT_EQ (array.GetCount(), 1);
    EXPECT_EQ (array.RemoveItem (next), nullptr);   // the last record
    EXPECT_EQ (array.GetSize(), 0);
}

// Counting includes deleted records and stops at the end item.
TEST_F (CItemArrayTest, CountItemsIncludesDeletedRecords)
{
    CItemArray array;
    EXPECT_EQ (array.CountItems(), 0);
    SetContents (array, Bytes ({ EOB }));
    EXPECT_EQ (array.CountItems(), 0);
    SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0, true }, { REST_OBJ, 26, 0 }, { static_cast<TItemType> (99), 30, 0, true }, EOB }));
    EXPECT_EQ (array.CountItems(), 3);
}

// Records inserted by index count, and at most count records are stepped over.
TEST_F (CItemArrayTest, InsertItemAtStepsOverCountedRecordsOnly)
{
    CItemArray array;
    SetContents (array, Bytes ({ { TEXT_OBJ, 80, 0, false, 1 }, { TEXT_OBJ, 80, 0, false, 2 } }));
    array.SetCount (1);
    const auto record = TaggedRecord (PAGETEXT_OBJ, 80, 0, 3);
    CBarItem* copy = array.InsertItemAt (5, *reinterpret_cast<const CBarItem*> (record.data()));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (OffsetIn (array, copy), 80);
    EXPECT_EQ (array.GetCount(), 2);
    EXPECT_EQ (array.GetItemAt (2)->GetBytes()[20], 2);
}

// Whole-buffer copies: the target gets the bytes but keeps its count; a
// clone takes the count too. A record appended from the buffer itself is
// copied before the buffer moves.
TEST_F (CItemArrayTest, CopiesAndClonesTakeTheBytes)
{
    CItemArray source;
    SetContents (source, Bytes ({ { NOTE_OBJ, 44, 0, false, 5 }, EOB }));
    source.SetCount (7);

    CItemArray target;
    SetContents (target, Bytes ({ EOB, EOB, EOB }));
    target.SetCount (3);
    EXPECT_TRUE (source.CopyTo (target));
    EXPECT_EQ (Contents (target), Contents (source));
    EXPECT_EQ (target.GetCount(), 3);

    auto clone = source.Clone();
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (Contents (*clone), Contents (source));
    EXPECT_EQ (clone->GetCount(), 7);

    CBarItem* appended = source.AppendItem (*source.GetItemAt (0));
    ASSERT_NE (appended, nullptr);
    EXPECT_EQ (OffsetIn (source, appended), 44);
    EXPECT_EQ (appended->GetBytes()[20], 5);
    EXPECT_EQ (source.GetItemAt (2)->m_type, EOB_OBJ);
}

// When the heap refuses, every growing operation answers null or false and
// leaves the buffer exactly as it was; shrinking still works.
TEST_F (CItemArrayTest, RefusedAllocationsLeaveTheBufferUnchanged)
{
    CItemArray array;
    SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0, false, 1 }, { REST_OBJ, 26, 480 }, EOB }));
    const auto before = Contents (array);
    const auto record = TaggedRecord (NOTE_OBJ, 44, 240, 2);
    const auto& item = *reinterpret_cast<const CBarItem*> (record.data());

    CRawMemory::FailAfter (0);
    EXPECT_EQ (array.InsertSpace (0, 44, false), nullptr);
    EXPECT_EQ (array.InsertItemByClock (item), nullptr);
    EXPECT_EQ (array.AppendItem (item), nullptr);
    EXPECT_EQ (array.InsertItemAt (0, item), nullptr);
    EXPECT_EQ (array.ResizeItem (array.GetItemAt (0), 8), nullptr);
    EXPECT_EQ (array.DuplicateItem (array.GetItemAt (0)), nullptr);
    EXPECT_EQ (Contents (array), before);

    CRawMemory::Reset();
    CItemArray target;
    SetContents (target, Bytes ({ EOB }));
    CRawMemory::FailAfter (0);
    EXPECT_FALSE (array.CopyTo (target));
    EXPECT_EQ (Contents (target), Bytes ({ EOB }));
    EXPECT_EQ (array.Clone(), nullptr);

    ASSERT_NE (array.ResizeItem (array.GetItemAt (0), -4), nullptr);
    EXPECT_EQ (array.GetSize(), 40 + 26 + 20);
    EXPECT_TRUE (array.IsSound());
}

// Buffers with a record of length 0, 1 or 19, a negative length, or one
// running past the end: walks stop at the damage without leaving the buffer,
// insertions go before it, and CutDamaged closes the buffer there.
TEST_F (CItemArrayTest, DamagedRecordsAreNeverWalkedPast)
{
    const auto good = Bytes ({ { NOTE_OBJ, 44, 0, false, 1 }, { REST_OBJ, 26, 480 } });
    struct TCase { const char* what; std::vector<std::uint8_t> tail; };
    std::vector<std::uint8_t> runsPast = Bytes ({ { NOTE_OBJ, 44, 960 } });
    runsPast.resize (30);
    std::vector<std::uint8_t> negative = Bytes ({ { NOTE_OBJ, 44, 960 } });
    negative[8] = 0x00;
    negative[9] = 0x80;   // -32768
    const TCase cases[] = {
        { "length 0", Join (Bytes ({ { NOTE_OBJ, 0, 960 } }), std::vector<std::uint8_t> (20, 0)) },
        { "length 1", Join (Bytes ({ { NOTE_OBJ, 1, 960 } }), std::vector<std::uint8_t> (40, 0)) },
        { "length 19", Join (Bytes ({ { NOTE_OBJ, 19, 960 } }), std::vector<std::uint8_t> (40, 0)) },
        { "negative length", negative },
        { "runs past the end", runsPast },
        { "a short tail", std::vector<std::uint8_t> (7, 0xFF) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = good;
        bytes.insert (bytes.end(), c.tail.begin(), c.tail.end());
        CItemArray array;
        SetContents (array, bytes);

        EXPECT_FALSE (array.IsSound());
        EXPECT_EQ (array.CountItems(), 2);
        EXPECT_EQ (array.GetItemAt (2), nullptr);
        EXPECT_EQ (array.GetRecordAfter (array.GetItemAt (1)), nullptr);

        CBarItem* gap = array.InsertSpace (5000, 20, false);
        ASSERT_NE (gap, nullptr);
        EXPECT_EQ (OffsetIn (array, gap), 70);

        EXPECT_TRUE (array.CutDamaged());
        EXPECT_TRUE (array.IsSound());
        EXPECT_EQ (array.GetSize(), 70 + 20);
        EXPECT_EQ (array.GetItemAt (2)->m_type, EOB_OBJ);
        EXPECT_FALSE (array.CutDamaged());
    }
}

// A damaged record of the buffer is never copied, even when handed in directly.
TEST_F (CItemArrayTest, DamagedRecordOfTheBufferIsNotCopiedIntoIt)
{
    auto bytes = Bytes ({ { NOTE_OBJ, 44, 0 }, { NOTE_OBJ, 44, 960 } });
    bytes.resize (70);   // the second record claims 44 bytes but 26 are left
    CItemArray array;
    SetContents (array, bytes);
    const auto* damaged = reinterpret_cast<const CBarItem*> (array.GetData() + 44);
    EXPECT_EQ (array.AppendItem (*damaged), nullptr);
    EXPECT_EQ (array.InsertItemByClock (*damaged), nullptr);
    EXPECT_EQ (array.GetSize(), 70);
}

// Bytes behind the end item are cut; a sound buffer without one is closed.
TEST_F (CItemArrayTest, CutDamagedClosesTheBuffer)
{
    CItemArray array;
    SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0 }, EOB, { NOTE_OBJ, 44, 0 } }));
    EXPECT_TRUE (array.CutDamaged());
    EXPECT_EQ (array.GetSize(), 64);

    SetContents (array, Bytes ({ { NOTE_OBJ, 44, 0 } }));
    EXPECT_TRUE (array.CutDamaged());
    EXPECT_EQ (array.GetSize(), 64);
    EXPECT_EQ (array.GetItemAt (1)->m_type, EOB_OBJ);

    CItemArray empty;
    EXPECT_FALSE (empty.CutDamaged());
    EXPECT_EQ (empty.GetSize(), 0);
}

// Passing the font table along walks at most the counted records and never
// past the buffer's end or a damaged record, whatever the count says; the
// base behaviour leaves every record as it was.
TEST_F (CItemArrayTest, UpdateAllFontsStaysInsideTheBuffer)
{
    TFontStorage table[2] {};
    table[0].m_id = 3;
    std::memcpy (table[0].m_name, "Times", 6);
    table[1].m_id = 4;
    std::memset (table[1].m_name, 'A', TFontStorage::NAME_SIZE);   // a full name, no terminator

    std::vector<std::uint8_t> damaged = Bytes ({ { TEXT_OBJ, 44, 0, false, 1 }, { LYRIC_OBJ, 26, 480, true } });
    const auto runsPast = Bytes ({ { TEXT_OBJ, 60, 960 } });
    damaged.insert (damaged.end(), runsPast.begin(), runsPast.begin() + 30);
    const std::vector<std::vector<std::uint8_t>> buffers {
        {}, damaged, Bytes ({ { TEXT_OBJ, 44, 0 }, EOB }), Bytes ({ { static_cast<TItemType> (200), 24, 0 } }) };

    for (const auto& bytes : buffers)
        for (const int count : { -3, 0, 1, 2, 3, 50 })
        {
            SCOPED_TRACE ("buffer of " + std::to_string (bytes.size()) + " bytes, count " + std::to_string (count));
            CItemArray array;
            SetContents (array, bytes);
            array.SetCount (count);
            array.UpdateAllFonts (table);
            array.UpdateAllFonts ({});
            EXPECT_EQ (Contents (array), bytes);
        }
}
