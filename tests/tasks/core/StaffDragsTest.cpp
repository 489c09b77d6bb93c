// The staff-level drags on a laid-out score of three tracks over several
// systems: staff distances carried to the later systems with Ctrl, the
// slash row's limits, a bracket kept left of its staff, and the track
// order changed by dropping a staff's outline.

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CDragBracket.h"
#include "tasks/core/CDragGroupNameTask.h"
#include "tasks/core/CDragOssiaTask.h"
#include "tasks/core/CDragTrackNameTask.h"
#include "tasks/core/CDragIndicatorTask.h"
#include "tasks/core/CDragStaffTask.h"
#include "tasks/core/CMoveTrackTask.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{
    class StaffDragsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            std::vector<TaskFixture::TNote> notes;
            for (int bar = 0; bar < 16; ++bar)
                for (int track = 0; track < 3; ++track)
                    notes.push_back ({ track, bar, 0, WHOLE_NOTE_INDEX, 72 - 5 * track });
            TaskFixture::Build (m_score, 3, 16, notes);
            m_score.SetCurPosition (0, 0, 0, 0);
            ASSERT_GE (m_score.GetNumLines(), 3) << "the fixture needs three systems";
        }

        // The top of a staff of the first system, view units.
        int StaffTop (int track) { return m_score.GetLine (0)->GetStaff (track)->GetTop (0); }

        // A press, one move by (dx, dy) view units and the release, filed.
        static bool Drag (CDragTask* task, juce::Point<int> press, juce::Point<int> delta)
        {
            return ToolPress::Drive (task, press, { press + delta });
        }

        CScore m_score;
    };
}

// A staff dragged up with Ctrl comes nearer the staff above in every
// system; without Ctrl only in the dragged one.
TEST_F (StaffDragsTest, StaffDistanceWithCtrl)
{
    for (const bool ctrl : { false, true })
    {
        SCOPED_TRACE (ctrl);
        std::vector<int> before;
        for (int l = 0; l < m_score.GetNumLines(); ++l)
            before.push_back (m_score.GetLine (l)->GetStaff (1)->m_vOffset);
        const juce::Point<int> press { 600, StaffTop (1) + 4 };
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            gCtrlDown = ctrl;
            EXPECT_TRUE (Drag (new CDragStaffTask (1, 0), press, { 0, -12 }));
            gCtrlDown = false;
        });
        const int change = m_score.GetLine (0)->GetStaff (1)->m_vOffset - before[0];
        EXPECT_LT (change, 0);
        for (int l = 1; l < m_score.GetNumLines(); ++l)
            EXPECT_EQ (m_score.GetLine (l)->GetStaff (1)->m_vOffset - before[static_cast<std::size_t> (l)], ctrl ? change : 0)
                << "system " << l;
        EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Staff");
    }
}

// The slash row follows the pointer's staff position but stops at ±32;
// with Ctrl the later systems take it at the release.
TEST_F (StaffDragsTest, SlashRowLimits)
{
    for (const int dy : { -2000, 2000 })
    {
        SCOPED_TRACE (dy);
        const juce::Point<int> press { 100, StaffTop (0) };
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            auto* task = new CDragIndicatorTask (0, CDragIndicatorTask::SLASH_MARKER);
            task->MouseDown (press);
            task->MouseDrag (press + juce::Point<int> (0, dy));
            gCtrlDown = true;
            task->MouseUp (press + juce::Point<int> (0, dy));
            gCtrlDown = false;
            EXPECT_TRUE (CDragTask::FileReleasedTask (task));
        });
        const int expected = dy < 0 ? CDragIndicatorTask::MAX_SLASH : -CDragIndicatorTask::MAX_SLASH;
        for (int l = 0; l < m_score.GetNumLines(); ++l)
            EXPECT_EQ (m_score.GetLine (l)->GetStaff (0)->m_slashSPos, expected) << "system " << l;
        EXPECT_EQ (m_score.GetLine (0)->GetStaff (0)->m_rowMarks[CDragIndicatorTask::SLASH_MARKER], 0);
    }
}

// With Shift the dynamics row's items of the dragged staff go back on the
// row in the systems reached: a dynamic above it to -800, a hairpin below
// it to 400, one on it stays; a dynamic of another staff's row stays
// where it was. The move of the items is undone with the row.
TEST_F (StaffDragsTest, ShiftPutsTheRowsItemsBack)
{
    struct TPlaced
    {
        TItemType type;
        int staff;
        int vOffset;
        int expected;
    };
    const TPlaced placed[] = { { DYNAMIC_OBJ, 0, -300, CDragIndicatorTask::ABOVE_DYNAMICS_ROW },
                               { HAIRPIN_OBJ, 0, 150, CDragIndicatorTask::BELOW_DYNAMICS_ROW },
                               { DYNAMIC_OBJ, 0, 0, 0 },
                               { DYNAMIC_OBJ, 1, -300, -300 } };
    CTrkBar& trkBar = *m_score.GetTrkBar (1, 0);
    for (std::size_t n = 0; n < std::size (placed); ++n)
    {
        const int clock = 480 * static_cast<int> (n);
        CBarItem* item = trkBar.CreateItem (placed[n].type, clock);
        ASSERT_NE (item, nullptr);
        item->IBarItem (0, clock, 256 * static_cast<int> (n));
        item->SetStaff (placed[n].staff);
        item->SetVOffset (placed[n].vOffset);
    }
    m_score.RecalcBars();

    const juce::Point<int> press { 100, StaffTop (1) };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        auto* task = new CDragIndicatorTask (1, CDragIndicatorTask::FIRST_DYNAMICS_MARKER);
        task->MouseDown (press);
        task->MouseDrag (press + juce::Point<int> (0, 6));
        gShiftDown = true;
        task->MouseUp (press + juce::Point<int> (0, 6));
        gShiftDown = false;
        EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    });
    std::vector<int> offsets;
    for (CBarItem* item : m_score.GetTrkBar (1, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == DYNAMIC_OBJ || item->m_type == HAIRPIN_OBJ)
            offsets.push_back (item->GetVOffset());
    ASSERT_EQ (offsets.size(), std::size (placed));
    for (std::size_t n = 0; n < std::size (placed); ++n)
        EXPECT_EQ (offsets[n], placed[n].expected) << n;
}

// A bracket dragged to the right stops at minus its width; the offset a
// drag leaves for a table of moves.
TEST_F (StaffDragsTest, BracketStaysLeftOfItsStaff)
{
    struct TCase
    {
        int offset;
        int dx;
        int width;
        int result;
    };
    const TCase cases[] = { { -200, 50, 40, -150 }, { -200, 500, 40, -40 }, { -60, 30, 40, -40 }, { -100, -30, 40, -130 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CDragBracket::ClampedOffset (c.offset, c.dx, c.width), c.result) << c.offset << " by " << c.dx;

    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        m_score.GetLine (l)->GetStaff (0)->m_brackets[0] = TBracket { TBracket::HOOKED, 2, 0, 0, 40, -200 };
        m_score.GetLine (l)->UpdateLayout();
    }
    m_score.UpdateLayout();
    const juce::Point<int> press { 60, StaffTop (0) + 10 };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drag (new CDragBracket (0, 0), press, { 400, 0 })); });
    EXPECT_EQ (m_score.GetLine (0)->GetStaff (0)->m_brackets[0].hOffset, -40);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Bracket");
}

// Dropping a staff's outline between its own staff and the one above files
// nothing; dropping the first staff below the last moves its track there.
TEST_F (StaffDragsTest, TrackOrder)
{
    struct TCase
    {
        int track;
        int target;
        int index;
    };
    const TCase cases[] = { { 1, 1, -1 }, { 1, 0, -1 }, { 1, -1, -1 }, { 0, 2, 2 }, { 2, 0, 1 }, { 2, 1, -1 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CMoveTrackTask::TargetIndex (c.track, c.target), c.index) << c.track << " under " << c.target;

    const int filed = m_score.GetNumUndoTasks();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    juce::Rectangle<int> own;
    CStaff::Ops::GetBounds (*m_score.GetLine (0)->GetStaff (1), own);
    const int between = StaffTop (0) + 5 - own.getY();
    EXPECT_FALSE (Drag (new CMoveTrackTask (1), { 300, StaffTop (1) + 2 }, { 0, between }));
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (TaskFixture::Capture (m_score), before);

    for (int t = 0; t < 3; ++t)
        m_score.GetTrack (t)->m_uniqueId = 10 + t;
    const int id = m_score.GetTrack (0)->m_uniqueId;
    // The outline starts at the staff's box, whose top lies above its lines.
    juce::Rectangle<int> box;
    CStaff::Ops::GetBounds (*m_score.GetLine (0)->GetStaff (0), box);
    const juce::Point<int> press { 300, StaffTop (0) + 2 };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Drag (new CMoveTrackTask (0), press, { 0, StaffTop (2) + 10 - box.getY() }));
    });
    EXPECT_EQ (m_score.GetTrack (2)->m_uniqueId, id);
    EXPECT_EQ (m_score.GetTrack (0)->m_uniqueId, 11);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Reorder Tracks");
}

// An ossia row's distance: rows above the staff come nearer as the pointer
// goes down, rows below go farther; a hidden row starts from 0; never
// below 100.
TEST_F (StaffDragsTest, OssiaRowDistances)
{
    struct TCase
    {
        int distance;
        bool hidden;
        int row;
        int dy;
        int result;
    };
    const TCase cases[] = { { 900, false, 3, 50, 850 }, { 900, false, 5, 50, 950 }, { 900, true, 6, 50, 100 },
                            { 900, true, 4, -300, 300 }, { 150, false, 4, 200, 100 } };
    for (const TCase& c : cases)
        EXPECT_EQ (CDragOssiaTask::MovedDistance (c.distance, c.hidden, c.row, c.dy), c.result) << c.row << " by " << c.dy;
}

// A track's name and a group name follow the pointer on the first system
// (their full names), undone and redone exactly.
TEST_F (StaffDragsTest, TrackAndGroupNames)
{
    const int before = m_score.GetTrack (1)->m_nameHOffset;
    const juce::Point<int> press { 40, StaffTop (1) };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drag (new CDragTrackNameTask (1), press, { -20, 0 })); });
    EXPECT_LT (m_score.GetTrack (1)->m_nameHOffset, before);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Track Name");

    TGroupName group;
    group.topTrack = 0;
    group.bottomTrack = 1;
    group.name = "Winds";
    m_score.SetGroupNames ({ group });
    m_score.RespaceLines();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { EXPECT_TRUE (Drag (new CDragGroupNameTask (0), press, { 0, 16 })); });
    TGroupName after;
    m_score.GetGroupName (0, after);
    EXPECT_GT (after.nameVOffset, 0);
    EXPECT_EQ (after.name, "Winds");
}

// On a part the part's own track name moves; the main score's name stays
// where it is and its track keeps the part's offsets for the next
// extraction, undone and redone with the main score (the file text does
// not hold these offsets, so they are compared by hand).
TEST_F (StaffDragsTest, TrackNameOnAPart)
{
    CScore part;
    TaskFixture::Build (part, 1, 2, {});
    part.GetTrack (0)->m_uniqueId = m_score.GetTrack (2)->m_uniqueId;
    const TaskFixture::TShownPart shown (m_score, part);
    const int mainName = m_score.GetTrack (2)->m_nameHOffset;
    const juce::Point<int> press { 40, part.GetLine (0)->GetStaff (0)->GetTop (0) };

    EXPECT_TRUE (Drag (new CDragTrackNameTask (0), press, { -20, 8 }));
    const CTrack& partTrack = *part.GetTrack (0);
    const CTrack& mainTrack = *m_score.GetTrack (2);
    EXPECT_LT (partTrack.m_nameHOffset, 0);
    EXPECT_GT (partTrack.m_nameVOffset, 0);
    EXPECT_EQ (mainTrack.m_nameHOffset, mainName) << "the main score's name stays";
    EXPECT_EQ (mainTrack.m_partNameHOffset, partTrack.m_nameHOffset);
    EXPECT_EQ (mainTrack.m_partNameVOffset, partTrack.m_nameVOffset);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Track Name");
    const int kept = mainTrack.m_partNameHOffset;
    m_score.Undo();
    EXPECT_EQ (m_score.GetTrack (2)->m_partNameHOffset, 0);
    m_score.Redo();
    EXPECT_EQ (m_score.GetTrack (2)->m_partNameHOffset, kept);
}
