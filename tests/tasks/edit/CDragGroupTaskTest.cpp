// Dragging several selected items together on a laid-out score, driven
// with synthetic page points and filed by the page view's rule.

#include "app/ProgramGlobals.h"
#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDragGroupTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int GROUP_Q = QUARTER_NOTE_INDEX;

    class DragGroupTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        // Notes at 0 and 480, a rest at 960, all three selected.
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 1,
                                { { 0, 0, 0, GROUP_Q, 72 }, { 0, 0, 480, GROUP_Q, 74 }, { 0, 0, 960, GROUP_Q, 72, false, true } });
            for (const int clock : { 0, 480, 960 })
                TaskFixture::Select (m_score, 0, 0, clock);
        }

        // Presses the note at clock 0 on an area, as the page view begins a
        // group drag; start gets the press point.
        CDragGroupTask* Press (int area, juce::Point<int>& start)
        {
            auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
            start = { m_score.GetBar (0)->PosToX (note->m_slot),
                      m_score.GetLine (0)->GetStaff (0)->PosToY (note->GetPart (0)->m_sPos, 0, 0) };
            gFoundTrkBar = m_score.GetTrkBar (0, 0);
            gHitPart = 0;
            gHitArea = area;
            m_score.SetCurPosition (0, 0, 0, 0);
            auto* task = new CDragGroupTask;
            task->BeginTask (&m_score, "Drag Symbols", note);
            task->MouseDown (start);
            return task;
        }

        // The press, moves by steps, the release and the filing.
        bool Drag (int area, juce::Point<int> step, int events)
        {
            juce::Point<int> at;
            auto* task = Press (area, at);
            for (int event = 0; event < events; ++event)
                task->MouseDrag (at += step);
            task->MouseUp (at);
            return CDragTask::FileReleasedTask (task);
        }

        int PitchAt (int clock)
        {
            return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, clock))->GetPart (0)->m_pitch;
        }

        CScore m_score;
    };
}

// Up, both notes rise and the rest keeps its place; the whole drag is one
// undo step that gives the score back byte for byte. Sideways the rest
// moves with the notes.
TEST_F (DragGroupTaskTest, RestsStayInVerticalDragsOnly)
{
    const int restPos = TaskFixture::HeadAt (m_score, 0, 0, 960)->GetStaffPos();
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (Drag (HIT_AREA_HEAD, { 0, -4 }, 12)); });
    EXPECT_GT (PitchAt (0), 72);
    EXPECT_GT (PitchAt (480), 74);
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 0, 960)->GetStaffPos(), restPos);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Symbols");

    m_score.Undo();
    for (const int clock : { 0, 480, 960 })
        TaskFixture::Select (m_score, 0, 0, clock);
    const int restSlot = TaskFixture::HeadAt (m_score, 0, 0, 960)->m_slot;
    EXPECT_TRUE (Drag (HIT_AREA_HEAD, { 6, 0 }, 5));
    std::vector<int> restSlots;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == REST_OBJ && item->IsSelected())
            restSlots.push_back (item->m_slot);
    ASSERT_EQ (restSlots.size(), 1u);
    EXPECT_GT (restSlots[0], restSlot);
}

// On the velocity bar a drag up by 10 pixels raises every selected
// velocity by 10, none above 127.
TEST_F (DragGroupTaskTest, VelocitiesRiseTogether)
{
    reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->m_onVelocity = 100;
    reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 480))->GetPart (0)->m_onVelocity = 122;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (Drag (HIT_AREA_TIMING, { 0, -5 }, 2)); });
    EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->m_onVelocity, 110);
    EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 480))->GetPart (0)->m_onVelocity, 127);
}

// A dynamic below the staff, clear of the notes where they are: notes
// dragged down onto it push it further down while "Collisions" is on, and
// leave it where it is while it is off. Undo gives the push back.
TEST_F (DragGroupTaskTest, NotesDraggedOntoAnItemPushItAway)
{
    for (const bool collisions : { true, false })
    {
        SCOPED_TRACE (collisions);
        SetUp();
        gPrefs.m_collisions = collisions;
        CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
        // Its top 48 units below the middle line: clear of C4, not of C3.
        ASSERT_TRUE (TaskFixture::InsertDynamicBelow (trkBar, TaskFixture::HeadAt (m_score, 0, 0, 0)->m_slot, 48));
        auto placed = [&] () -> CDynamic& { return TaskFixture::FirstDynamic (*m_score.GetTrkBar (0, 0)); };
        ASSERT_EQ (placed().m_repelVOffset, 0);

        TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
            juce::Point<int> at;
            auto* task = Press (HIT_AREA_HEAD, at);
            for (int event = 0; event < 2000 && PitchAt (0) > 48; ++event)
                task->MouseDrag (at += juce::Point<int> (0, 1));
            task->MouseUp (at);
            EXPECT_TRUE (CDragTask::FileReleasedTask (task));
        });
        EXPECT_LE (PitchAt (0), 48);
        EXPECT_EQ (placed().m_repelVOffset > 0, collisions) << placed().m_repelVOffset;
        gScore = gMainScore = nullptr;
        m_score.ClearUndoList();
        ResetProgramGlobals();
    }
}
