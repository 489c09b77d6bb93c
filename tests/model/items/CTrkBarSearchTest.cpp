#include "TrkBarFixture.h"

#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"

using TrkBarFixture::Note;

namespace
{
    constexpr int TIE_IN = THeadPart::TIE_IN;
    constexpr int TIE_OUT = THeadPart::TIE_OUT;

    class TrkBarSearchTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 6);
        }
    };

    // The slot of a found item, -1 for none.
    int SlotOf (const CBarItem* item)
    {
        return item != nullptr ? item->m_slot : -1;
    }
}

// Search windows: [s - t/2, s + 3t/2] for items, [s - t/2, s + 2t] for
// heads, where the head's staff must match exactly.
TEST_F (TrkBarSearchTest, SlotWindows)
{
    CTrkBar& t = TrkBar (0, 0);
    Fill (t, { Note (0, 100, 3, 0, { {} }), RawItems::Rest (480, 300, 3, 0, 0), Note (960, 400, 3, 1, { {} }, 1) });
    CTrkBarSearch search (t);
    const struct { int slot; int tolerance; int item; int head; } cases[] = {
        { 110, 20, 100, 100 },    // 100 is at the window's left end
        { 111, 20, -1, -1 },      // just outside on the left
        { 70, 20, 100, 100 },     // 70 + 30 = 100: the item window's right end
        { 65, 20, -1, 100 },      // only the head window reaches 65 + 40
        { 60, 20, -1, 100 },
        { 59, 20, -1, -1 },
        { 290, 20, 300, 300 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (SlotOf (search.FindItemNearSlot ({ 0, -1 }, c.slot, c.tolerance, 0)), c.item) << c.slot;
        EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, c.slot, c.tolerance, false)), c.head) << c.slot;
    }
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 290, 20, true)), -1);   // a rest, notes only
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ -1, -1 }, 100, 20, false)), -1); // staff -1 never matches
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 1, 1 }, 400, 20, false)), 400);
    EXPECT_EQ (SlotOf (search.FindItemAtClock ({ -1, -1 }, REST_OBJ, 480)), 300);
    EXPECT_EQ (SlotOf (search.FindHeadAtClock ({ 1, -1 }, 960, false)), 400);
    EXPECT_EQ (SlotOf (search.FindHeadAtClock ({ 1, -1 }, 960, true)), -1);
    EXPECT_EQ (SlotOf (search.FindNearestHead ({ -1, -1 }, 250, false)), 300);
    EXPECT_EQ (SlotOf (search.FindNearestHead ({ -1, -1 }, 250, true)), 100);
}

// A note drawn right of its slot is found one music-font size further
// right; with no note-area width nothing is shifted (and nothing divides).
TEST_F (TrkBarSearchTest, NotesDrawnRightOfTheirSlot)
{
    CTrkBar& t = TrkBar (0, 0);
    auto items = Fill (t, { Note (0, 100, 3, 0, { {} }) });
    static_cast<CRawNote*> (items[0])->SetNoteFlag (CRawNote::SHIFT_RIGHT, true);
    CTrkBarSearch search (t);
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 200, 10, false)), -1);
    gChainView.bars.push_back (TChainBar { 0, 1024 });
    const int shift = static_cast<int> (TrkBar (0, 0).GetStaff()->GetFontSize (0));
    ASSERT_GT (shift, 0);
    EXPECT_EQ (SlotOf (search.FindHeadAtSlot ({ 0, -1 }, 100 + shift, 0, false)), 100);
}

// A tie chain from measure 4 into 5 and on to 6 adds the lengths of the
// measures passed; it stops at a head without its tie-out bit and at a
// measure that does not continue it.
TEST_F (TrkBarSearchTest, TieChainAcrossMeasures)
{
    auto bar4 = Fill (TrkBar (0, 4), { Note (1440, 768, 3, 0, { { 2, 72, 0, TIE_OUT }, { 0, 69 } }) });
    Fill (TrkBar (0, 5), { Note (0, 0, 2, 0, { { 0, 69 } }), Note (0, 0, 2, 0, { { 2, 72, 0, TIE_IN | TIE_OUT } }),
                           Note (960, 512, 2, 0, { { 2, 72, 0, TIE_IN } }) });
    CTrkBarSearch search (TrkBar (0, 4));
    // 480 to the barline, then a half note and another half.
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, false), 480 + 960 + 960);
    // The lower head is not tied.
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 1, false), 480);
    // Performed lengths (480 per head here).
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, true), 480 + 960 + 480);

    // A measure without the continuation ends the chain there.
    Fill (TrkBar (0, 5), { Note (0, 0, 2, 0, { { 2, 71, 0, TIE_IN } }) });
    EXPECT_EQ (search.GetTiedEndClock (*bar4[0], 0, false), 480);
}
