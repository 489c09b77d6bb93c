// The mouse-drag protocol on a laid-out score, driven with synthetic points
// the way the page view drives it: the dead zone, the Shift axis lock, the
// slot movement across measures, the filing rule after the release with its
// click command, the clef's save to the end of the score, the refused
// snapshot and a drag on a part score.

#include "app/CAlert.h"
#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "music/PitchTables.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CDragTask.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int kQuarter = QUARTER_NOTE_INDEX;

    // A drag task that records the drag record of every step its hook sees
    // and moves nothing.
    class CStepRecorder : public CDragTask
    {
    public:
        void OnMouseDrag (TDragInfo& drag) override { steps.push_back (drag); }
        std::vector<TDragInfo> steps;
    };

    // A drag that moves the first note of its measure a few slots at each
    // step and asks to be filed whatever the base decided, as drags that
    // add to an item at the release do.
    class CForcedFiling : public CDragTask
    {
    public:
        void OnMouseDrag (TDragInfo&) override
        {
            if (CBarItem* note = TaskFixture::HeadAt (*m_pScore, 0, m_bar, 0))
                note->m_slot = static_cast<std::int16_t> (note->m_slot + 10);
        }
        void MouseUp (juce::Point<int> point) override
        {
            CDragTask::MouseUp (point);
            m_bAddToUndo = true;
        }
    };

    class DragTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 4, { { 0, 0, 0, kQuarter, 72 }, { 0, 1, 0, kQuarter, 74 }, { 0, 3, 0, kQuarter, 76 } });
            gEditActionLinks.doCommand = [this] (int id, int) { m_commands.push_back (id); };
        }

        // A point on the top staff line in the middle of a measure.
        juce::Point<int> InBar (int bar)
        {
            CBar& b = *m_score.GetBar (bar);
            CLine& line = *m_score.GetLine (0);
            return { (b.GetLeft() + b.GetRight()) / 2, line.GetStaff (0)->GetTopLineY (0) };
        }

        // Begins a task on the item the press names, as the page view does
        // after its hit test.
        template <class TTask>
        TTask* Press (CBarItem* item, int bar, juce::Point<int> point)
        {
            gFoundTrkBar = item != nullptr ? m_score.GetTrkBar (0, bar) : nullptr;
            m_score.SetCurPosition (0, 0, bar, 0);
            auto* task = new TTask();
            task->BeginTask (&m_score, "Drag", item);
            task->MouseDown (point);
            return task;
        }

        CScore m_score;
        std::vector<int> m_commands;
    };
}

// Moves of 2 units in both directions stay in the dead zone and reach no
// hook; the first move of 3 starts the drag, its axis taken from the
// larger movement.
TEST_F (DragTaskTest, DeadZoneOfTwoUnits)
{
    const juce::Point<int> start = InBar (1);
    auto* task = Press<CStepRecorder> (TaskFixture::HeadAt (m_score, 0, 1, 0), 1, start);
    for (const juce::Point<int> offset : { juce::Point<int> (2, 2), juce::Point<int> (-2, 2), juce::Point<int> (2, -2),
                                           juce::Point<int> (0, -2) })
        task->MouseDrag (start + offset);
    EXPECT_TRUE (task->steps.empty());
    task->MouseDrag (start + juce::Point<int> (1, 3));
    ASSERT_EQ (task->steps.size(), 1u);
    EXPECT_TRUE (task->steps[0].bVertical);
    EXPECT_FALSE (task->steps[0].bHorizontal);
    EXPECT_EQ (task->steps[0].pixelDelta[1], 3);   // from the press: moves inside the zone are no steps
    delete task;

    auto* sideways = Press<CStepRecorder> (TaskFixture::HeadAt (m_score, 0, 1, 0), 1, start);
    sideways->MouseDrag (start + juce::Point<int> (-3, 3));
    ASSERT_EQ (sideways->steps.size(), 1u);
    EXPECT_TRUE (sideways->steps[0].bHorizontal);   // a tie goes to the horizontal
    delete sideways;
}

// With Shift held at the press, a drag that left the dead zone mainly to
// the right keeps the start's y at every step; without Shift y follows.
TEST_F (DragTaskTest, ShiftLocksTheAxis)
{
    const juce::Point<int> start = InBar (0);
    for (const bool shift : { true, false })
    {
        gShiftDown = shift;
        auto* task = Press<CStepRecorder> (TaskFixture::HeadAt (m_score, 0, 0, 0), 0, start);
        task->MouseDrag (start + juce::Point<int> (10, 3));
        task->MouseDrag (start + juce::Point<int> (20, 9));
        ASSERT_EQ (task->steps.size(), 2u);
        for (const TDragInfo& step : task->steps)
            EXPECT_EQ (step.curPt[1] == start.y, shift);
        EXPECT_EQ (task->steps[1].pixelDelta[1], shift ? 0 : 6);
        EXPECT_EQ (task->steps[1].pixelDelta[0], 10);
        delete task;
    }
}

// The slot movement counts 1024 for every measure crossed: a move from the
// middle of one measure to the middle of the next is 1024 plus the
// difference of the two positions.
TEST_F (DragTaskTest, SlotDeltaCountsMeasuresCrossed)
{
    CLine& line = *m_score.GetLine (0);
    ASSERT_GE (line.m_numBars, 2);
    const juce::Point<int> from = InBar (line.m_firstBar);
    const juce::Point<int> to = InBar (line.m_firstBar + 1);
    auto* task = Press<CStepRecorder> (TaskFixture::HeadAt (m_score, 0, 0, 0), 0, from);
    task->MouseDrag (to);
    ASSERT_EQ (task->steps.size(), 1u);
    const int expected = 1024 + m_score.GetBar (line.m_firstBar + 1)->XToPos (to.x, true)
                       - m_score.GetBar (line.m_firstBar)->XToPos (from.x, true);
    EXPECT_EQ (task->steps[0].slotDelta, expected);
    EXPECT_GT (task->steps[0].slotDelta, 900);
    task->MouseDrag (from);
    EXPECT_EQ (task->steps[1].slotDelta, -expected);
    delete task;
}

// A press and release at one point changes nothing, files nothing and runs
// the click command: 13319 even with an empty selection, any other only
// while something is selected. A release elsewhere files the drag.
TEST_F (DragTaskTest, ClickRunsItsCommandAndFilesNothing)
{
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int undoCount = m_score.GetNumUndoTasks();
    const juce::Point<int> point = InBar (0);
    struct TCase
    {
        int command;
        bool select;
        bool runs;
    };
    for (const TCase c : { TCase { 13319, false, true }, TCase { 8467, false, false }, TCase { 8467, true, true } })
    {
        m_commands.clear();
        if (c.select)
            TaskFixture::Select (m_score, 0, 1, 0);
        CDragTask* task = Press<CDragTask> (nullptr, 0, point);
        task->m_clickCommand = c.command;
        task->MouseUp (point);
        EXPECT_FALSE (CDragTask::FileReleasedTask (task));
        EXPECT_EQ (m_commands, c.runs ? std::vector<int> { c.command } : std::vector<int> {}) << c.command;
        EXPECT_EQ (m_score.GetNumUndoTasks(), undoCount);
    }
    CSelect::Of (m_score).DeselectItems();
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::CaptureUnselected (m_score)), "");
    EXPECT_FALSE (gDragging);

    CDragTask* moved = Press<CStepRecorder> (nullptr, 0, point);
    moved->MouseDrag (point + juce::Point<int> (0, 8));
    moved->MouseUp (point + juce::Point<int> (0, 8));
    EXPECT_TRUE (CDragTask::FileReleasedTask (moved));
    EXPECT_EQ (m_score.GetNumUndoTasks(), undoCount + 1);
}

// A clef governs every measure after it, so its drag saves the track-bars
// to the end of the score: a change in the last measure made during the
// drag is given back byte for byte by Undo and made again by Redo.
TEST_F (DragTaskTest, ClefDragSavesToTheLastMeasure)
{
    CTrkBar& first = *m_score.GetTrkBar (0, 0);
    const RawItems::TBytes clefBytes = RawItems::Clef (480, 300, 1);
    CBarItem* clef = first.GetItems()->InsertItemByClock (*reinterpret_cast<const CBarItem*> (clefBytes.data()));
    ASSERT_NE (clef, nullptr);
    first.LinkChain();

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        CDragTask* task = Press<CStepRecorder> (clef, 0, InBar (0));
        // What a clef's drop does to the notes it governs, in the last measure.
        CBarItem* last = TaskFixture::HeadAt (m_score, 0, 3, 0);
        ASSERT_NE (last, nullptr);
        last->m_slot = static_cast<std::int16_t> (last->m_slot + 40);
        task->MouseDrag (InBar (0) + juce::Point<int> (0, 10));
        task->MouseUp (InBar (0) + juce::Point<int> (0, 10));
        EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    });
}

// A drag on a part score is never filed, on either list: Undo from the
// main score's list would reach into the part score, which the next showing
// of the part destroys. What it still asked to file is put back.
TEST_F (DragTaskTest, OnAPartTheReleasedDragIsPutBackNotFiled)
{
    CScore main;
    TaskFixture::Build (main, 1, 4, {});
    const TaskFixture::TShownPart shown (main, m_score);
    m_score.SetCurPosition (0, 0, 1, 0);   // where the press puts it
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const juce::Point<int> point = InBar (1);

    CDragTask* task = Press<CForcedFiling> (nullptr, 1, point);
    task->MouseDrag (point + juce::Point<int> (0, 8));
    task->MouseUp (point + juce::Point<int> (0, 8));
    ASSERT_TRUE (task->IsAddToUndo());
    EXPECT_FALSE (CDragTask::FileReleasedTask (task));
    EXPECT_EQ (main.GetNumUndoTasks(), 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "") << "the note is back";
}

// A refused allocation while the drag saved its snapshot leaves no undo
// entry, puts back what it did save and tells "Memory Error!".
TEST_F (DragTaskTest, RefusedSnapshotIsNotFiled)
{
    const int undoCount = m_score.GetNumUndoTasks();
    const juce::Point<int> point = InBar (0);
    CDragTask* task = nullptr;
    CRawMemory::FailAfter (0);
    task = Press<CStepRecorder> (TaskFixture::HeadAt (m_score, 0, 0, 0), 0, point);
    CRawMemory::Reset();
    EXPECT_FALSE (task->IsUndoValid());
    task->MouseDrag (point + juce::Point<int> (0, 8));
    task->MouseUp (point + juce::Point<int> (0, 8));
    EXPECT_TRUE (task->IsAddToUndo());
    EXPECT_FALSE (CDragTask::FileReleasedTask (task));
    EXPECT_EQ (m_score.GetNumUndoTasks(), undoCount);
    EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!"));
}

// An ottava's hook dragged sideways into a later measure follows the
// pointer there: the end takes the measure and the slot under the pointer,
// read through the items' link to the drag; Undo gives the score back.
TEST_F (DragTaskTest, OttavaHookFollowsThePointerIntoALaterMeasure)
{
    RawItems::TBytes bytes = RawItems::Record (OTTAVA_OBJ, COttava::RECORD_LENGTH, 0, 100);
    auto& made = reinterpret_cast<COttava&> (RawItems::Item (bytes));
    made.m_ottavaFlags = COttava::SHOW_BRACKETS;
    made.SetOttavaType (0);
    made.m_vOffset = -200;
    made.m_endSlot = 600;
    made.m_pitchOffset = static_cast<std::int16_t> (COttava::PitchOffsetOf (0));
    ASSERT_NE (m_score.GetTrkBar (0, 0)->InsertItem (made, false), nullptr);
    auto ottava = [&] {
        for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == OTTAVA_OBJ)
                return reinterpret_cast<COttava*> (item);
        return static_cast<COttava*> (nullptr);
    };
    const juce::Point<int> hook (m_score.GetBar (0)->PosToX (600), m_score.GetLine (0)->GetStaff (0)->GetTopLineY (0) - 30);
    const juce::Point<int> target (InBar (2).x, hook.y);
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    gHitPart = COttava::HOOK_HANDLE;
    auto* task = Press<CDragTask> (ottava(), 0, hook);
    for (int x = hook.x + 10; x < target.x; x += 40)
        task->MouseDrag ({ x, hook.y });
    task->MouseDrag (target);
    task->MouseUp (target);
    EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    ASSERT_NE (ottava(), nullptr);
    EXPECT_EQ (ottava()->m_endBar, 2);
    // The release settles the end on the measure's clocks, a few slots on.
    EXPECT_NEAR (ottava()->m_endSlot, m_score.GetBar (2)->XToPos (target.x, false), 16);
    m_score.Undo();
    EXPECT_EQ (TaskFixture::CaptureUnselected (m_score), before);
}
