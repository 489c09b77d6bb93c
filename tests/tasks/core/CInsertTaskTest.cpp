// The insertion tool on a laid-out score: a click with the bracket or brace
// on an empty selection inserts the group at the pressed place as one undo
// entry; without room it files nothing; parentheses on an empty selection
// run nothing; a rectangle hands the command to what it selected.

#include "app/CAlert.h"
#include "items/CGroup.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/EditActionLinks.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CInsertTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class InsertTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 3, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            m_score.SetCurPosition (0, 0, 1, 0);
            gEditActionLinks.doCommand = [this] (int id, int) { m_commands.push_back (id); };
        }

        // A point on the middle line in the second half of measure 1.
        juce::Point<int> InBarOne()
        {
            const CBar& bar = *m_score.GetBar (1);
            const CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
            return { (bar.GetLeft() + 3 * bar.GetRight()) / 4, (staff.GetTopLineY (0) + staff.GetBottomLineY (0)) / 2 };
        }

        // A click (or a drag to the end point) of the tool, filed as the page view does.
        bool Use (int command, juce::Point<int> from, juce::Point<int> to)
        {
            auto* task = new CInsertTask (command, nullptr);
            task->MouseDown (from);
            task->MouseDrag (to);
            task->MouseUp (to);
            return CDragTask::FileReleasedTask (task);
        }

        // The groups of measure 1.
        std::vector<const CGroup*> Groups()
        {
            std::vector<const CGroup*> found;
            for (CBarItem* item : m_score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
                if (item->GetType() == GROUP_OBJ)
                    found.push_back (reinterpret_cast<const CGroup*> (item));
            return found;
        }

        CScore m_score;
        std::vector<int> m_commands;
    };
}

// A click of the bracket inserts one vertical bracket with its defaults at
// the pressed place, undone and redone exactly; the brace likewise, without
// the offset.
TEST_F (InsertTaskTest, ClickInsertsAGroup)
{
    for (const int command : { CInsertTask::BRACKET_COMMAND, CInsertTask::BRACE_COMMAND })
    {
        const juce::Point<int> point = InBarOne();
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Use (command, point, point)); });
        const std::vector<const CGroup*> groups = Groups();
        ASSERT_EQ (groups.size(), 1u);
        const CGroup& group = *groups[0];
        const bool bracket = command == CInsertTask::BRACKET_COMMAND;
        EXPECT_EQ (group.GetRecordSize(), CGroup::RECORD_LENGTH);
        EXPECT_EQ (group.m_kind, bracket ? CGroup::VERTICAL_BRACKET : CGroup::BRACE);
        EXPECT_EQ (group.m_startHOffset, bracket ? CInsertTask::BRACKET_H_OFFSET : 0);
        EXPECT_EQ (group.m_amount, CInsertTask::GROUP_SIZE);
        // A brace or vertical bracket holds its end at its own slot once laid out.
        EXPECT_EQ (group.m_endSlot, group.m_slot);
        EXPECT_GT (group.m_slot, 400);   // the second half of the measure
        EXPECT_TRUE (m_commands.empty());
        ASSERT_TRUE (m_score.Undo());
        EXPECT_TRUE (Groups().empty());
    }
}

// A bracket that finds no room changes nothing and leaves no undo entry.
TEST_F (InsertTaskTest, NoRoomFilesNothing)
{
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetNumUndoTasks();
    const juce::Point<int> point = InBarOne();
    auto* task = new CInsertTask (CInsertTask::BRACKET_COMMAND, nullptr);
    task->MouseDown (point);
    CRawMemory::FailAfter (0);
    task->MouseUp (point);
    CRawMemory::Reset();
    EXPECT_EQ (task->GetInserted(), nullptr);
    EXPECT_FALSE (CDragTask::FileReleasedTask (task));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
}

// Parentheses clicked on an empty selection run nothing; a rectangle over
// the staff hands the tie command to the notes it selected, unfiled.
TEST_F (InsertTaskTest, CommandsGoToTheSelection)
{
    const int filed = m_score.GetNumUndoTasks();
    const juce::Point<int> point = InBarOne();
    EXPECT_FALSE (Use (CInsertTask::PARENTHESES_COMMAND, point, point));
    EXPECT_TRUE (m_commands.empty());

    const CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    const juce::Point<int> from { m_score.GetBar (0)->GetLeft() - 200, staff.GetTopLineY (0) - 300 };
    const juce::Point<int> to { m_score.GetBar (2)->GetRight() + 200, staff.GetBottomLineY (0) + 300 };
    EXPECT_FALSE (Use (9584, from, to));
    EXPECT_EQ (m_commands, std::vector<int> { 9584 });
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}
