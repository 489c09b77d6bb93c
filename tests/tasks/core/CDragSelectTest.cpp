// The selection rectangle and the slur tool on a laid-out score of two
// tracks, driven with synthetic points: whole staves by the rectangle, the
// erase form's Clear, and the slur tool that files nothing.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/EditActionLinks.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CDragScaleTask.h"
#include "tasks/core/CDragSelect.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/CSlurTool.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int kQuarterValue = QUARTER_NOTE_INDEX;

    class DragSelectTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 2, 4, { { 0, 0, 0, kQuarterValue, 72 }, { 1, 0, 0, kQuarterValue, 67 } });
            m_score.SetCurPosition (0, 0, 0, 0);
            gEditActionLinks.doCommand = [this] (int id, int) { m_commands.push_back (id); };
        }

        // The box a staff of the first system must lie in wholly to be
        // selected: its bounds widened by the margin, from the top of its
        // highest line room to its bottom line.
        juce::Rectangle<int> StaffBox (int j)
        {
            const CStaff& staff = *m_score.GetLine (0)->GetStaff (j);
            juce::Rectangle<int> bounds;
            CStaff::Ops::GetBounds (staff, bounds);
            const int margin = static_cast<int> (staff.Scale (100.0f, 0) * 0.0625f);
            const int space = static_cast<int> (staff.GetSpaceSize (0) + 0.499f);
            const int top = staff.GetTop (0) - 2 * space;
            return { bounds.getX() - margin, top, bounds.getWidth() + 2 * margin, staff.GetBottomLineY (0) - top };
        }

        // Presses, drags and releases a task from one corner to the other,
        // then files it as the page view does.
        bool Sweep (CDragTask* task, juce::Point<int> from, juce::Point<int> to)
        {
            task->MouseDown (from);
            task->MouseDrag ((from + to) / 2);
            task->MouseDrag (to);
            task->MouseUp (to);
            return CDragTask::FileReleasedTask (task);
        }

        CScore m_score;
        std::vector<int> m_commands;
    };
}

// The line room above a staff's top line, by its line map.
TEST_F (DragSelectTest, LinesAboveTopByLineMap)
{
    struct TCase
    {
        std::uint16_t map;
        int lines;
    };
    for (const TCase c : { TCase { 0x07C0, 2 }, TCase { 0x0100, 1 }, TCase { 0x8000, -1 }, TCase { 0x0540, 2 },
                           TCase { 0x4100, 6 }, TCase { 0x00C0, -1 } })
        EXPECT_EQ (CDragSelect::LinesAboveTop (c.map), c.lines) << std::hex << c.map;
}

// A rectangle wholly containing the second track's staff box selects that
// track over every measure and nothing of the first; one that falls a unit
// short of the box on any side selects nothing of it, and nothing is filed.
TEST_F (DragSelectTest, RectangleSelectsWholeStavesOnly)
{
    const juce::Rectangle<int> box = StaffBox (1);
    ASSERT_FALSE (box.isEmpty());
    struct TCase
    {
        juce::Rectangle<int> rect;
        bool selects;
    };
    for (const TCase c : { TCase { box.expanded (1), true }, TCase { box.withTrimmedRight (1), false },
                           TCase { box.withTrimmedLeft (1), false }, TCase { box.withTrimmedTop (1), false },
                           TCase { box.withTrimmedBottom (1), false } })
    {
        CSelect::Of (m_score).DeselectItems();
        CSelect::Of (m_score).Reset();
        const int filed = m_score.GetNumUndoTasks();
        EXPECT_FALSE (Sweep (new CDragSelect(), c.rect.getTopLeft(), c.rect.getBottomRight()));
        EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
        EXPECT_EQ (gDragRect, c.rect);
        EXPECT_EQ (CSelect::Of (m_score).IsTrackMarked (1, true), c.selects) << c.rect.toString();
        EXPECT_FALSE (CSelect::Of (m_score).IsTrackMarked (0, true)) << c.rect.toString();
    }
}

// The erase form is named "Erase" and hands Clear to the selection: over a
// staff it runs Clear, over empty paper nothing.
TEST_F (DragSelectTest, EraseRunsClearOnWhatItSelected)
{
    auto* empty = new CDragSelect (CDragSelect::TForm::Erase);
    EXPECT_EQ (empty->GetName(), "Erase");
    EXPECT_EQ (empty->m_clickCommand, CDragSelect::CLEAR_COMMAND);
    Sweep (empty, { 2, 2 }, { 12, 9 });
    EXPECT_TRUE (m_commands.empty());

    const juce::Rectangle<int> box = StaffBox (0).expanded (2);
    Sweep (new CDragSelect (CDragSelect::TForm::Erase), box.getTopLeft(), box.getBottomRight());
    EXPECT_EQ (m_commands, std::vector<int> { CDragSelect::CLEAR_COMMAND });
}

// The slur tool over nothing leaves no slur command run and no undo entry;
// over a staff it runs the slur command it was made with.
TEST_F (DragSelectTest, SlurToolFilesNothing)
{
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetNumUndoTasks();
    auto* tool = new CSlurTool (CSlurTool::DASHED_SLUR_COMMAND);
    EXPECT_EQ (tool->GetName(), "Insert Slur");
    EXPECT_FALSE (Sweep (tool, { 2, 2 }, { 12, 9 }));
    EXPECT_TRUE (m_commands.empty());
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");

    const juce::Rectangle<int> box = StaffBox (0).expanded (2);
    EXPECT_FALSE (Sweep (new CSlurTool (CSlurTool::SLUR_COMMAND), box.getTopLeft(), box.getBottomRight()));
    EXPECT_EQ (m_commands, std::vector<int> { CSlurTool::SLUR_COMMAND });
}

// On a track of three staves, a rectangle that wholly contains the boxes of
// the lower two selects exactly those two staves in every measure of the
// system, and not the upper one.
TEST_F (DragSelectTest, TwoOfThreeStavesOfATrack)
{
    ResetProgramGlobals();
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    score.GetTrack (0)->m_trackType = 2;
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->GetStaff (0)->SetStaffType (2);
    score.UpdateLayout();
    score.SetCurPosition (0, 0, 0, 0);
    const CStaff& staff = *score.GetLine (0)->GetStaff (0);
    ASSERT_EQ (staff.GetRowCount(), 3);
    juce::Rectangle<int> bounds;
    CStaff::Ops::GetBounds (staff, bounds);
    const int margin = static_cast<int> (staff.Scale (100.0f, 0) * 0.0625f);
    auto rowTop = [&] (int k) {
        return staff.GetTop (k) - CDragSelect::LinesAboveTop (staff.m_lineMap) * static_cast<int> (staff.GetSpaceSize (k) + 0.499f);
    };
    const juce::Rectangle<int> rect (bounds.getX() - margin - 1, rowTop (1) - 1, bounds.getWidth() + 2 * margin + 2,
                                     staff.GetBottomLineY (2) - rowTop (1) + 2);
    ASSERT_GT (rowTop (1), staff.GetBottomLineY (0));
    EXPECT_FALSE (Sweep (new CDragSelect(), rect.getTopLeft(), rect.getBottomRight()));
    for (int bar = 0; bar < score.GetLine (0)->m_numBars; ++bar)
    {
        const CTrkBar& trkBar = *score.GetTrkBar (0, bar);
        EXPECT_EQ (trkBar.m_staffSelected[0], 0) << bar;
        EXPECT_NE (trkBar.m_staffSelected[1], 0) << bar;
        EXPECT_NE (trkBar.m_staffSelected[2], 0) << bar;
    }
    gScore = gMainScore = nullptr;
}

// The scale tool files nothing: a rectangle over a note selects it and
// runs "Scale" (8547); one holding only the second staff's top-left corner
// marks that staff alone (the mark a staff kept from before goes) and runs
// "Scale Item" (13319) without a selection.
TEST_F (DragSelectTest, ScaleToolSelectsOrMarksStaves)
{
    const CStaff& second = *m_score.GetLine (0)->GetStaff (1);
    m_score.GetLine (0)->GetStaff (0)->SetSelected (true);
    juce::Rectangle<int> bounds;
    CStaff::Ops::GetBounds (second, bounds);
    const juce::Rectangle<int> corner = juce::Rectangle<int> (bounds.getX() - 4, bounds.getY() - 4, 8, 8);
    EXPECT_FALSE (Sweep (new CDragScaleTask (nullptr), corner.getTopLeft(), corner.getBottomRight()));
    EXPECT_EQ (m_commands, std::vector<int> { CDragScaleTask::SCALE_ITEM_COMMAND });
    EXPECT_TRUE (m_score.GetLine (0)->GetStaff (1)->IsSelected());
    EXPECT_FALSE (m_score.GetLine (0)->GetStaff (0)->IsSelected());
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);

    m_commands.clear();
    const juce::Rectangle<int> box = StaffBox (0);
    EXPECT_FALSE (Sweep (new CDragScaleTask (nullptr), box.expanded (1).getTopLeft(), box.expanded (1).getBottomRight()));
    EXPECT_TRUE (CSelect::Of (m_score).HasSelection());
    EXPECT_EQ (m_commands, std::vector<int> { CDragScaleTask::SCALE_COMMAND });
}
