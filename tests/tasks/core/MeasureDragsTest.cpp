// The measure-level drags on a laid-out score, driven as the page view
// drives them: endings drawn with the second-ending tool and put over the
// selection by "First Ending", a beat-chart column kept clear of its
// neighbours, the loop markers, and the Hollywood lines within their limits.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CEnding.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CBeatChart.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CDragBeatChartTask.h"
#include "tasks/core/CDragEndingTask.h"
#include "tasks/core/CDragHollywood.h"
#include "tasks/core/CDragLoopTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int MEASURE_Q = QUARTER_NOTE_INDEX;

    class MeasureDragsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            std::vector<TaskFixture::TNote> notes;
            const int pitches[] = { 72, 74, 76, 77 };
            for (int bar = 0; bar < 6; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * 480, MEASURE_Q, pitches[beat] });
            TaskFixture::Build (m_score, 1, 6, notes);
            m_score.SetCurPosition (0, 0, 1, 0);
        }

        // The page point of a slot of a measure, above its staff.
        juce::Point<int> At (int bar, int slot)
        {
            const CBar& measure = *m_score.GetBar (bar);
            const CStaff& staff = *m_score.GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (slot), staff.PosToY (10, 0, 0) };
        }

        static bool Drive (CDragTask* task, juce::Point<int> press, const std::vector<juce::Point<int>>& moves)
        {
            return ToolPress::Drive (task, press, moves);
        }

        CScore m_score;
    };
}

// The second-ending tool draws kind 10, number 2, and its end follows the
// pointer into the measure it is released over.
TEST_F (MeasureDragsTest, SecondEndingToolFollowsThePointer)
{
    const int lastOfSystem = m_score.GetLine (0)->m_firstBar + m_score.GetLine (0)->m_numBars - 1;
    ASSERT_GE (lastOfSystem, 2) << "the fixture needs measures 1 and 2 on one system";
    const juce::Point<int> press = At (1, 100);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new CDragEndingTask (nullptr, CDragEndingTask::SECOND_ENDING_TOOL), press,
                            { At (1, 600), At (2, 700) }));
    });
    const auto* ending = static_cast<const CEnding*> (m_score.GetBar (1)->FindEnding());
    ASSERT_NE (ending, nullptr);
    EXPECT_EQ (ending->m_kind, CDragEndingTask::SECOND_ENDING_KIND);
    EXPECT_EQ (ending->m_numPasses, 2);
    EXPECT_EQ (ending->m_targetBar, 2) << "the end is in measure 2, where the pointer was let go";
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Ending");
}

// While its end is dragged the ending already reaches the measure under
// the pointer, counted from its own measure, not from the measure the drag
// made current.
TEST_F (MeasureDragsTest, EndingEndFollowsThePointerWhileDragged)
{
    const int lastOfSystem = m_score.GetLine (0)->m_firstBar + m_score.GetLine (0)->m_numBars - 1;
    ASSERT_GE (lastOfSystem, 3) << "the fixture needs measures 1 to 3 on one system";
    auto* task = new CDragEndingTask (nullptr, CDragEndingTask::SECOND_ENDING_TOOL);
    task->MouseDown (At (1, 100));
    for (const juce::Point<int> point : { At (1, 600), At (2, 300), At (3, 500) })
        task->MouseDrag (point);
    const auto* ending = static_cast<const CEnding*> (m_score.GetBar (1)->FindEnding());
    ASSERT_NE (ending, nullptr);
    EXPECT_EQ (ending->m_targetBar, 3);
    task->MouseUp (At (3, 500));
    EXPECT_TRUE (CDragTask::FileReleasedTask (task));
}

// The dragged end lands under the pointer: its offset is measured from the
// right edge of the measure the span now ends in, so crossing measures does
// not carry their widths into the offset as well.
TEST_F (MeasureDragsTest, EndingEndLandsUnderThePointerAcrossMeasures)
{
    const int lastOfSystem = m_score.GetLine (0)->m_firstBar + m_score.GetLine (0)->m_numBars - 1;
    ASSERT_GE (lastOfSystem, 3) << "the fixture needs measures 1 to 3 on one system";
    struct TStep
    {
        int bar, slot, span;
    };
    const TStep steps[] = { { 1, 600, 1 }, { 2, 500, 2 }, { 3, 300, 3 }, { 3, 900, 3 }, { 2, 200, 2 } };
    auto* task = new CDragEndingTask (nullptr, CDragEndingTask::SECOND_ENDING_TOOL);
    task->MouseDown (At (1, 100));
    for (const TStep& step : steps)
    {
        const juce::Point<int> point = At (step.bar, step.slot);
        task->MouseDrag (point);
        const auto* ending = static_cast<const CEnding*> (m_score.GetBar (1)->FindEnding());
        ASSERT_NE (ending, nullptr);
        EXPECT_EQ (ending->m_targetBar, step.span) << "measure " << step.bar << " slot " << step.slot;
        const CBar& last = *m_score.GetBar (step.bar);
        const CPage& page = *last.GetBarPage();
        const int end = last.GetRight() + page.XToView (ending->m_endHOffset) - page.XToView (0);
        EXPECT_NEAR (end, point.x, 1) << "measure " << step.bar << " slot " << step.slot << ": offset "
                                      << ending->m_endHOffset << " from a right edge at " << last.GetRight();
        EXPECT_LT (end, last.GetRight()) << "the pointer lies inside the last measure";
    }
    task->MouseUp (At (2, 200));
    EXPECT_TRUE (CDragTask::FileReleasedTask (task));
}

// "First Ending" over measures 3-4 puts a first ending spanning both,
// stopping short of the barline, and a second ending on measure 5.
TEST_F (MeasureDragsTest, FirstEndingOverTheSelection)
{
    TaskFixture::Select (m_score, 0, 3, 0);
    TaskFixture::Select (m_score, 0, 4, 480);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { DoCommand (gOpenScores, 0x3409, -1); });
    const auto* first = static_cast<const CEnding*> (m_score.GetBar (3)->FindEnding());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->m_kind, CDragEndingTask::FIRST_ENDING_KIND);
    EXPECT_EQ (first->m_numPasses, 1);
    EXPECT_EQ (first->m_targetBar, 2);
    EXPECT_EQ (first->m_endHOffset, CDragEndingTask::FIRST_END_OFFSET);
    EXPECT_TRUE (m_score.GetBar (4)->HasEndRepeat());
    const auto* second = static_cast<const CEnding*> (m_score.GetBar (5)->FindEnding());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->m_kind, CDragEndingTask::SECOND_ENDING_KIND);
    EXPECT_EQ (second->m_numPasses, 2);
    EXPECT_EQ (second->m_targetBar, 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo First Ending");
}

// A column dragged toward a neighbour stops 8 pixels short of it; column 0
// moves the start of the measure's note area.
TEST_F (MeasureDragsTest, BeatChartColumns)
{
    CBar& bar = *m_score.GetBar (1);
    CBeatChart* chart = bar.GetBeatChart();
    ASSERT_NE (chart, nullptr);
    ASSERT_GE (chart->GetNumPulses(), 3);
    const int column = 1;
    const juce::Point<int> press { bar.PosToX (chart->GetPulse (column).slot), At (1, 0).y };

    gHitPart = column;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new CDragBeatChartTask (bar), press, { press - juce::Point<int> (200, 0) }));
    });
    CBar& after = *m_score.GetBar (1);
    const CBeatChart* moved = after.GetBeatChart();
    const int columnX = after.PosToX (moved->GetPulse (column).slot);
    EXPECT_GE (columnX, after.PosToX (moved->GetPulse (column - 1).slot) + CDragBeatChartTask::MIN_GAP - 1);
    EXPECT_LT (columnX, press.x);
    EXPECT_EQ (moved->GetPulse (column - 1).numSlots + moved->GetPulse (column - 1).slot, moved->GetPulse (column).slot);

    // Column 0 of the next measure, whose columns are as built.
    CBar& next = *m_score.GetBar (2);
    const int firstSlot = next.GetBeatChart()->GetPulse (0).slot;
    gHitPart = 0;
    const juce::Point<int> start { next.PosToX (firstSlot), press.y };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drive (new CDragBeatChartTask (next), start, { start + juce::Point<int> (30, 0) }));
    });
    CBar& last = *m_score.GetBar (2);
    EXPECT_GT (last.GetBeatChart()->GetPulse (0).slot, firstSlot) << "column 0 moves the start of the notes";
    EXPECT_LE (last.PosToX (last.GetBeatChart()->GetPulse (0).slot),
               last.PosToX (last.GetBeatChart()->GetPulse (1).slot) - CDragBeatChartTask::MIN_GAP + 1);
}

// Undo of a loop-marker drag gives back the loop of the press; redo the
// dragged one.
TEST_F (MeasureDragsTest, LoopMarkers)
{
    m_score.m_loop = { 0, 0, 2, 0 };
    gHitPart = 1;
    gHitIndex = CBarHitTest::KIND_LOOP_MARKER;
    const juce::Point<int> press = At (1, 1000);
    const juce::Point<int> release = At (2, 900);
    ASSERT_TRUE (Drive (new CDragLoopTask (*m_score.GetBar (1)), press, { release }));
    const TLoopRange dragged = m_score.m_loop;
    EXPECT_EQ (dragged.m_endBar, 3);
    m_score.Undo();
    EXPECT_EQ (m_score.m_loop.m_endBar, 2);
    EXPECT_EQ (m_score.m_loop.m_startBar, 0);
    m_score.Redo();
    EXPECT_EQ (m_score.m_loop.m_endBar, dragged.m_endBar);
}

// The Hollywood line's height stays within 0..72 and its gaps within
// -400..400 however far the pointer goes; with Ctrl every measure takes
// the result.
TEST_F (MeasureDragsTest, HollywoodLimits)
{
    struct TCase
    {
        int part;
        int dy;
        bool ctrl;
    };
    const TCase cases[] = { { 0, -500, false }, { 1, -500, false }, { 0, 500, false }, { 2, -900, false }, { 3, 900, true } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.part);
        gHitPart = c.part;
        const juce::Point<int> press = At (2, 500);
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            auto* task = new CDragHollywood (*m_score.GetBar (2));
            task->MouseDown (press);
            task->MouseDrag (press + juce::Point<int> (3, c.dy));
            gCtrlDown = c.ctrl;
            task->MouseUp (press + juce::Point<int> (3, c.dy));
            gCtrlDown = false;
            EXPECT_TRUE (CDragTask::FileReleasedTask (task));
        });
        const CBar& bar = *m_score.GetBar (2);
        EXPECT_GE (bar.m_hollywoodYOffset, 0);
        EXPECT_LE (bar.m_hollywoodYOffset, CDragHollywood::MAX_Y);
        EXPECT_LE (std::abs (bar.m_hollywoodXOffset), CDragHollywood::MAX_X + 100);
        EXPECT_LE (std::abs (bar.m_topGapOffset), CDragHollywood::MAX_GAP);
        EXPECT_LE (std::abs (bar.m_bottomGapOffset), CDragHollywood::MAX_GAP);
        for (int b = 0; c.ctrl && b < m_score.GetNumBars(); ++b)
            EXPECT_EQ (m_score.GetBar (b)->m_bottomGapOffset, bar.m_bottomGapOffset) << b;
    }
    EXPECT_EQ (m_score.GetBar (2)->m_bottomGapOffset, CDragHollywood::MAX_GAP);
    EXPECT_EQ (m_score.m_hollywood.bottomGap, CDragHollywood::MAX_GAP);
}

// The measure makes its drag task by the kind of element pressed: the
// plain drag for barline tops, jumps and the bar number, the beat-chart,
// ending and loop tasks for theirs, and none for texts, break handles,
// start repeats and hit points.
TEST_F (MeasureDragsTest, MeasureMakesItsDragTask)
{
    enum class TMade { none, plain, beatChart, ending, loop };
    struct TCase
    {
        int kind;
        TMade made;
    };
    const TCase cases[] = { { CBarHitTest::KIND_BARLINE_TOP, TMade::plain }, { CBarHitTest::KIND_BEAT_CHART, TMade::beatChart },
                            { CBarHitTest::KIND_JUMP, TMade::plain },         { CBarHitTest::KIND_BAR_NUMBER, TMade::plain },
                            { CBarHitTest::KIND_ENDING, TMade::ending },      { CBarHitTest::KIND_TEXT, TMade::none },
                            { CBarHitTest::KIND_BREAK_HANDLE, TMade::none },  { CBarHitTest::KIND_LOOP_MARKER, TMade::loop },
                            { CBarHitTest::KIND_START_REPEAT, TMade::none },  { CBarHitTest::KIND_HIT_POINT, TMade::none } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.kind);
        gHitItem = nullptr;
        std::unique_ptr<CDragTask> task (m_score.GetBar (1)->CreateDragTask (c.kind));
        TMade made = TMade::none;
        if (dynamic_cast<CDragBeatChartTask*> (task.get()) != nullptr)
            made = TMade::beatChart;
        else if (dynamic_cast<CDragEndingTask*> (task.get()) != nullptr)
            made = TMade::ending;
        else if (dynamic_cast<CDragLoopTask*> (task.get()) != nullptr)
            made = TMade::loop;
        else if (task != nullptr)
            made = TMade::plain;
        EXPECT_EQ (made, c.made);
    }
}
