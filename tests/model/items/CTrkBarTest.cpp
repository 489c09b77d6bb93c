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
#include "support/TestEnvironment.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using RawItems::Fill;
    using RawItems::Grace;
    using RawItems::Item;
    using RawItems::Record;
    using RawItems::Records;
    using RawItems::Rest;
    using RawItems::SetDeleted;
    using RawItems::SetRatio;
    using RawItems::THead;
    using RawItems::Tuplet;

    // The tests write to program-wide state such as gHoldNoteValues and gMarkedItemServices and do
    // not put it back themselves, so the reset runs both before and after each test.
    class TrkBarTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A track-bar holding the records and an end-of-bar item.
        static CTrkBar Filled (const std::vector<RawItems::TBytes>& records)
        {
            CTrkBar trkBar;
            // Initialize has to come first: a constructed track-bar has no item buffer, so
            // GetItems would give Fill a null pointer.
            trkBar.Initialize (nullptr);
            Fill (*trkBar.GetItems(), records);
            return trkBar;
        }

        // The types and clocks of a track-bar's records, as "type@clock" pairs.
        static std::string Layout (CTrkBar& trkBar)
        {
            // Each pair ends with a space, so expected strings do too. The end-of-bar item is not
            // among the records listed, which is why an otherwise empty track-bar would give an
            // empty string.
            std::string text;
            for (const CBarItem* r : Records (*trkBar.GetItems()))
                text += std::to_string (ItemTypeCode (r->m_type)) + "@" + std::to_string (r->m_clock) + " ";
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

    // A value other than 0, so that the check further down shows InitializeAt clearing the field
    // rather than finding it clear.
    trkBar.m_ossiaAbove = 7;
    CBarItem* endOfBar = trkBar.InitializeAt (nullptr, 3, 5);
    ASSERT_NE (endOfBar, nullptr);
    EXPECT_EQ (endOfBar->m_type, EOB_OBJ);
    // The 20 bytes are the end-of-bar item alone; every other item adds its own length to this.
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
    // Writing through the copy and reading the original tells a deep copy from a shared buffer:
    // with a shared one both would show 960.
    Records (*copy.GetItems())[0]->m_clock = 960;
    EXPECT_EQ (Records (*original.GetItems())[0]->m_clock, 0);

    CTrkBar moved (std::move (copy));
    // The moved-from object is read on purpose. Its pointer must be null, or both destructors
    // would free the same buffer.
    EXPECT_EQ (copy.GetItems(), nullptr);
    EXPECT_EQ (Records (*moved.GetItems())[0]->m_clock, 960);

    // An array that grows and shrinks moves its track-bars; nothing is freed twice.
    CArray<CTrkBar> array;
    // Twenty copies, each with its own buffer, less the 15 that start at index 2 leave 5. The
    // element then at index 4 was added last, at index 19, so its one record shows that the buffer
    // came along when it moved down.
    for (int i = 0; i < 20; ++i)
        array.Add (original);
    array.RemoveRange (2, 15);
    EXPECT_EQ (array.GetCount(), 5);
    EXPECT_EQ (Records (*array[4].m_pItems).size(), 1u);
}

TEST_F (TrkBarTest, CopyToTakesItemsAndBarSettingsButKeepsTheTargetsOwnFields)
{
    // The source gets a distinct value in each field under test, and the target gets values of its
    // own below, so that each check can tell a copied field from a kept one.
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
    // The target's link does not survive the copy, unlike its m_elementFlags and m_lineMap, which
    // stay as they were set.
    EXPECT_EQ (target.m_linkedToPrevious, 0);
    EXPECT_EQ (target.m_elementFlags, ARRAY_ITEM_LAST);
    // The source has 1 in both this byte and m_useStaffMap, so the zeros show that neither field
    // travels with CopyTo.
    EXPECT_EQ (target.m_voiceUsed[0], 0);
    EXPECT_EQ (target.m_useStaffMap, 0);
    EXPECT_EQ (target.m_lineMap, 0x100);

    // A source without a buffer leaves the target's buffer alone.
    CTrkBar empty;
    const auto* kept = target.GetItems();
    // The result is true here as well, so success does not mean that the target now holds the
    // source's items.
    ASSERT_TRUE (empty.CopyTo (target));
    EXPECT_EQ (target.GetItems(), kept);
}

TEST_F (TrkBarTest, StaffSelectionBytes)
{
    CTrkBar trkBar;
    EXPECT_FALSE (trkBar.IsAnyStaffSelected());
    trkBar.SetStaffSelected (2, 1);
    EXPECT_TRUE (trkBar.IsAnyStaffSelected());
    // ALL_STAVES in place of a staff number writes every staff's byte, so this also clears staff 2
    // set above.
    trkBar.SetStaffSelected (CTrkBar::ALL_STAVES, 0);
    EXPECT_FALSE (trkBar.IsAnyStaffSelected());
    trkBar.SetStaffSelected (CTrkBar::ALL_STAVES, 1);
    EXPECT_EQ (trkBar.m_staffSelected[3], 1);
    // Staff numbers run from 0 to 3. The call with 4 must be ignored and must not be taken for
    // ALL_STAVES, which would clear the byte checked next.
    trkBar.SetStaffSelected (4, 0);   // no such staff
    EXPECT_EQ (trkBar.m_staffSelected[3], 1);
}

TEST_F (TrkBarTest, ARefusedCopyLeavesNoSharedBuffer)
{
    CTrkBar original = Filled ({ Rest (0, 0, 3) });
    // Allocations fail from here on, for the constructor and for CopyTo alike, so the original has
    // to be filled before this line. A constructor has no result to return and throws TError;
    // CopyTo reports the same failure as false.
    CRawMemory::FailAfter (0);
    EXPECT_THROW ({ CTrkBar copy (original); }, TError);
    CTrkBar target;
    EXPECT_FALSE (original.CopyTo (target));
    // The target must end with no buffer. Had it kept the source's pointer after the failed
    // allocation, two track-bars would own one buffer.
    EXPECT_EQ (target.GetItems(), nullptr);
}

TEST_F (TrkBarTest, CreateAndInsertPlaceItemsByClock)
{
    CTrkBar trkBar = Filled ({ Rest (0, 0, 3), Rest (480, 256, 3) });

    // No length is passed: the item gets the default for its type, 24 bytes for a clef. It goes in
    // ahead of the rest that has the same clock, 480.
    CBarItem* clef = trkBar.CreateItem (CLEF_OBJ, 480);
    ASSERT_NE (clef, nullptr);
    EXPECT_EQ (clef->m_length, 24);
    EXPECT_EQ (Layout (trkBar), "128@0 18@480 128@480 ");
    EXPECT_EQ (trkBar.CreateItem (PICTURE_OBJ, 0), nullptr);    // no default length
    // A negative clock is raised to 0, so this clef lands in front of the rest at 0.
    EXPECT_EQ (trkBar.CreateItem (CLEF_OBJ, -30)->m_clock, 0);

    RawItems::TBytes late = Record (DYNAMIC_OBJ, 46, -5, 0);
    // The clock of -5 is raised in the caller's record too, not just in the inserted copy. With
    // true as the second argument the dynamic lands behind both items at clock 0, while the
    // created clefs went ahead of the rests at their clocks.
    ASSERT_NE (trkBar.InsertItem (Item (late), true), nullptr);
    EXPECT_EQ (Item (late).m_clock, 0);                          // the source was raised
    EXPECT_EQ (Layout (trkBar), "18@0 128@0 20@0 18@480 128@480 ");

    // When memory is refused, both calls return null and leave the buffer as it was: the count
    // below is still the five records of the layout above.
    CRawMemory::FailAfter (0);
    EXPECT_EQ (trkBar.CreateItem (CLEF_OBJ, 0), nullptr);
    EXPECT_EQ (trkBar.InsertItem (Item (late), false), nullptr);
    CRawMemory::Reset();
    EXPECT_EQ (Records (*trkBar.GetItems()).size(), 5u);
}

TEST_F (TrkBarTest, PurgeDropsDeletedItemsAndRefitsLengths)
{
    RawItems::TBytes deleted = Rest (0, 0, 3);
    SetDeleted (deleted);
    RawItems::TBytes longClef = Record (CLEF_OBJ, 40, 0, 0);   // 16 bytes more than a clef's
    CTrkBar trkBar = Filled ({ deleted, longClef, Rest (480, 256, 3) });
    // Deleting marks the items but leaves them in the buffer, so the rest can still be reached by
    // its index on the next line and revived by clearing its flags. Purging is what takes the
    // other two out.
    trkBar.DeleteAllItems();
    Records (*trkBar.GetItems())[2]->m_flags = 0;   // the last rest lives again

    trkBar.PurgeDeletedItems();
    ASSERT_EQ (Layout (trkBar), "128@480 ");
    EXPECT_TRUE (trkBar.GetItems()->IsSound());

    // The same long clef, this time not deleted: purging keeps it but cuts it from 40 bytes to the
    // 24 its type needs. The buffer then holds 24 bytes of clef and 20 of end-of-bar item.
    CTrkBar refit = Filled ({ longClef });
    refit.PurgeDeletedItems();
    EXPECT_EQ (Records (*refit.GetItems())[0]->m_length, 24);
    EXPECT_EQ (refit.GetItems()->GetSize(), 24 + 20);
}

TEST_F (TrkBarTest, AddHeadPartsKeepsMarksBehindTheParts)
{
    RawItems::TBytes note = RawItems::Note (0, 0, 3, 0, 0, { THead { 0, 7, 480 } });
    // One mark of 6 bytes behind the head part.
    note[RhythmField::VALUE] |= 1 << 1;
    const std::uint8_t mark[6] = { 6, 0, 39, 1, 2, 3 };
    note.insert (note.end(), mark, mark + 6);
    // The record's length has to follow the bytes added by hand: 28 for the fixed part, 16 for the
    // head part and 6 for the mark make 50. The item is fetched again here because the insert may
    // have moved the vector's storage.
    Item (note).m_length = static_cast<std::int16_t> (note.size());
    CTrkBar trkBar = Filled ({ note });

    std::uint8_t part[16] = {};
    // Offset 9 marks the new part; the note's first part has 7, so the checks can tell which is
    // which and in what order they stand.
    part[RhythmField::PART_OFFSET] = 9;
    // The grown note is read through the returned pointer, not through the one passed in.
    CBarItem* grown = trkBar.AddHeadParts (Records (*trkBar.GetItems())[0], part, 1);
    ASSERT_NE (grown, nullptr);
    EXPECT_EQ (grown->m_length, 28 + 32 + 6);
    EXPECT_EQ (GetNumHeadParts (*grown), 2);
    EXPECT_EQ (GetPartOffset (*grown, 0), 7);
    EXPECT_EQ (GetPartOffset (*grown, 1), 9);
    // The mark began at byte 44, after 28 fixed bytes and one part of 16. With a second part it
    // has to begin at 28 + 2 * 16 = 60, its six bytes unchanged.
    EXPECT_EQ (0, std::memcmp (grown->GetBytes() + 60, mark, 6));
    EXPECT_TRUE (trkBar.GetItems()->IsSound());
}

// Each case: records in buffer order (told apart by their slots) and the
// slots in the order SortItems leaves them.
TEST_F (TrkBarTest, SortItemsOrdersByClockWithTheTieBreak)
{
    auto note = [] (int clock, int slot, int staff = 0, int offset = 0) {
        return RawItems::Note (clock, slot, 3, staff, 0, { THead { staff, offset, 480 } });
    };
    // The record is taken by value, so the flag is set on a copy that is then returned and can be
    // used inside the table.
    auto deleted = [] (RawItems::TBytes r) { SetDeleted (r); return r; };
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> records;
        std::vector<int> slots;
    };
    // Apart from the first case and the deleted item at 960, all records share clock 0, so the
    // tie-break alone decides. A deleted note no longer yields to a clef at its clock, yet a
    // deleted item with a later clock still moves behind. The chain case needs a full reversal,
    // which one pass of swapping neighbours could not give.
    const TCase cases[] = {
        { "smaller clock first", { note (480, 1), Record (CLEF_OBJ, 24, 0, 2) }, { 2, 1 } },
        { "clef before a note", { note (0, 1), Record (CLEF_OBJ, 24, 0, 2) }, { 2, 1 } },
        { "clef before a symbol", { Record (SYMBOL_OBJ, 70, 0, 1), Record (CLEF_OBJ, 24, 0, 2) }, { 2, 1 } },
        { "key signature and clef keep order", { Record (KEYSIG_OBJ, 32, 0, 1), Record (CLEF_OBJ, 24, 0, 2) }, { 1, 2 } },
        { "dynamic before hairpin", { Record (HAIRPIN_OBJ, 132, 0, 1), Record (DYNAMIC_OBJ, 46, 0, 2) }, { 2, 1 } },
        { "dynamic then hairpin stays", { Record (DYNAMIC_OBJ, 46, 0, 1), Record (HAIRPIN_OBJ, 132, 0, 2) }, { 1, 2 } },
        { "longer tuplet first", { Tuplet (0, 1, 300, 3, 2), Tuplet (0, 2, 600, 3, 2) }, { 2, 1 } },
        { "deleted note keeps its place", { deleted (note (0, 1)), Record (CLEF_OBJ, 24, 0, 2) }, { 1, 2 } },
        { "deleted later item moves behind", { deleted (Record (CLEF_OBJ, 24, 960, 1)), note (0, 2) }, { 2, 1 } },
        { "lower staff number first", { note (0, 1, 1), note (0, 2, 0) }, { 2, 1 } },
        { "earlier head start first", { note (0, 1, 0, 10), note (0, 2, 0, 0) }, { 2, 1 } },
        { "rest and note keep order", { Rest (0, 1, 3), note (0, 2) }, { 1, 2 } },
        { "chain", { note (0, 1), Record (HAIRPIN_OBJ, 132, 0, 2), Record (DYNAMIC_OBJ, 46, 0, 3), Record (CLEF_OBJ, 24, 0, 4) },
          { 4, 3, 2, 1 } },
    };
    for (const auto& c : cases)
    {
        CTrkBar trkBar = Filled (c.records);
        trkBar.SortItems();
        std::vector<int> slots;
        for (const CBarItem* r : Records (*trkBar.GetItems()))
            slots.push_back (r->m_slot);
        EXPECT_EQ (slots, c.slots) << c.name;
        // Records differ in length, 24 bytes for a clef and 132 for a hairpin, so sorting shifts
        // blocks of unequal size. The buffer is therefore checked along with the order.
        EXPECT_TRUE (trkBar.GetItems()->IsSound()) << c.name;
    }
}

namespace
{
    // A measure of a meter kind made current, the way an edit reaches a
    // track-bar's measure.
    CBar CurrentBar (int meterKind, bool pickup = false)
    {
        CBar bar;
        bar.InitWithMeter (nullptr, 0, meterKind);
        // The actual length is the meter's full length, 1920 clocks in 4/4 and 1440 in 3/4, for a
        // pickup measure too. The caller does the LinkChain itself, on its own object, which lives
        // as long as the track-bar is being worked on.
        bar.m_actualLength = bar.m_meter.m_barClocks;
        if (pickup)
            bar.m_flags |= CBar::PICKUP;
        return bar;
    }
}

TEST_F (TrkBarTest, RecalcClocksFollowsSlotsAndDurations)
{
    CBar bar = CurrentBar (TMeter::KIND_4_4);
    // RecalcClocks gets no measure as an argument and the track-bar was initialized with a null
    // pointer, so the measure has to be linked as the current one first.
    bar.LinkChain();
    // Clocks are wrong on purpose; the slots give the order.
    CTrkBar trkBar = Filled ({ RawItems::Note (900, 0, 3), Record (DYNAMIC_OBJ, 46, 0, 256), RawItems::Note (5, 512, 3),
                               RawItems::Note (0, 768, 2) });
    int track = -1;
    int voice = -1;
    // Note value 3 is a quarter of 480 clocks and 2 a half of 960, so the voice fills 480 + 480 +
    // 960 = 1920 exactly and the result is 0. The dynamic at slot 256 lies halfway between the
    // notes at slots 0 and 512, so it gets 240, halfway between their clocks.
    EXPECT_EQ (trkBar.RecalcClocks (&track, &voice), 0);
    EXPECT_EQ (Layout (trkBar), "144@0 20@240 144@480 144@960 ");
    // With nothing to report the caller's variable is left untouched, so it still has the -1 it
    // was given.
    EXPECT_EQ (track, -1);
}

TEST_F (TrkBarTest, RecalcClocksCases)
{
    struct TCase
    {
        const char* name;
        int meterKind;
        bool pickup;
        std::vector<RawItems::TBytes> records;
        // Positive when a voice is too long, negative when it is too short. Five quarters in 4/4
        // make 2400 against 1920, hence 480; two quarter rests make 960, hence -960.
        int result;          // the reported over- or underflow
        // The codes in the table fit staff * 8 + voice: staff 1, voice 2 gives 10, and staff 0,
        // voice 1 gives 1.
        int svCode;          // the reported staff/voice code, -1 none
        std::string layout;  // the records after the run
    };
    // A whole rest takes the length of the measure, 1440 in 3/4, but a whole note keeps its 1920
    // and runs over by 480. In a pickup measure the content is pushed to the end, so a lone
    // quarter starts at 1440 - 480 = 960. A triplet eighth lasts 240 * 2 / 3 = 160, so three of
    // them and a quarter fill the 960 of 2/4.
    const TCase cases[] = {
        { "whole rest in 3/4 fills 1440", TMeter::KIND_3_4, false,
          { Rest (0, 0, 1), RawItems::Note (0, 0, 1, 0, 1) }, 480, 1, "128@0 144@0 " },
        { "pickup content ends at the barline", TMeter::KIND_3_4, true,
          { RawItems::Note (0, 0, 3) }, 0, -1, "144@960 " },
        { "overfull staff 1 voice 2", TMeter::KIND_4_4, false,
          { RawItems::Note (0, 0, 3, 1, 2), RawItems::Note (0, 200, 3, 1, 2), RawItems::Note (0, 400, 3, 1, 2),
            RawItems::Note (0, 600, 3, 1, 2), RawItems::Note (0, 800, 3, 1, 2) },
          480, 10, "144@0 144@480 144@960 144@1440 144@1920 " },
        { "single rest is not underfull", TMeter::KIND_4_4, false,
          { Rest (0, 0, 3) }, 0, -1, "128@0 " },
        { "two rests are", TMeter::KIND_4_4, false,
          { Rest (0, 0, 3), Rest (0, 300, 3) }, -960, 0, "128@0 128@480 " },
        { "triplet eighths make a quarter", TMeter::KIND_2_4, false,
          { Tuplet (0, 0, 400, 3, 2), RawItems::Note (0, 0, 4), RawItems::Note (0, 150, 4), RawItems::Note (0, 300, 4),
            RawItems::Note (0, 500, 3) },
          0, -1, "31@0 144@0 144@160 144@320 144@480 " },
    };
    for (const auto& c : cases)
    {
        CBar bar = CurrentBar (c.meterKind, c.pickup);
        bar.LinkChain();
        std::vector<RawItems::TBytes> records = c.records;
        // The ratio goes on the three eighths, records 1 to 3; record 0 is the tuplet item and
        // record 4 the plain quarter. The case is picked by the start of its name, so renaming it
        // would leave its notes without the ratio.
        if (std::string (c.name).rfind ("triplet", 0) == 0)
            for (int i = 1; i <= 3; ++i)
                SetRatio (records[static_cast<std::size_t> (i)], 3, 2);
        CTrkBar trkBar = Filled (records);
        // A track number other than 0 and -1, so a reported track cannot be mistaken for a default
        // or for the starting value.
        trkBar.m_track = 3;
        int track = -1;
        int voice = -1;
        EXPECT_EQ (trkBar.RecalcClocks (&track, &voice), c.result) << c.name;
        EXPECT_EQ (voice, c.svCode) << c.name;
        // The track is written together with the voice code: it is 3 when a voice is reported and
        // stays -1 otherwise.
        EXPECT_EQ (track, c.svCode >= 0 ? 3 : -1) << c.name;
        EXPECT_EQ (Layout (trkBar), c.layout) << c.name;
    }
}

TEST_F (TrkBarTest, RecalcClocksSpreadsOverlappingGraceNotesBeforeTheirNote)
{
    CBar bar = CurrentBar (TMeter::KIND_4_4);
    bar.LinkChain();
    // All three grace notes start at offset 0 and last 120, so they sound at once until they are
    // spread out.
    const THead grace { 0, 0, 120 };
    CTrkBar trkBar = Filled ({ Grace (0, 0, 5, grace), Grace (0, 1, 5, grace), Grace (0, 2, 5, grace),
                               RawItems::Note (0, 3, 3, 0, 0, { THead { 0, 30, 480 } }),
                               Grace (0, 500, 5, THead { 0, -60, 120 }), RawItems::Note (0, 501, 3) });
    // Both report pointers may be null when the caller does not want to know the voice.
    trkBar.RecalcClocks (nullptr, nullptr);
    const std::vector<CBarItem*> r = Records (*trkBar.GetItems());
    ASSERT_EQ (r.size(), 6u);
    // t = 30, D = 360, a = 120.
    EXPECT_EQ (GetPartOffset (*r[0], 0), 30 - 360);
    // The group is laid end to end so that it finishes where the main note starts, at offset t =
    // 30. It takes D = 3 * 120 = 360 in all, and the grace note with index i starts at t - D + i *
    // a: -330, -210 and -90.
    EXPECT_EQ (GetPartOffset (*r[1], 0), 30 - 240);
    EXPECT_EQ (GetPartOffset (*r[2], 0), 30 - 120);
    // A single grace note is not moved.
    EXPECT_EQ (GetPartOffset (*r[4], 0), -60);
    // It gets the clock of the note it precedes, which follows a quarter, so its lead of 60 is
    // held in the part offset alone.
    EXPECT_EQ (r[4]->m_clock, 480);

    // Held note values leave grace timing alone.
    gHoldNoteValues = 1;
    // These two overlap just as the first group did, so the offset of 0 below comes from the flag
    // and not from a lack of overlap.
    CTrkBar held = Filled ({ Grace (0, 0, 5, grace), Grace (0, 1, 5, grace), RawItems::Note (0, 3, 3) });
    held.RecalcClocks (nullptr, nullptr);
    EXPECT_EQ (GetPartOffset (*Records (*held.GetItems())[0], 0), 0);
}

TEST_F (TrkBarTest, XmlRoundTripIsStable)
{
    auto xml = juce::parseXML (TestEnvironment::DataFolder ("trkbar").getChildFile ("TrkBar.xml"));
    ASSERT_NE (xml, nullptr);
    const juce::XmlElement* element = xml->getChildByName ("TrkBar");
    ASSERT_NE (element, nullptr);

    CTrkBar first;
    first.Initialize (nullptr);
    // ReadXml is called on an initialized track-bar here and in the tests below, so the buffer
    // with its end-of-bar item is already there to take the items.
    first.ReadXml (*element);
    EXPECT_EQ (first.m_length, 84);                 // whatever "length" said
    EXPECT_EQ (first.m_number, 3);
    EXPECT_EQ (first.m_ossiaAbove, 2);
    EXPECT_EQ (first.m_useStaffMap, 1);
    EXPECT_EQ (Layout (first), "18@0 23@0 144@480 20@960 ");
    EXPECT_EQ (Records (*first.GetItems())[3]->m_color, 0);   // muted in colour 11

    juce::XmlElement written ("Score");
    first.WriteXml (written);
    CTrkBar second;
    second.Initialize (nullptr);
    // WriteXml adds its element as a child of the one passed in, so the first child is the
    // track-bar to read back.
    second.ReadXml (*written.getChildElement (0));
    juce::XmlElement rewritten ("Score");
    second.WriteXml (rewritten);
    const auto format = juce::XmlElement::TextFormat().withoutHeader();
    // The two written texts are compared with each other and not with the file, because reading
    // changes some values: the length is forced to 84 and the muted item loses its colour.
    EXPECT_EQ (written.toString (format), rewritten.toString (format));
    EXPECT_TRUE (rewritten.getChildElement (0)->getChildByName ("Items")->hasAttribute ("numItems"));
}

TEST_F (TrkBarTest, XmlReaderSkipsWhatCannotBeAnItem)
{
    // The count promises six items but there are four children, and the one usable item has a
    // negative clock, which is raised to 0.
    const char* text = R"(<TrkBar number="1"><Items numItems="6">
        <Bad status="4" clock="0"/><Bad status="255"/><Bad/><Clef status="18" clock="-40" slot="3"/>
        </Items></TrkBar>)";
    auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    trkBar.ReadXml (*xml);
    // Structure records, a second end-of-bar item and a code-0 item are
    // skipped; the missing fifth and sixth children are not read.
    EXPECT_EQ (Layout (trkBar), "18@0 ");
    EXPECT_TRUE (trkBar.GetItems()->IsSound());

    // An empty track-bar writes "numItems" 0 and no children.
    CTrkBar empty;
    empty.Initialize (nullptr);
    juce::XmlElement parent ("Score");
    empty.WriteXml (parent);
    const auto* items = parent.getChildElement (0)->getChildByName ("Items");
    // The default of -1 tells an absent attribute from a written 0. The track-bar does hold an
    // end-of-bar item, which is neither counted nor written.
    EXPECT_EQ (items->getIntAttribute ("numItems", -1), 0);
    EXPECT_EQ (items->getNumChildElements(), 0);
}

// Notes, rests and beams read inside a track-bar get the room their heads,
// marks and levels need, and come back whole rather than deleted.
TEST_F (TrkBarTest, XmlReaderGivesVariableRecordsTheirRoom)
{
    // The note's stated length of 36 is too short for even one head, which needs 28 + 16 = 44, and
    // the rest states none. The reader has to work out the room itself: 28 + 3 * 16 = 76 for three
    // heads.
    const char* text = R"(<TrkBar number="1"><Items numItems="2">
        <Note length="36" status="144" clock="0" slot="0"><Parts>
          <Head pitch="60"/><Head pitch="64"/><Head pitch="67"/></Parts></Note>
        <Rest status="128" clock="480" slot="512"/>
        </Items></TrkBar>)";
    auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    CTrkBar trkBar;
    trkBar.Initialize (nullptr);
    trkBar.ReadXml (*xml);

    const auto records = Records (*trkBar.GetItems());
    ASSERT_EQ (records.size(), 2u);
    EXPECT_EQ (records[0]->m_type, NOTE_OBJ);
    EXPECT_FALSE (records[0]->IsDeleted());
    EXPECT_EQ (records[0]->GetNumParts(), 3);
    EXPECT_EQ (records[0]->m_length, 28 + 3 * 16);
    EXPECT_EQ (records[1]->m_type, REST_OBJ);
    EXPECT_FALSE (records[1]->IsDeleted());
    EXPECT_TRUE (trkBar.GetItems()->IsSound());
}

// The scratch record is cleared between items only as far as the item
// before reached: an item read after others (a chord with marks, a long
// text, a beam of several levels, a bend's points, a barre and a group that
// keep none of the points their elements list) has the same bytes as when
// read first.
TEST_F (TrkBarTest, XmlItemAfterOthersStartsFromZeros)
{
    const char* text = R"(<Items>
        <Rest status="128" clock="480" slot="512"/>
        <Clef status="18" clock="0" slot="3"/>
        <Text status="29" type="1" noStyles="1" text="ab"/>
        <Lyric status="24" data="ab"/>
        <Note status="144" clock="0" slot="0"><Parts><Head pitch="60"/><Head pitch="64"/><Head pitch="67"/>
          <Head pitch="72"/><Head pitch="76"/></Parts><Marks><Mark type="1"/><Mark type="2"/><Mark type="3"/></Marks></Note>
        <Expression status="37" hasText="1" text="a text of some forty bytes or so, to fill"/>
        <Beam status="16" clock="0"><Parts><Part startSlot="0"/><Part startSlot="1"/><Part startSlot="2"/></Parts></Beam>
        <Text status="29" type="1" noStyles="1" text="a longer text that leaves its bytes behind"/>
        <Lyric status="24" data="a longer syllable than the first"/>
        <Bend status="33" numMidPoints="3"><BendPt0 amount="2"/><BendPt1 amount="3"/><BendPt2 amount="4"/></Bend>
        <Barre status="34" numMidPoints="3"><BendPt0 amount="2"/><BendPt1 amount="3"/><BendPt2 amount="4"/></Barre>
        <Group status="36" numMidPoints="3"><BendPt0 amount="2"/><BendPt1 amount="3"/><BendPt2 amount="4"/></Group>
        </Items>)";
    auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    // The bytes of the item read from the element.
    const auto readBytes = [] (const juce::XmlElement& element) {
        // The returned item lies in the shared scratch record, which the next read overwrites, so
        // its bytes are copied out at once. A null item gives an empty vector, which the first
        // loop below rejects.
        const CBarItem* item = CTrkBar::ReadItemXml (element);
        return item != nullptr ? std::vector<std::uint8_t> (item->GetBytes(), item->GetBytes() + item->m_length)
                               : std::vector<std::uint8_t>();
    };
    // The first four elements, a rest, a clef, a short text and a short lyric, are the ones
    // compared. The eight after them are there to leave bytes behind in the scratch record.
    constexpr int SMALL = 4;
    std::vector<std::vector<std::uint8_t>> first;
    for (int i = 0; i < SMALL; ++i)
    {
        first.push_back (readBytes (*xml->getChildElement (i)));
        ASSERT_FALSE (first.back().empty()) << i;
    }
    for (int i = SMALL; i < xml->getNumChildElements(); ++i)
        for (int j = 0; j < SMALL; ++j)
        {
            // The result is dropped; the read is done for what it leaves in the scratch record. It
            // is repeated for each small item, because reading the previous small item has already
            // cleared or overwritten part of those bytes.
            readBytes (*xml->getChildElement (i));
            EXPECT_EQ (readBytes (*xml->getChildElement (j)), first[static_cast<std::size_t> (j)]) << i << " " << j;
        }
}

namespace
{
    // What the fake services saw.
    struct TServiceLog
    {
        std::vector<std::string> calls;
    };
    // The fake services are lambdas without captures, so they record their calls here. The test
    // empties the log itself before each run.
    TServiceLog gLog;
}

TEST_F (TrkBarTest, UpdateMarkedItemsRedoesBeamsSlursAndTuplets)
{
    gLog = {};
    TMarkedItemServices& s = gMarkedItemServices;
    s.initAutoBeam = [] (CScore*, CTrkBar&, int mode) { gLog.calls.push_back ("init " + std::to_string (mode)); };
    // The return value tells the walk where to go on, so the fake gives the address just behind
    // the beam, found from its length.
    s.updateBeam = [] (CBarItem& beam, int flags) -> CBarItem* {
        gLog.calls.push_back ("beam " + std::to_string (flags));
        return reinterpret_cast<CBarItem*> (beam.GetBytes() + beam.m_length);
    };
    s.refitTuplet = [] (CTrkBar&, int code, int setting) {
        gLog.calls.push_back ("tuplet " + std::to_string (code) + " " + std::to_string (setting));
    };
    s.fitSlur = [] (CTrkBar&, CBarItem& slur) { gLog.calls.push_back ("slur " + std::to_string (slur.m_slot)); };
    s.tupletSetting = 7;

    CBar bar = CurrentBar (TMeter::KIND_4_4);
    bar.LinkChain();
    auto marked = [] (RawItems::TBytes r) { Item (r).SetNeedsUpdate (true); return r; };
    RawItems::TBytes beam = marked (Record (BEAM_OBJ, 50, 0, 0));
    beam[20] |= 0x20;   // refit request
    // The notes start with clocks 700 and 0, which contradict their slots, so the layout at the
    // end shows whether the clocks were recomputed. The tuplet is in voice 1 of staff 0, hence the
    // code 1 in the log.
    CTrkBar trkBar = Filled ({ beam, marked (Tuplet (0, 0, 600, 3, 2, 0, 1)), marked (Record (SLUR_OBJ, 106, 0, 40)),
                               RawItems::Note (700, 0, 3), RawItems::Note (0, 300, 3) });
    trkBar.UpdateMarkedItems (4);

    // The beam setup runs once, before any item, and the marked items follow in buffer order. The
    // 4 passed in reaches the beam service as 5, and the tuplet service receives the tupletSetting
    // of 7.
    const std::vector<std::string> expected = { "init 1", "beam 5", "tuplet 1 7", "slur 40" };
    EXPECT_EQ (gLog.calls, expected);
    for (const CBarItem* r : Records (*trkBar.GetItems()))
    {
        if (r->IsBeam())
        {
            // The fake beam service changes nothing in the record, so it is UpdateMarkedItems that
            // clears both the mark and the refit request. The same goes for the slur's mark below.
            EXPECT_FALSE (r->NeedsUpdate());
            EXPECT_EQ (r->GetRecordByte (20) & 0x20, 0);
        }
        if (r->IsSlur())
        {
            EXPECT_FALSE (r->NeedsUpdate());
        }
    }
    // The refitted tuplet had the clocks recomputed.
    EXPECT_EQ (Layout (trkBar), "16@0 31@0 144@0 27@480 144@480 ");
    // The track-bar worked on is left behind as the current one after the call returns.
    EXPECT_EQ (gCurTrkBar, &trkBar);

    // A beam that is gone ends the walk at once.
    gLog = {};
    // Null means there is no next record to continue from. The slur behind the beam is marked as
    // well, so its absence from the log shows that the walk stopped there.
    s.updateBeam = [] (CBarItem&, int) -> CBarItem* { gLog.calls.push_back ("gone"); return nullptr; };
    CTrkBar stops = Filled ({ marked (Record (BEAM_OBJ, 50, 0, 0)), marked (Record (SLUR_OBJ, 106, 0, 40)) });
    stops.UpdateMarkedItems (0);
    EXPECT_EQ (gLog.calls, (std::vector<std::string> { "init 1", "gone" }));
}
