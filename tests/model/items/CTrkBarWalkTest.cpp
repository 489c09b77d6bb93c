/*
 * Tests the walkers that step through a track-bar's items, and the linking that makes a
 * track-bar's surroundings current. The walking tests build a small score, fill one track-bar with
 * chosen items and compare the whole sequence of visited slots, so a wrong, missing or extra stop
 * fails. The linking tests read the gCur globals after LinkChain, since those hold its result.
 */
#include "TrkBarFixture.h"

#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"

using TrkBarFixture::Note;

namespace
{
    class TrkBarWalkTest : public TrkBarFixture::Test
    {
    };

    // The slots of everything a walker passes, from the start.
    template <typename TStep>
    std::vector<int> Walk (TStep step)
    {
        std::vector<int> slots;
        CBarItem* cursor = nullptr;
        // The walker takes the cursor by reference: null asks for the first match, and each later
        // call goes on from the item it left there. When it returns false, the cursor must rest on
        // the end item.
        while (step (cursor))
            slots.push_back (cursor->m_slot);
        EXPECT_NE (cursor, nullptr);
        EXPECT_EQ (cursor->m_type, EOB_OBJ);
        return slots;
    }
}

// Every walker stops at once on a bar holding only its end item.
TEST_F (TrkBarWalkTest, EmptyBarEndsEveryWalker)
{
    Build (1, 1);
    CTrkBar& t = TrkBar (0, 0);
    const TItemSV any { -1, -1 };
    EXPECT_TRUE (Walk ([&] (CBarItem*& c) { return t.GetNextItem (c, any); }).empty());
    EXPECT_TRUE (Walk ([&] (CBarItem*& c) { return t.GetNextHead (c, any); }).empty());
    EXPECT_TRUE (Walk ([&] (CBarItem*& c) { return t.GetNextAnyNoteOrRaw (c); }).empty());
    EXPECT_TRUE (Walk ([&] (CBarItem*& c) { return t.FindNextOfType (c, ANY_ITEM_TYPE); }).empty());

    // A track-bar that was never built or filled has no end item to check for, so these calls
    // bypass Walk.
    CTrkBar bare;
    CBarItem* cursor = nullptr;
    EXPECT_FALSE (bare.GetNextNote (cursor, any));
    EXPECT_FALSE (bare.FindNextOfType (cursor, ANY_ITEM_TYPE));
}

// Filters by staff, voice and type; deleted items never pass.
TEST_F (TrkBarWalkTest, FiltersByStaffVoiceAndType)
{
    Build (1, 1);
    CTrkBar& t = TrkBar (0, 0);
    RawItems::TBytes deleted = Note (0, 2, 3, 0, { {} });
    RawItems::SetDeleted (deleted);
    // By slot, as staff/voice: 1 is a note at 0/0, 2 is deleted, 3 a rest at 0/2, 4 a note at 1/2,
    // 5 a raw note at 0/0 and 6 a text at 1/2.
    Fill (t, { Note (0, 1, 3, 0, { {} }), deleted, RawItems::Rest (0, 3, 3, 0, 2),
               Note (0, 4, 3, 2, { {} }, 1), Note (0, 5, 3, 0, { {} }, 0, true),
               RawItems::Record (TEXT_OBJ, 40, 0, 6, 1, 2) });

    // A filter is staff then voice, with -1 matching any. For { 1, 2 } slots 4 and 6 pass, but
    // only 4 is a note.
    const struct { TItemSV filter; std::vector<int> items; std::vector<int> notes; } cases[] = {
        { { 0, -1 }, { 1, 3, 5 }, { 1 } },
        { { -1, 2 }, { 3, 4, 6 }, { 4 } },
        { { -1, -1 }, { 1, 3, 4, 5, 6 }, { 1, 4 } },
        { { 1, 2 }, { 4, 6 }, { 4 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextItem (p, c.filter); }), c.items);
        EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextItemOfType (p, ANY_ITEM_TYPE, c.filter); }), c.items);
        EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextNote (p, c.filter); }), c.notes);
    }
    // Heads take in the rest at 3 but not the raw note at 5; the next walker does the reverse.
    EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextAnyHead (p); }), (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextAnyNoteOrRaw (p); }), (std::vector<int> { 1, 4, 5 }));
    EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextHeadOrRaw (p, { 0, -1 }); }), (std::vector<int> { 1, 3, 5 }));
    EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.GetNextAnyRawNote (p); }), (std::vector<int> { 5 }));
    EXPECT_EQ (Walk ([&] (CBarItem*& p) { return t.FindNextOfType (p, TEXT_OBJ); }), (std::vector<int> { 6 }));
}

// Linking a track-bar makes its track, measure, system, staff and page current.
TEST_F (TrkBarWalkTest, LinkChainSetsTheWholeChain)
{
    Build (2, 8, 2, 2);
    CTrkBar& t = TrkBar (1, 5);
    t.LinkChain();
    EXPECT_EQ (gCurTrkBar, &t);
    EXPECT_EQ (gChainScore, &m_score);
    EXPECT_EQ (gCurTrack, m_score.GetTrack (1));
    EXPECT_EQ (gCurBar, m_score.GetBar (5));
    EXPECT_EQ (gCurLine, m_score.GetLine (2));
    EXPECT_EQ (gCurStaff, m_score.GetLine (2)->GetStaff (1));
    EXPECT_EQ (gCurPage, m_score.GetPage (1));
    EXPECT_EQ (t.GetLine(), m_score.GetLine (2));
    EXPECT_EQ (t.GetStaff(), gCurStaff);
    EXPECT_EQ (t.GetBarLength(), 1920);
    EXPECT_EQ (t.GetBeatLength(), 480);

    // The linear view puts the score's own page in the chain.
    m_score.m_bLinearView = true;
    // The page must change from the one the first link left in gCurPage.
    t.LinkChain();
    EXPECT_EQ (gCurPage, &m_score.m_linePage);
}

// Indexes -1 stand for the score's current measure and track.
TEST_F (TrkBarWalkTest, MinusOneMeansTheCurrentPosition)
{
    Build (2, 4);
    // Both positions are nonzero, so falling back to the first measure or track would fail.
    m_score.m_context.m_measure = 2;
    m_score.m_context.m_track = 1;
    CTrkBar t;
    t.InitializeAt (&m_score, -1, -1);
    t.LinkChain();
    EXPECT_EQ (gCurBar, m_score.GetBar (2));
    EXPECT_EQ (gCurTrack, m_score.GetTrack (1));
    EXPECT_EQ (t.GetBar(), m_score.GetBar (2));
}
