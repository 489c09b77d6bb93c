// "Move Measures": the selection deleted and the clipboard block pasted at
// the drop position as one undo step.

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CMoveTask.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
    class MoveTaskTest : public TaskFixture::TTaskTest
    {
    };

    // The live notes and rests of a track-bar as (type, clock, pitch).
    std::vector<std::tuple<int, int, int>> MovedHeads (CScore& score, int bar)
    {
        std::vector<std::tuple<int, int, int>> heads;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->IsNoteOrRest())
                heads.emplace_back (static_cast<int> (item->m_type), static_cast<int> (item->m_clock),
                                    item->m_type == NOTE_OBJ ? reinterpret_cast<const CRawNote*> (item)->m_firstPart.m_pitch : 0);
        return heads;
    }

    // Copies the selection as the track view's drag does and drops it at
    // a bar of track 0, checked through undo and redo.
    void MoveSelectionTo (CScore& score, int bar)
    {
        ASSERT_TRUE (CopySelectionToClipboard());
        score.SetCurPosition (0, 0, bar, 0);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] {
            auto* task = new CMoveTask;
            task->CommandTask (&score, "Move Measures", CDeleteTask::CMD_CUT, 0);
            score.DoTask (task);
        });
    }
}

// Bar 1 dragged onto bar 3: bar 1 is left with a rest, bar 3 holds its
// notes, and one undo step brings back both bar 1 and what bar 3 held.
TEST_F (MoveTaskTest, MoveIsOneUndoStep)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 },
                                       { 0, 1, 0, WHOLE_NOTE_INDEX, 76 }, { 0, 2, 0, WHOLE_NOTE_INDEX, 77 },
                                       { 0, 3, 0, WHOLE_NOTE_INDEX, 79 } });
    const auto moved = MovedHeads (score, 0);
    for (int clock : { 0, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    MoveSelectionTo (score, 2);

    EXPECT_EQ (score.GetNumUndoTasks(), 1);
    EXPECT_EQ (score.GetUndoText(), "Undo Move Measures");
    EXPECT_EQ (MovedHeads (score, 2), moved);
    for (const auto& [type, clock, pitch] : MovedHeads (score, 0))
        EXPECT_EQ (type, static_cast<int> (REST_OBJ)) << "the bar moved away is left with rests; clock " << clock;
    EXPECT_EQ (MovedHeads (score, 1), (std::vector<std::tuple<int, int, int>> { { static_cast<int> (NOTE_OBJ), 0, 76 } }));
}

// Two bars dragged onto the last bar: the paste appends a bar for the
// second, and the one undo step takes that bar away again.
TEST_F (MoveTaskTest, MoveThatAppendsBarsUndoesThem)
{
    CScore score;
    TaskFixture::Build (score, 1, 3, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 },
                                       { 0, 2, 0, WHOLE_NOTE_INDEX, 76 } });
    for (int bar : { 0, 1 })
        TaskFixture::Select (score, 0, bar, 0);
    MoveSelectionTo (score, 2);

    ASSERT_EQ (score.GetNumBars(), 4);
    EXPECT_EQ (MovedHeads (score, 3), (std::vector<std::tuple<int, int, int>> { { static_cast<int> (NOTE_OBJ), 0, 74 } }));
}
