// Moving and dropping bar items: a move whose copy or room is refused
// leaves the score as it was; placing from two page points finds the
// start's measure, track, slot and clock and the end's measure and slot,
// also on the next system; a tempo mark placed on the first track becomes
// bar-wide, on another track track-bound, and the tempo map is built
// again; a drop on a locked page does nothing; a part's item finds the
// main score's item it stands for.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "support/CRecordingArtist.h"
#include "support/PlacementFixture.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Three tracks of four measures.
    class BarItemPlacementTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::Build (m_score, 3, 4, 2, 2);
            m_score.RelinkAll (false);
            gChainScore = &m_score;
        }
        void TearDown() override
        {
            CRawMemory::Reset();
            ResetProgramGlobals();
        }

        // The bytes of a track-bar's buffer.
        RawItems::TBytes Buffer (int track, int bar)
        {
            const CItemArray& items = *m_score.GetTrkBar (track, bar)->GetItems();
            return RawItems::TBytes (items.GetData(), items.GetData() + items.GetSize());
        }

        // Puts one record into a track-bar and answers it there.
        CBarItem& Put (RawItems::TBytes record, int track, int bar)
        {
            RawItems::Fill (*m_score.GetTrkBar (track, bar)->GetItems(), { record });
            return *m_score.GetTrkBar (track, bar)->GetItems()->GetFirstRecord();
        }

        CScore m_score;
    };
}

// A refused heap copy or a refused buffer growth leaves the item in place,
// not deleted, and both buffers as they were; the move itself deletes the
// item and puts its copy at the clock and slot of the place.
TEST_F (BarItemPlacementTest, MoveToBarRefusedLeavesTheScore)
{
    CBarItem& item = Put (RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 10), 0, 0);
    TItemPlace place;
    place.m_bar = 2;
    place.m_clock = 480;
    place.m_slot = 256;
    const RawItems::TBytes from = Buffer (0, 0);
    const RawItems::TBytes to = Buffer (0, 2);
    for (int allowed : { 0, 1 })
    {
        CRawMemory::FailAfter (allowed);
        EXPECT_EQ (item.MoveToBar (place), nullptr) << allowed;
        CRawMemory::Reset();
        EXPECT_EQ (Buffer (0, 0), from) << allowed;
        EXPECT_EQ (Buffer (0, 2), to) << allowed;
        EXPECT_FALSE (item.IsMarkedDeleted()) << allowed;
    }
    CBarItem* moved = item.MoveToBar (place);
    ASSERT_NE (moved, nullptr);
    EXPECT_TRUE (m_score.GetTrkBar (0, 0)->GetItems()->GetFirstRecord()->IsMarkedDeleted());
    EXPECT_EQ (moved->GetType(), TItemType::SYMBOL_OBJ);
    EXPECT_FALSE (moved->IsMarkedDeleted());
    EXPECT_EQ (moved->GetClock(), 480);
    EXPECT_EQ (moved->GetSlot(), 256);
}

// An edit under way is asked to keep the measure and the track-bar the
// item moves into, before the move.
TEST_F (BarItemPlacementTest, MoveToBarSavesForTheRunningTask)
{
    struct CRecordingTask : CScoreTask
    {
        bool SaveBar (int bar) override
        {
            saved.push_back ({ -1, bar });
            return true;
        }
        bool SaveTrkBar (int track, int bar) override
        {
            saved.push_back ({ track, bar });
            return true;
        }
        std::vector<std::pair<int, int>> saved;
    };

    CBarItem& item = Put (RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 10), 1, 0);
    TItemPlace place;
    place.m_track = 1;
    place.m_bar = 3;
    {
        CRecordingTask task;
        task.BeginTask (&m_score, "Move");
        m_score.SetCurrentTask (&task);
        ASSERT_NE (item.MoveToBar (place), nullptr);
        EXPECT_EQ (task.saved, (std::vector<std::pair<int, int>> { { -1, 3 }, { 1, 3 } }));
    }
    EXPECT_EQ (m_score.GetCurrentTask(), nullptr);
}

// A part's item finds the item of the main score's track with the same
// unique id in the same measure; another voice finds none.
TEST_F (BarItemPlacementTest, SyncToMainScore)
{
    CScore part;
    ScoreFixture::Build (part, 1, 4, 2, 2);
    part.m_pParent = &m_score;
    part.GetTrack (0)->m_uniqueId = m_score.GetTrack (2)->m_uniqueId;
    CBarItem& inMain = Put (RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 10), 2, 1);
    RawItems::Fill (*part.GetTrkBar (0, 1)->GetItems(), { RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 10) });
    CBarItem& inPart = *part.GetTrkBar (0, 1)->GetItems()->GetFirstRecord();
    part.GetTrkBar (0, 1)->LinkChain();
    gCurTrack = part.GetTrack (0);
    EXPECT_EQ (inPart.SyncToMainScore(), &inMain);
    inPart.SetVoice (3);
    EXPECT_EQ (inPart.SyncToMainScore(), nullptr);
    part.m_pParent = nullptr;
}

namespace
{
    // Three tracks, eight measures on two systems of four, laid out.
    class PlaceAtTest : public PlacementFixture::Test
    {
    };
}

// The start point names the track-bar the item moves into, its slot and
// the clock of that slot; the end point its end measure and slot, within
// the system and, measured on in one row, on the next system. The start's
// voice is kept.
TEST_F (PlaceAtTest, StartAndEndFromPagePoints)
{
    struct TCase
    {
        int endBar, endSlot;
    };
    for (const TCase c : { TCase { 3, 256 }, TCase { 5, 600 } })
    {
        SetUp();
        CBarItem& item = Put (RawItems::Record (TItemType::OTTAVA_OBJ, 98, 0, 0), 0, 0);
        const juce::Point<int> startPoint = OnStaff (1, 2, 512);
        juce::Point<int> endPoint = OnStaff (1, c.endBar, c.endSlot);
        CBar& end = *m_score.GetBar (c.endBar);
        if (end.GetLine() != m_score.GetBar (2)->GetLine())
        {
            // The measures from the start's on stand in one row, each as
            // wide as it spans on the page.
            int x = m_score.GetBar (2)->GetLeft();
            for (int b = 2; b < c.endBar; ++b)
                x += m_score.GetBar (b)->GetRight() - m_score.GetBar (b)->GetLeft();
            endPoint.x = x + endPoint.x - end.GetLeft();
        }
        TScoreContext start = At (startPoint);
        start.m_voice = 5;
        TScoreContext endContext = At (endPoint);
        TDropState drop;
        drop.m_bar = 2;
        drop.m_track = 1;

        CBarItem* placed = CBarItemPlacement (item).PlaceAt (start, endContext, drop);
        ASSERT_NE (placed, nullptr) << c.endBar;
        EXPECT_TRUE (item.IsMarkedDeleted());
        ASSERT_EQ (Live (1, 2).size(), 1u) << c.endBar;
        EXPECT_EQ (Live (1, 2)[0], placed);
        CBar& bar = *m_score.GetBar (2);
        const int slot = bar.XToPos (startPoint.x, false);
        EXPECT_EQ (placed->GetSlot(), slot) << c.endBar;
        EXPECT_EQ (placed->GetClock(), bar.PosToClock (slot)) << c.endBar;
        EXPECT_EQ (placed->GetBarSpan(), c.endBar - 2) << c.endBar;
        EXPECT_EQ (placed->GetEndSlot(), end.XToPos (OnStaff (1, c.endBar, c.endSlot).x, false)) << c.endBar;
        EXPECT_EQ (start.m_voice, 5);
        TearDown();
    }
}

// A tempo mark placed on the first track becomes bar-wide and one placed
// on the third track-bound; either way the tempo map is built again and the
// edit under way is told so.
TEST_F (PlaceAtTest, TempoMarkBarWideOnTheFirstTrack)
{
    for (int track : { 0, 2 })
    {
        SetUp();
        RawItems::TBytes record = RawItems::Record (TItemType::TEMPO_OBJ, 122, 0, 0);
        record[TempoField::OPTIONS] = track == 0 ? 0 : 1;
        CBarItem& item = Put (record, 1, 0);
        m_score.m_tempoMap.Clear();
        TScoreContext start = At (OnStaff (track, 1, 300));
        TScoreContext end = At (OnStaff (track, 1, 400));
        TDropState drop;
        drop.m_bar = 1;
        drop.m_track = track;
        CScoreTask task;
        task.BeginTask (&m_score, "Move");
        m_score.SetCurrentTask (&task);
        CBarItem* placed = CBarItemPlacement (item).PlaceAt (start, end, drop);
        m_score.SetCurrentTask (nullptr);
        ASSERT_NE (placed, nullptr) << track;
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (placed);
        EXPECT_EQ ((bytes[TempoField::OPTIONS] & 1) != 0, track == 0) << track;
        EXPECT_FALSE (m_score.m_tempoMap.m_entries.empty()) << track;
        EXPECT_TRUE (task.IsTempoChanged()) << track;
        TearDown();
    }
}

// A refused move leaves the item in place, not deleted, and the start's
// voice as it was.
TEST_F (PlaceAtTest, RefusedMoveAnswersNull)
{
    CBarItem& item = Put (RawItems::Record (TItemType::OTTAVA_OBJ, 98, 0, 0), 0, 0);
    TScoreContext start = At (OnStaff (2, 1, 512));
    start.m_voice = 3;
    TScoreContext end = At (OnStaff (2, 1, 700));
    CRawMemory::FailAfter (0);
    EXPECT_EQ (CBarItemPlacement (item).PlaceAt (start, end, TDropState {}), nullptr);
    CRawMemory::Reset();
    EXPECT_FALSE (item.IsMarkedDeleted());
    EXPECT_EQ (Live (0, 0).size(), 1u);
    EXPECT_TRUE (Live (2, 1).empty());
    EXPECT_EQ (start.m_voice, 3);
}

// A drop takes the item's corners as the points: an item dropped where it
// stands stays in its track-bar. Without a pending drop, or on a page the
// part scores lock, nothing happens.
TEST_F (PlaceAtTest, DropUsesTheItemsCorners)
{
    CBarItem& item = Put (RawItems::Record (TItemType::OTTAVA_OBJ, 98, 0, 0), 1, 1);
    const RawItems::TBytes before (reinterpret_cast<const std::uint8_t*> (&item),
                                   reinterpret_cast<const std::uint8_t*> (&item) + item.GetRecordSize());
    TDropState drop;
    drop.m_bar = 1;
    drop.m_track = 1;
    item.Drop (drop);
    EXPECT_EQ (drop.m_pItem, nullptr);

    drop.m_pending = true;
    gPlacementLinks.isPageLocked = [] (const CScore&, int page) { return page == 0; };
    item.Drop (drop);
    EXPECT_EQ (drop.m_pItem, nullptr);
    const RawItems::TBytes after (reinterpret_cast<const std::uint8_t*> (&item),
                                  reinterpret_cast<const std::uint8_t*> (&item) + item.GetRecordSize());
    EXPECT_EQ (after, before);

    gPlacementLinks.isPageLocked = nullptr;
    item.Drop (drop);
    EXPECT_EQ (drop.m_pItem, &item);
    ASSERT_EQ (Live (1, 1).size(), 1u);
    EXPECT_EQ (Live (1, 1)[0], &item);
}
