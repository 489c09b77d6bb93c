// Moving and dropping bar items: a move whose copy or room is refused
// leaves the score as it was; a tempo mark dropped on the first track
// becomes bar-wide, on another track track-bound, and the tempo map is
// built again; a part's item finds the main score's item it stands for.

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
#include "model/score/CScoreTask.h"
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

// A tempo mark dropped on track 0 is bar-wide, on track 2 track-bound;
// either drop builds the tempo map again. Without a pending drop nothing
// happens.
TEST_F (BarItemPlacementTest, TempoMarkDrops)
{
    const int length = 122;   // the tempo record
    for (int track : { 0, 2 })
    {
        RawItems::TBytes record = RawItems::Record (TItemType::TEMPO_OBJ, length, 0, 0);
        record[TempoField::OPTIONS] = track == 0 ? 0 : 1;
        CBarItem& item = Put (record, 1, 0);
        TDropState drop;
        drop.m_bar = 1;
        drop.m_track = track;
        drop.m_clock = 960;
        item.Drop (drop);
        EXPECT_EQ (drop.m_pItem, nullptr);
        EXPECT_EQ (item.GetClock(), 0) << "no drop pending";

        m_score.m_tempoMap.Clear();
        drop.m_pending = true;
        item.Drop (drop);
        ASSERT_NE (drop.m_pItem, nullptr);
        const auto* placed = reinterpret_cast<const std::uint8_t*> (drop.m_pItem);
        EXPECT_EQ ((placed[TempoField::OPTIONS] & 1) != 0, track == 0) << track;
        EXPECT_EQ (drop.m_pItem->GetClock(), 960) << track;
        EXPECT_FALSE (m_score.m_tempoMap.m_entries.empty()) << track;
    }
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
