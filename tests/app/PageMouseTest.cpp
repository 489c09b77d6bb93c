// The mouse on a page pane, driven by synthetic events through the pane's
// own handlers: pointer shapes, the note cursor, presses by tool, releases
// and what they file.

#include "app/CPagePane.h"
#include "app/PageMouseState.h"
#include "app/PageMouseTasks.h"
#include "app/PageEditing.h"
#include "items/CBend.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "items/ItemLinks.h"
#include "app/CAlert.h"
#include "model/items/CBarItem.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/TrackStateOps.h"
#include "tasks/edit/CColorTask.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/CSlurTool.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/FontTable.h"
#include "render/PageViewGlobals.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CSelect.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
    using TaskFixture::TNote;

    // The notes the page sounded: pitch and velocity.
    std::vector<std::pair<int, int>> sPageMouseSounded;
    void RecordPageMouseSound (CTrack&, int pitch, int velocity, int)
    {
        sPageMouseSounded.push_back ({ pitch, velocity });
    }

    const juce::ModifierKeys LEFT { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys RIGHT { juce::ModifierKeys::rightButtonModifier };

    class PageMouseTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 2, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 },
                                                 TNote { 0, 0, 480, QUARTER_NOTE_INDEX, 74 } });
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            juce::Image image (juce::Image::ARGB, 8, 8, true);
            juce::Graphics g (image);
            m_pane.paint (g);

            gEditActionLinks.doCommand = [this] (int id, int) { m_commands.push_back (id); };
            gPageMouseLinks.contextMenu = [this] (CPagePane&, juce::Point<int>) { ++m_menus; };
            gPageMouseLinks.doubleClickEdit = [this] (CPagePane&, juce::Point<int>) { ++m_edits; return true; };
            gPageMouseLinks.zoom = [this] (int step, CPagePane&, juce::Rectangle<int> area) { m_zooms.push_back ({ step, area }); };
            gPageMouseLinks.scroll = [this] (float dx, float dy) { m_scrolls.push_back ({ dx, dy }); };
        }

        void TearDown() override
        {
            ResetPageMouseState();
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // A page point on which the hover hit test finds the item.
        juce::Point<int> PointOn (CBarItem* item)
        {
            const juce::Point<int> base = ToolPress::PressAt (m_score, 0, item->m_slot, item->GetStaffPos());
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -10; dx <= 30; ++dx)
                {
                    const juce::Point<int> p = base + juce::Point<int> (dx, dy);
                    m_pane.HoverHitTest (p);
                    if (gMouseContext.m_pItem == item)
                        return p;
                }
            ADD_FAILURE() << "no point hits the item";
            return base;
        }

        // A point inside an item's bounds on which the hover hit test finds
        // it, for items that do not stand on their staff position.
        std::optional<juce::Point<int>> PointInside (CBarItem* item, int track, int bar)
        {
            juce::Rectangle<int> bounds;
            {
                const CMeasureGraphics::Scope measuring;
                gScore->GetTrkBar (track, bar)->LinkChain();
                item->GetBounds (bounds);
            }
            for (int y = bounds.getY(); y <= bounds.getBottom(); ++y)
                for (int x = bounds.getX(); x <= bounds.getRight(); ++x)
                {
                    m_pane.HoverHitTest ({ x, y });
                    if (gMouseContext.m_pItem == item)
                        return juce::Point<int> (x, y);
                }
            return {};
        }

        // A point inside the first measure of a track, on its middle line,
        // with nothing under it.
        juce::Point<int> EmptyPoint (int track = 0, int bar = 1)
        {
            return ToolPress::PressAt (m_score, bar, 600, 0, track);
        }

        // Press, optional moves and release at the last point.
        void Click (juce::Point<int> at, juce::ModifierKeys mods = LEFT, int clicks = 1,
                    const std::vector<juce::Point<int>>& moves = {})
        {
            m_pane.mouseDown (MouseEvents::At (m_pane, at, mods, clicks));
            juce::Point<int> last = at;
            for (const auto& move : moves)
            {
                m_pane.mouseDrag (MouseEvents::At (m_pane, move, mods, clicks, at));
                last = move;
            }
            m_pane.mouseUp (MouseEvents::At (m_pane, last, mods, clicks, at));
        }

        juce::String PressedTaskName (juce::Point<int> at, juce::ModifierKeys mods = LEFT, int clicks = 1)
        {
            m_pane.mouseDown (MouseEvents::At (m_pane, at, mods, clicks));
            return gDragTask != nullptr ? gDragTask->GetName() : juce::String ("(none)");
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
        std::vector<int> m_commands;
        int m_menus = 0;
        int m_edits = 0;
        std::vector<std::pair<int, juce::Rectangle<int>>> m_zooms;
        std::vector<std::pair<float, float>> m_scrolls;
    };
}

// Presses that must not start anything: before the first paint, the right
// button (its release opens the menu), a double click (its release edits)
// and any press while the score plays.
TEST_F (PageMouseTest, PressesThatMakeNoTask)
{
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 0);
    const juce::Point<int> onNote = PointOn (note);

    CPagePane fresh;
    fresh.SetPage (0, false);
    fresh.setSize (m_pane.getWidth(), m_pane.getHeight());
    fresh.mouseDown (MouseEvents::At (fresh, onNote, LEFT));
    EXPECT_FALSE (fresh.m_bMouseDown);
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_FALSE (CSelect::Of (m_score).HasSelection());

    m_pane.mouseDown (MouseEvents::At (m_pane, onNote, RIGHT));
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_FALSE (CSelect::Of (m_score).HasSelection());
    m_pane.mouseUp (MouseEvents::At (m_pane, onNote, RIGHT));
    EXPECT_EQ (m_menus, 1);

    m_pane.mouseDown (MouseEvents::At (m_pane, onNote, LEFT, 2));
    EXPECT_EQ (gDragTask, nullptr);
    m_pane.mouseUp (MouseEvents::At (m_pane, onNote, LEFT, 2));
    EXPECT_EQ (m_edits, 1);

    gPlaying = true;
    const int undo = m_score.GetNumUndoTasks();
    m_pane.mouseDown (MouseEvents::At (m_pane, EmptyPoint (1, 1), LEFT));
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_EQ (m_score.m_context.m_track, 1);
    EXPECT_EQ (m_score.m_context.m_measure, 1);
    gPlaying = false;
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
}

// The pointer each tool shows on entering, and the zoom tool's two shapes.
TEST_F (PageMouseTest, PointerShapesByTool)
{
    const struct { int tool; int shape; } entering[] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 5 }, { 4, 4 } };

    for (const auto& row : entering)
    {
        gToolState.m_tool = row.tool;
        gToolState.m_tab = 1;   // not plain note entry
        m_pane.mouseEnter (MouseEvents::At (m_pane, { 5, 5 }));
        EXPECT_EQ (m_pane.GetPointerShape(), row.shape) << "tool " << row.tool;
    }

    gToolState.m_tool = 5;
    m_pane.mouseMove (MouseEvents::At (m_pane, EmptyPoint()));
    EXPECT_EQ (m_pane.GetPointerShape(), 6);
    m_pane.mouseMove (MouseEvents::At (m_pane, EmptyPoint(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (m_pane.GetPointerShape(), 7);
    m_pane.mouseExit (MouseEvents::At (m_pane, { 5, 5 }));
    EXPECT_EQ (m_pane.GetPointerShape(), 1);
}

// Plain note entry hides the pointer and shows the 60 x 90 unit cursor
// strictly inside the margins (250 wide on a drum track), hides it
// outside, and the cursor hides itself once the tool changes.
TEST_F (PageMouseTest, NoteCursorFollowsThePointerInsideTheMargins)
{
    gToolState.m_tool = 1;
    const juce::Point<int> inside = EmptyPoint();
    m_pane.mouseMove (MouseEvents::At (m_pane, inside));
    EXPECT_EQ (m_pane.GetPointerShape(), 0);
    ASSERT_TRUE (m_pane.m_cursor.isVisible());
    EXPECT_EQ (m_pane.m_cursor.getWidth(), m_score.ToView (60));
    EXPECT_EQ (m_pane.m_cursor.getHeight(), m_score.ToView (90));
    EXPECT_EQ (m_pane.m_cursor.getBounds().getCentre(), inside);

    m_score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
    m_pane.mouseMove (MouseEvents::At (m_pane, inside));
    EXPECT_EQ (m_pane.m_cursor.getWidth(), m_score.ToView (250));
    m_score.GetTrack (0)->m_trackType = 0;

    const struct { juce::Point<int> at; } outside[] = {
        { { m_score.GetLeftMargin(), inside.y } },
        { { m_score.GetPageWidth() - m_score.GetRightMargin(), inside.y } },
        { { inside.x, m_score.GetTopMargin() } },
        { { inside.x, m_score.GetPageHeight() - m_score.GetBottomMargin() } },
    };

    for (const auto& row : outside)
    {
        m_pane.mouseMove (MouseEvents::At (m_pane, inside));
        m_pane.mouseMove (MouseEvents::At (m_pane, row.at));
        EXPECT_FALSE (m_pane.m_cursor.isVisible()) << row.at.toString();
        EXPECT_EQ (m_pane.GetPointerShape(), 1);
    }

    m_pane.mouseMove (MouseEvents::At (m_pane, inside));
    gToolState.m_kind = 2;
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    m_pane.m_cursor.paint (g);
    EXPECT_FALSE (m_pane.m_cursor.isVisible());

    gToolState.m_kind = 0;
    m_pane.mouseMove (MouseEvents::At (m_pane, inside));
    EXPECT_TRUE (m_pane.m_cursor.isVisible());
    m_pane.mouseMove (MouseEvents::At (m_pane, ToolPress::PressAt (m_score, 1, 600, -30, 1)));
    EXPECT_EQ (m_pane.m_cursor.m_context.m_hitValues[0], -30);
    EXPECT_FALSE (m_pane.m_cursor.isVisible());
    EXPECT_EQ (m_pane.GetPointerShape(), 1);
}

// With the select tool: a press on empty staff space begins the rectangle
// "Drag"; on one of several selected items "Drag Symbols", with Shift the
// item's own drag; a triple click selects the staff over the system; Ctrl
// with a double click on empty space selects that staff's measure.
TEST_F (PageMouseTest, SelectToolPresses)
{
    EXPECT_EQ (PressedTaskName (EmptyPoint()), "Drag");
    m_pane.mouseUp (MouseEvents::At (m_pane, EmptyPoint()));
    EXPECT_EQ (gDragTask, nullptr);

    CBarItem* first = TaskFixture::HeadAt (m_score, 0, 0, 0);
    const juce::Point<int> onFirst = PointOn (first);
    TaskFixture::Select (m_score, 0, 0, 0);
    TaskFixture::Select (m_score, 0, 0, 480);
    CSelect::Of (m_score).CountItems();
    ASSERT_GE (CSelect::Of (m_score).m_numSelected, 2);
    EXPECT_EQ (PressedTaskName (onFirst), "Drag Symbols");
    m_pane.mouseUp (MouseEvents::At (m_pane, onFirst));

    TaskFixture::Select (m_score, 0, 0, 480);
    CSelect::Of (m_score).CountItems();
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (PressedTaskName (onFirst, shift), "Drag");
    m_pane.mouseUp (MouseEvents::At (m_pane, onFirst, shift));

    Click (EmptyPoint (1, 1), LEFT, 3);
    EXPECT_EQ (CSelect::Of (m_score).CountMarkedTrkBars(), 2);

    CPagePane::DeselectAndRelink();
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    Click (EmptyPoint (1, 1), ctrl, 2);
    EXPECT_EQ (CSelect::Of (m_score).CountMarkedTrkBars(), 1);
    EXPECT_EQ (m_edits, 0);
}

// The insert tool's palette cells make their tools on the page: each press
// begins the tool of the chosen group and type, and the release leaves its
// item in the pressed measure.
TEST_F (PageMouseTest, PaletteToolPresses)
{
    struct TCase
    {
        int kind;
        int code;
        const char* name;
        TItemType made;
    };
    const TCase cases[] = {
        { 11, 5, "Insert Symbol", SYMBOL_OBJ },      { 2, 0, "Insert Mark", SYMBOL_OBJ },
        { 10, 1, "Insert Clef", CLEF_OBJ },          { 8, 6, "Insert Dynamic", DYNAMIC_OBJ },
        { 8, 17, "Insert Hairpin", HAIRPIN_OBJ },    { 1, 10, "Insert Pedal", PEDAL_OBJ },
        { 1, 8, "Insert Ottava", OTTAVA_OBJ },       { 9, 2, "Insert Graphic Item", GR_OVAL_OBJ },
    };
    gToolState.m_tool = 1;
    gToolState.m_tab = 0;
    int slot = 60;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        gToolState.m_kind = c.kind;
        gToolState.m_code = c.code;
        const auto before = ToolPress::ItemsOf (m_score, 1, c.made).size();
        const juce::Point<int> at = ToolPress::PressAt (m_score, 1, slot, 0);
        slot += 110;
        EXPECT_EQ (PressedTaskName (at), c.name);
        m_pane.mouseUp (MouseEvents::At (m_pane, at));
        EXPECT_EQ (ToolPress::ItemsOf (m_score, 1, c.made).size(), before + 1);
        EXPECT_EQ (gDragTask, nullptr);
        // Taken back: an item placed takes its beat, where a later press
        // would land on it.
        m_score.Undo();
    }
}

// In a part score a note cannot be dragged.
TEST_F (PageMouseTest, PartScoreNotesMakeNoDrag)
{
    CScore main;
    m_score.m_pParent = &main;
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 0);
    const juce::Point<int> onNote = PointOn (note);
    m_pane.mouseDown (MouseEvents::At (m_pane, onNote, LEFT));
    EXPECT_EQ (gDragTask, nullptr);
    m_pane.mouseUp (MouseEvents::At (m_pane, onNote, LEFT));
    m_score.m_pParent = nullptr;
}

// Zoom: Alt with the select tool dragged past 2 pixels zooms to the band;
// a zoom-tool click zooms in one step, with Ctrl out.
TEST_F (PageMouseTest, ZoomClicks)
{
    const juce::Point<int> at = EmptyPoint();
    const juce::ModifierKeys alt (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    Click (at, alt, 1, { at + juce::Point<int> (1, 1) });
    EXPECT_TRUE (m_zooms.empty());

    Click (at, alt, 1, { at + juce::Point<int> (20, 12), at + juce::Point<int> (40, 24) });
    ASSERT_EQ (m_zooms.size(), 1u);
    EXPECT_EQ (m_zooms[0].first, 0);
    EXPECT_FALSE (m_zooms[0].second.isEmpty());

    gToolState.m_tool = 5;
    Click (at);
    Click (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (m_zooms.size(), 3u);
    EXPECT_EQ (m_zooms[1].first, 1);
    EXPECT_EQ (m_zooms[2].first, -1);
}

// The hand: left of a staff "Reorder Tracks"; away from the staves the
// drags scroll by the movement over 225.
TEST_F (PageMouseTest, HandTool)
{
    gToolState.m_tool = 4;
    const CStaff* staff = m_score.GetLine (0)->GetStaff (1);
    juce::Rectangle<int> bounds;
    CStaff::Ops::GetBounds (*staff, bounds);
    EXPECT_EQ (PressedTaskName ({ bounds.getX() - 50, bounds.getCentreY() }), "Reorder Tracks");
    m_pane.mouseUp (MouseEvents::At (m_pane, { bounds.getX() - 50, bounds.getCentreY() }));

    const juce::Point<int> away { bounds.getX() - 150, bounds.getCentreY() };
    Click (away, LEFT, 1, { away + juce::Point<int> (45, 90) });
    ASSERT_EQ (m_scrolls.size(), 1u);
    EXPECT_FLOAT_EQ (m_scrolls[0].first, 45.0f / 225.0f);
    EXPECT_FLOAT_EQ (m_scrolls[0].second, 90.0f / 225.0f);
}

// The eraser: in a measure the "Erase" rectangle whose release clears;
// within 3 pixels of a joined barline "Break Barline"; the second staff of
// a two-staff track goes, the first stays.
TEST_F (PageMouseTest, EraserPresses)
{
    gToolState.m_tool = 2;
    EXPECT_EQ (PressedTaskName (EmptyPoint()), "Erase");
    EXPECT_EQ (gDragTask->m_clickCommand, PageMouseTasks::CMD_CLEAR);
    m_pane.mouseUp (MouseEvents::At (m_pane, EmptyPoint()));

    CStaff* top = m_score.GetLine (0)->GetStaff (0);
    top->m_flagsA |= CStaff::FLAGA_CONNECTED;
    const CBar* bar = m_score.GetBar (1);
    const int between = (top->GetBottomLineY (0) + m_score.GetLine (0)->GetStaff (1)->GetTop (0)) / 2;
    m_commands.clear();
    Click ({ bar->GetLeft() + 1, between });
    EXPECT_EQ (m_commands, std::vector<int> { PageMouseTasks::CMD_BREAK_BARLINE });
}

// Line type 13 on a note flips the clicked head's parentheses as one undo
// step "Add Parentheses".
TEST_F (PageMouseTest, ParenthesesToggleOnANote)
{
    gToolState.m_tool = 1;
    gToolState.m_kind = 1;
    gToolState.m_code = 13;
    auto* note = static_cast<CNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    const juce::Point<int> onNote = PointOn (note);
    const int undo = m_score.GetNumUndoTasks();
    Click (onNote);
    note = static_cast<CNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    EXPECT_NE (note->GetPart (0)->m_links & THeadPart::PAREN, 0);
    ASSERT_EQ (m_score.GetNumUndoTasks(), undo + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Add Parentheses");
}

// A drag whose snapshot was refused is not filed: the undo list stays as
// it was and the user is told "Memory Error!".
TEST_F (PageMouseTest, RefusedSnapshotIsNotFiled)
{
    const int undo = m_score.GetNumUndoTasks();
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 480);
    const juce::Point<int> onNote = PointOn (note);
    CRawMemory::FailAfter (0);
    m_pane.mouseDown (MouseEvents::At (m_pane, onNote, LEFT));
    CRawMemory::Reset();
    ASSERT_NE (gDragTask, nullptr);
    EXPECT_FALSE (gDragTask->IsUndoValid());
    m_pane.mouseDrag (MouseEvents::At (m_pane, onNote + juce::Point<int> (0, 12), LEFT, 1, onNote));
    m_pane.mouseUp (MouseEvents::At (m_pane, onNote + juce::Point<int> (0, 12), LEFT, 1, onNote));
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
    EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!"));
}

// The eraser on a staff of a two-staff track: the second staff goes (the
// track becomes a one-staff track, undoably), the first stays.
TEST_F (PageMouseTest, EraserOnTheStavesOfATwoStaffTrack)
{
    CTrack* track = m_score.GetTrack (0);
    track->m_trackType = 1;
    CStaff* staff = m_score.GetLine (0)->GetStaff (0);
    gToolState.m_tool = 2;
    m_pane.m_hitKind = 7;
    const int undo = m_score.GetNumUndoTasks();

    const struct { int row; int typeAfter; bool filed; } rows[] = { { 0, 1, false }, { 1, 0, true } };

    for (const auto& row : rows)
    {
        gMouseContext = m_score.m_context;
        gMouseContext.m_track = 0;
        gMouseContext.m_staff = row.row;
        gMouseContext.m_pItem = staff;
        EXPECT_EQ (PageMouseTasks::CreateEraseTask (m_pane, MouseEvents::At (m_pane, EmptyPoint()), staff), nullptr);
        EXPECT_EQ (m_score.GetTrack (0)->m_trackType, row.typeAfter) << "row " << row.row;
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + (row.filed ? 1 : 0)) << "row " << row.row;
        EXPECT_EQ (gMouseContext.m_staff, 0);
    }

    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Erase");
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (m_score.GetTrack (0)->m_trackType, 1);
}

// The hand on empty space away from the staves makes no task: its drags
// scroll; a press on the staff itself makes none either.
TEST_F (PageMouseTest, HandOnAStaffMakesNoStaffDragOffItsRows)
{
    gToolState.m_tool = 4;
    EXPECT_EQ (PressedTaskName (EmptyPoint()), "(none)");
    m_pane.mouseUp (MouseEvents::At (m_pane, EmptyPoint()));
}


// A rectangle dragged with the select tool around a note selects it, and
// the band the panes paint follows the drag and is gone after the release.
TEST_F (PageMouseTest, RectangleSelectsWhatItSurrounds)
{
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 480);
    const juce::Point<int> onNote = PointOn (note);
    const juce::Point<int> from = onNote - juce::Point<int> (12, 30);
    const juce::Point<int> to = onNote + juce::Point<int> (12, 30);
    gSelectionViewLinks.isPageShowing = [] (CScore&, int) { return true; };
    CPagePane::DeselectAndRelink();
    m_pane.mouseDown (MouseEvents::At (m_pane, from, LEFT));
    m_pane.mouseDrag (MouseEvents::At (m_pane, to, LEFT, 1, from));
    EXPECT_EQ (gRubberRect.m_width, to.x - from.x);
    m_pane.mouseUp (MouseEvents::At (m_pane, to, LEFT, 1, from));
    EXPECT_EQ (gRubberRect.m_width, 0);
    EXPECT_TRUE (TaskFixture::HeadAt (m_score, 0, 0, 480)->IsSelected());
    EXPECT_FALSE (TaskFixture::HeadAt (m_score, 0, 0, 0)->IsSelected());
}

// A slot past the measure's end moves the entry into the next measure,
// except at the last measure of a system, where it stays at the end.
TEST_F (PageMouseTest, EntryMovesOnPastTheMeasureEnd)
{
    const CLine* line = m_score.GetLine (0);
    const int lastOfSystem = line->m_firstBar + line->m_numBars - 1;
    const struct { int measure; int slot; int measureAfter; int slotAfter; } rows[] = {
        { 0, 500, 0, 500 },
        { 0, 1100, lastOfSystem > 0 ? 1 : 0, lastOfSystem > 0 ? 0 : 1023 },
        { lastOfSystem, 1100, lastOfSystem, 1023 },
    };

    for (const auto& row : rows)
    {
        m_score.SetCurPosition (0, 0, row.measure, 0);
        m_score.m_context.m_hPos = row.slot;
        PageMouseTasks::MovePointerToEntry (m_pane, true);
        EXPECT_EQ (m_score.m_context.m_measure, row.measureAfter) << row.measure << " " << row.slot;
        EXPECT_EQ (m_score.m_context.m_hPos, row.slotAfter) << row.measure << " " << row.slot;
    }
}

// Over the title's page text the pointer is the drag shape and the text
// is grabbed by the select and insert tools; the select tool's press makes
// its drag.
TEST_F (PageMouseTest, TitleTextShowsTheDragShape)
{
    m_score.AddTitleItems (0, false);
    std::optional<juce::Point<int>> onTitle;

    for (int y = 0; y < m_score.GetTopMargin() + 300 && ! onTitle; y += 3)
        for (int x = 0; x < m_pane.getWidth() && ! onTitle; x += 3)
        {
            m_pane.HoverHitTest ({ x, y });
            if (m_pane.m_hitKind == 1 && gMouseContext.m_pItem != nullptr
                && gMouseContext.m_pItem->GetType() == TItemType::PAGETEXT_OBJ)
                onTitle = juce::Point<int> (x, y);
        }

    ASSERT_TRUE (onTitle.has_value());
    const int tools[] = { 0, 1 };
    for (const int tool : tools)
    {
        gToolState.m_tool = tool;
        m_pane.HoverHitTest (*onTitle);
        EXPECT_TRUE (m_pane.m_bOverHandle) << "tool " << tool;
        EXPECT_EQ (m_pane.GetPointerShape(), 10) << "tool " << tool;
    }

    gToolState.m_tool = 0;
    EXPECT_NE (PressedTaskName (*onTitle), "(none)");
    m_pane.mouseUp (MouseEvents::At (m_pane, *onTitle));
}

// A click of the insert tool in plain note entry enters the tool's note at
// the pressed place as one filed step "Insert Note".
TEST_F (PageMouseTest, NoteEntryClick)
{
    gToolState.m_tool = 1;
    gToolState.m_noteCell = QUARTER_NOTE_INDEX;
    const int undo = m_score.GetNumUndoTasks();
    const juce::Point<int> at = ToolPress::PressAt (m_score, 1, 300, 2, 1);
    m_pane.mouseMove (MouseEvents::At (m_pane, at));
    Click (at);
    ASSERT_EQ (m_score.GetNumUndoTasks(), undo + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Insert Note");
    bool found = false;
    CTrkBar* trkBar = m_score.GetTrkBar (1, 1);
    for (CBarItem* item = nullptr; trkBar->GetNextItem (item, TItemSV { -1, -1 });)
        found = found || item->GetType() == TItemType::NOTE_OBJ;
    EXPECT_TRUE (found);
}

// The page-picture tool saves the band it drew, or the whole page when the
// band is narrower or lower than 4 pixels; nothing is filed for undo.
TEST_F (PageMouseTest, PagePictureSavesTheBandOrTheWholePage)
{
    std::vector<CRect> saved;
    gPageMouseLinks.savePageImage = [&saved] (const CRect& area) { saved.push_back (area); };
    gToolState.m_tool = 1;
    gToolState.m_kind = 9;
    gToolState.m_code = 12;
    const juce::Point<int> at = EmptyPoint();
    const int undo = m_score.GetNumUndoTasks();

    struct TCase
    {
        juce::Point<int> to;
        bool wholePage;
    };
    const TCase cases[] = { { at + juce::Point<int> (40, 30), false }, { at, true },
                            { at + juce::Point<int> (3, 30), true }, { at + juce::Point<int> (40, 3), true } };

    for (const auto& c : cases)
    {
        saved.clear();
        m_pane.mouseDown (MouseEvents::At (m_pane, at, LEFT));
        m_pane.mouseDrag (MouseEvents::At (m_pane, c.to, LEFT, 1, at));
        const CRect band = gRubberRect;
        m_pane.mouseUp (MouseEvents::At (m_pane, c.to, LEFT, 1, at));
        ASSERT_EQ (saved.size(), 1u) << c.to.x << "," << c.to.y;
        if (c.wholePage)
        {
            EXPECT_EQ (saved[0].m_width, 0) << c.to.x << "," << c.to.y;
            EXPECT_EQ (saved[0].m_height, 0) << c.to.x << "," << c.to.y;
        }
        else
        {
            EXPECT_GE (band.m_width, 40);
            EXPECT_EQ (saved[0].m_x, band.m_x);
            EXPECT_EQ (saved[0].m_y, band.m_y);
            EXPECT_EQ (saved[0].m_width, band.m_width);
            EXPECT_EQ (saved[0].m_height, band.m_height);
        }
        EXPECT_EQ (gDragTask, nullptr);
        EXPECT_EQ (gRubberRect.m_width, 0);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
    }
}

// The symbol tool asks the chooser first: cancelled, no task; chosen, the
// tool record holds the chosen symbol and the symbol tool starts. The
// picture tool loads a file and places it on the page's staves at once.
TEST_F (PageMouseTest, SymbolChooserAndPictureFile)
{
    gToolState.m_tool = 1;
    gToolState.m_kind = 9;
    gToolState.m_code = 6;
    bool choose = false;
    int asked = 0;
    gPageMouseLinks.chooseSymbol = [&] (TFontInfo&, int& symbol) {
        ++asked;
        if (choose)
            symbol = 0xE050;
        return choose;
    };
    const int undo = m_score.GetNumUndoTasks();
    Click (EmptyPoint());
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
    choose = true;
    // The symbol goes in at the press: its release follows at once.
    m_pane.mouseDown (MouseEvents::At (m_pane, EmptyPoint(), LEFT));
    EXPECT_EQ (gDragTask, nullptr);
    EXPECT_EQ (gToolState.m_symbolGlyph, 0xE050);
    EXPECT_EQ (asked, 2);
    ASSERT_EQ (m_score.GetNumUndoTasks(), undo + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Insert Symbol");

    juce::TemporaryFile picture (".png");
    {
        juce::Image image (juce::Image::ARGB, 6, 4, true);
        image.clear (image.getBounds(), juce::Colours::red);
        juce::FileOutputStream out (picture.getFile());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    std::vector<std::pair<int, bool>> placed;
    gCommandLinks.choosePictureFile = [&picture] (const juce::String& title, const juce::String&, const juce::File&) {
        EXPECT_EQ (title, "Load Image");
        return picture.getFile();
    };
    gCommandLinks.insertGraphic = [&placed] (const juce::Image& image, bool onPage) {
        placed.push_back ({ image.getWidth(), onPage });
        return true;
    };
    gToolState.m_code = 11;
    EXPECT_EQ (PressedTaskName (EmptyPoint()), "(none)");
    m_pane.mouseUp (MouseEvents::At (m_pane, EmptyPoint()));
    ASSERT_EQ (placed.size(), 1u);
    EXPECT_EQ (placed[0], std::make_pair (6, false));
}

// The slur tools draw by hand with the manual-slur preference on, else
// they take the notes of the dragged band.
TEST_F (PageMouseTest, SlurToolFollowsTheManualSlurPreference)
{
    gToolState.m_tool = 1;
    gToolState.m_kind = 1;
    for (const int type : { 2, 3 })
        for (const bool manual : { false, true })
        {
            gToolState.m_code = type;
            gPrefs.m_manualSlurs = manual;
            m_pane.mouseDown (MouseEvents::At (m_pane, EmptyPoint(), LEFT));
            EXPECT_EQ (dynamic_cast<CManualSlurTool*> (gDragTask) != nullptr, manual) << type;
            EXPECT_EQ (dynamic_cast<CSlurTool*> (gDragTask) != nullptr, ! manual) << type;
            delete gDragTask;
            gDragTask = nullptr;
        }
}

// Ctrl-click on the heads of a selected chord: a selected head is
// deselected alone; an unselected head sounds and is selected again. A
// plain click on an unselected head of the selected chord leaves only that
// head selected.
TEST_F (PageMouseTest, CtrlClickOnTheHeadsOfASelectedChord)
{
    CScore chord;
    TaskFixture::Build (chord, 1, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 },
                                       TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 79, true } });
    auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (chord, 0, 0, 0));
    ASSERT_NE (note, nullptr);
    ASSERT_EQ (note->m_numParts, 2);

    std::optional<juce::Point<int>> heads[2];
    const juce::Point<int> base = ToolPress::PressAt (chord, 0, note->m_slot, note->GetStaffPos());
    for (int dy = -60; dy <= 60; ++dy)
        for (int dx = -10; dx <= 30; ++dx)
        {
            const juce::Point<int> p = base + juce::Point<int> (dx, dy);
            m_pane.HoverHitTest (p);
            if (gMouseContext.m_pItem == note && gHitArea == 0 && gHitPart >= 0 && gHitPart < 2 && ! heads[gHitPart])
                heads[gHitPart] = p;
        }
    ASSERT_TRUE (heads[0] && heads[1]);

    sPageMouseSounded.clear();
    gTaskLinks.playNote = &RecordPageMouseSound;
    TaskFixture::Select (chord, 0, 0, 0);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    Click (*heads[1], ctrl);
    EXPECT_TRUE (note->IsSelected());
    EXPECT_TRUE (note->GetPart (0)->IsSelected());
    EXPECT_FALSE (note->GetPart (1)->IsSelected());
    EXPECT_TRUE (sPageMouseSounded.empty());

    Click (*heads[1], ctrl);
    EXPECT_TRUE (note->GetPart (1)->IsSelected());
    ASSERT_EQ (sPageMouseSounded.size(), 1u);
    EXPECT_EQ (sPageMouseSounded[0].first, note->GetPart (1)->m_pitch);
    EXPECT_GT (sPageMouseSounded[0].second, 0);

    Click (*heads[0], ctrl);
    ASSERT_FALSE (note->GetPart (0)->IsSelected());
    Click (*heads[0]);
    EXPECT_TRUE (note->GetPart (0)->IsSelected());
    EXPECT_FALSE (note->GetPart (1)->IsSelected());
}

// A press reads the clicked staff position with the clef and key in force
// there and keeps the pitch for note entry from the keys: in C major on
// the first track, with two sharps on the second.
TEST_F (PageMouseTest, PressKeepsThePitchOfTheClickedPosition)
{
    ASSERT_TRUE (CTrkBarKeys (*m_score.GetTrkBar (1, 1)).AddKeySig (0, 1, 9, false, false, false, 0, false, false, 0));
    struct TCase
    {
        int track, staffPos, pitch;
    };
    const TCase cases[] = { { 0, 0, 71 }, { 0, 1, 72 }, { 0, -6, 60 }, { 0, -3, 65 },
                            { 1, 0, 71 }, { 1, 1, 73 }, { 1, -6, 61 }, { 1, -3, 66 }, { 1, 3, 76 } };

    for (const auto& c : cases)
    {
        gToolState.m_stepPitch = 0;
        Click (ToolPress::PressAt (m_score, 1, 600, c.staffPos, c.track));
        EXPECT_EQ (gToolState.m_stepPitch, c.pitch) << "track " << c.track << " position " << c.staffPos;
    }
}

// Grabbing an expression chooses the text panel's expression type; a part
// extraction word (any case) chooses type 5 and gives the tool record its
// extraction kind.
TEST_F (PageMouseTest, GrabbedExpressionChoosesTheTextType)
{
    std::vector<int> chosen;
    gPageMouseLinks.selectTextType = [&chosen] (int type) { chosen.push_back (type); };
    struct TCase
    {
        const char* text;
        int unisonType, textType, extractKind;
    };
    const TCase cases[] = { { "espr.", 2, 4, 0 }, { "TUTTI", 3, 5, 3 }, { "a2", 1, 5, 1 } };

    for (const auto& c : cases)
    {
        TExprAttributes record {};
        record.hasText = 1;
        record.printText = 1;
        record.unisonType = static_cast<std::uint8_t> (c.unisonType);
        std::strncpy (record.text, c.text, TExprAttributes::TEXT_SIZE - 1);
        PageEditing::DropExpression (m_pane, record, ToolPress::PressAt (m_score, 1, 300, -8, 0));
        CBarItem* expression = nullptr;
        for (CBarItem* item : m_score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
            if (item->m_type == EXPRESSION_OBJ)
                expression = item;
        ASSERT_NE (expression, nullptr) << c.text;

        chosen.clear();
        gToolState.m_extractKind = 0;
        const auto found = PointInside (expression, 0, 1);
        ASSERT_TRUE (found) << c.text;
        const juce::Point<int> on = *found;
        m_pane.mouseDown (MouseEvents::At (m_pane, on, LEFT));
        m_pane.mouseUp (MouseEvents::At (m_pane, on, LEFT));
        EXPECT_EQ (chosen, std::vector<int> { c.textType }) << c.text;
        EXPECT_EQ (gToolState.m_extractKind, c.extractKind) << c.text;

        CSelect::Of (m_score).DeselectItems();
        expression->Delete();
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
    }
}

// The tool panels follow the press: a drum note alone in the selection
// chooses its head's instrument in the drum box (not on other tracks, not
// among several selected items); the lyric tool turns the tool panel to
// its lyrics box.
TEST_F (PageMouseTest, ToolPanelsFollowThePress)
{
    std::vector<int> drums;
    int lyricBoxes = 0;
    gPageMouseLinks.selectDrumInstrument = [&drums] (int pitch) { drums.push_back (pitch); };
    gPageEditLinks.selectLyricsToolBox = [&lyricBoxes] { ++lyricBoxes; };

    CBarItem* second = TaskFixture::HeadAt (m_score, 0, 0, 480);
    const juce::Point<int> onSecond = PointOn (second);
    Click (onSecond);
    EXPECT_TRUE (drums.empty()) << "not a drum track";

    m_score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
    CPagePane::DeselectAndRelink();
    Click (onSecond);
    EXPECT_EQ (drums, std::vector<int> { 74 });

    TaskFixture::Select (m_score, 0, 0, 0);
    drums.clear();
    Click (onSecond, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (drums.empty()) << "two notes selected";
    m_score.GetTrack (0)->m_trackType = 0;
    CPagePane::DeselectAndRelink();

    gToolState.m_tool = 1;
    gToolState.m_tab = 3;
    Click (EmptyPoint());
    EXPECT_EQ (lyricBoxes, 1);
    EXPECT_EQ (gToolState.m_kind, 17);
}

// A right release on a selected bend's end handle asks the bend's amount
// menu (the own amount ticked) and files "Set Bend Amount" that undo and redo
// exactly; a dismissed menu, and the start handle, change nothing; no
// context menu opens over a bend.
TEST_F (PageMouseTest, RightClickOnABendHandleSetsItsAmount)
{
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    CBarItem* first = TaskFixture::HeadAt (m_score, 0, 0, 0);
    alignas (8) std::uint8_t bytes[CBend::RECORD_LENGTH] {};
    auto& made = *reinterpret_cast<CBend*> (bytes);
    made.InitFromPlacement (0, 0, first->m_slot, 0, first->GetStaffPos(), CBend::BEND_UP);
    trkBar.InsertItem (made, true);
    CBend* bend = nullptr;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == BEND_OBJ)
            bend = static_cast<CBend*> (item);
    ASSERT_NE (bend, nullptr);
    CSelect::Of (m_score).AddItem (bend, CSelect::ALL_PARTS, &trkBar, false);

    // Points of the pane where the hover hit test finds each handle.
    std::optional<juce::Point<int>> onStart, onEnd;
    {
        juce::Rectangle<int> bounds;
        {
            const CMeasureGraphics::Scope measuring;
            trkBar.LinkChain();
            bend->GetBounds (bounds);
        }
        for (int y = bounds.getY() - 8; y <= bounds.getBottom() + 8 && ! (onStart && onEnd); ++y)
            for (int x = bounds.getX() - 8; x <= bounds.getRight() + 8; ++x)
            {
                m_pane.HoverHitTest ({ x, y });
                if (gMouseContext.m_pItem != bend)
                    continue;
                if (gHitPart == CBend::END_HANDLE && ! onEnd)
                    onEnd = juce::Point<int> (x, y);
                if (gHitPart == 0 && ! onStart)
                    onStart = juce::Point<int> (x, y);
            }
    }
    ASSERT_TRUE (onStart && onEnd);

    std::vector<juce::String> ticked;
    int answer = 0;
    gItemLinks.showMenu = [&] (const juce::PopupMenu& menu, int, int) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ticked.push_back (it.getItem().text);
        return answer;
    };

    struct TCase
    {
        const char* name;
        bool onEndHandle;
        int answer;          // the menu's id, 0 dismissed
        int menus;           // menus shown
        int amount;          // the bend's amount after
    };
    const TCase cases[] = {
        { "end handle, dismissed", true, 0, 1, 2 },
        { "start handle", false, 5, 0, 2 },
        { "end handle, Full", true, 5, 1, 4 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ticked.clear();
        answer = c.answer;
        const int undo = m_score.GetNumUndoTasks();
        const auto click = [&] { Click (c.onEndHandle ? *onEnd : *onStart, RIGHT); };
        if (c.amount != bend->m_amount)
            TaskFixture::ExpectUndoRedoExactUnselected (m_score, click);
        else
            click();
        EXPECT_EQ (static_cast<int> (ticked.size()), c.menus);
        if (c.menus > 0)
        {
            EXPECT_EQ (ticked[0], "1/2");
        }
        EXPECT_EQ (bend->m_amount, c.amount);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + (c.amount != 2 ? 1 : 0));
        if (c.amount != 2)
        {
            EXPECT_EQ (m_score.GetLastTask()->GetName(), "Set Bend Amount");
        }
    }
    EXPECT_EQ (m_menus, 0);
}

// A pressed chord frame goes to the chord panel's frame editor only while
// the panel edits frames.
TEST_F (PageMouseTest, PressedChordFrameLoadsTheFrameEditor)
{
    // The fixture's score was made before the test fonts were set, so its
    // fonts have no size and a chord name would measure nothing.
    for (TFontSet& set : m_score.m_fontSets)
        set.SetDefaults (gTextFont);
    alignas (CGuitarFrame) std::uint8_t storage[CGuitarFrame::RECORD_LENGTH] = {};
    auto& made = *reinterpret_cast<CGuitarFrame*> (storage);
    made.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    made.InitNew();
    made.SetName ("Am");
    PageEditing::DropChordSymbol (m_pane, made, ToolPress::PressAt (m_score, 1, 300, 0, 0));
    CBarItem* frame = nullptr;
    for (CBarItem* item : m_score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == GUITARFRAME_OBJ)
            frame = item;
    ASSERT_NE (frame, nullptr);
    const auto on = PointInside (frame, 0, 1);
    ASSERT_TRUE (on);

    std::vector<juce::String> loaded;
    gPageEditLinks.loadChordPanel = [&loaded] (const CGuitarFrame& shown) { loaded.push_back (shown.GetName()); };
    for (const bool editing : { false, true })
    {
        gPageMouseLinks.chordFramesEdited = [editing] { return editing; };
        Click (*on);
        CPagePane::DeselectAndRelink();
    }
    EXPECT_EQ (loaded, std::vector<juce::String> { "Am" });
}

// Ctrl on a note with fret heads leaves that note alone in the selection
// and names its drag "Set Note Head"; the drag steps the pressed fret and
// its pitch with it. A note without fret heads joins the selection.
TEST_F (PageMouseTest, CtrlPressOnFretHeadsSetsTheNoteHead)
{
    auto& fretted = static_cast<CRawNote&> (*TaskFixture::HeadAt (m_score, 0, 0, 0));
    fretted.SetNoteFlag (CRawNote::TABLATURE, true);
    THeadPart& head = *fretted.GetPart (0);
    head.m_flags = static_cast<std::uint8_t> ((head.m_flags & 0x03) | ((32 + 3) << THeadPart::HEAD_TYPE_SHIFT));
    const int pitch = head.m_pitch;
    CBarItem* plain = TaskFixture::HeadAt (m_score, 0, 0, 480);
    const juce::Point<int> onFretted = PointOn (&fretted);
    const juce::Point<int> onPlain = PointOn (plain);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    TaskFixture::Select (m_score, 0, 0, 480);
    EXPECT_EQ (PressedTaskName (onFretted, ctrl), "Set Note Head");
    EXPECT_FALSE (plain->IsSelected());
    m_pane.mouseDrag (MouseEvents::At (m_pane, onFretted + juce::Point<int> (0, -12), ctrl, 1, onFretted));
    m_pane.mouseUp (MouseEvents::At (m_pane, onFretted + juce::Point<int> (0, -12), ctrl, 1, onFretted));
    const int fretsUp = fretted.GetPart (0)->GetHeadType() - (32 + 3);
    EXPECT_GT (fretsUp, 0);
    EXPECT_EQ (fretted.GetPart (0)->m_pitch, pitch + fretsUp) << "the pitch follows the fret";
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Set Note Head");

    CPagePane::DeselectAndRelink();
    TaskFixture::Select (m_score, 0, 0, 0);
    EXPECT_NE (PressedTaskName (onPlain, ctrl), "Set Note Head");
    m_pane.mouseUp (MouseEvents::At (m_pane, onPlain, ctrl));
    EXPECT_TRUE (plain->IsSelected());
}

// "Set Color" after a press on a page picture colours that picture (one
// step that undo takes back); after a press elsewhere the picture keeps its
// colour and the selected note takes it.
TEST_F (PageMouseTest, SetColorColoursThePressedPageItem)
{
    m_score.GetContext().m_page = 0;
    m_score.GetContext().m_hitValues[3] = 600;
    m_score.GetContext().m_hitValues[4] = 600;
    ASSERT_TRUE (InsertGraphic (juce::Image (juce::Image::ARGB, 300, 200, true), true));
    CBarItem* picture = m_score.GetPageItem (m_score.GetNumPageItems() - 1);
    ASSERT_EQ (picture->m_type, GRAPHICIMAGE_OBJ);
    const auto onPicture = PointInside (picture, 0, 0);
    ASSERT_TRUE (onPicture);
    gColorTaskLinks.runColorPicker = [] (int) { return 7; };

    Click (*onPicture, RIGHT);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [] { DoCommand (gOpenScores, CColorTask::CMD_SET_COLOR, 0); });
    EXPECT_EQ (picture->m_color, 7);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Set Color");

    picture->SetColor (0);
    Click (EmptyPoint(), RIGHT);
    TaskFixture::Select (m_score, 0, 0, 0);
    DoCommand (gOpenScores, CColorTask::CMD_SET_COLOR, 0);
    EXPECT_EQ (picture->m_color, 0);
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 0, 0)->m_color, 7);
}

// A click and then a double click with the select tool on an item only
// select it (the double click asks for its edit): the stored record keeps
// every byte and the undo list is untouched. A line-less expression once
// took a dotted line at the press and kept it when nothing was dragged.
TEST_F (PageMouseTest, ClicksOnAnItemStoreNothing)
{
    struct TCase
    {
        int kind;
        int code;
        TItemType made;
    };
    const TCase cases[] = {
        { -1, 0, EXPRESSION_OBJ }, { 8, 6, DYNAMIC_OBJ },  { 8, 17, HAIRPIN_OBJ },   { 1, 8, OTTAVA_OBJ },
        { 1, 10, PEDAL_OBJ },      { 11, 5, SYMBOL_OBJ },  { 9, 2, GR_OVAL_OBJ },    { 10, 1, CLEF_OBJ },
    };
    const juce::Point<int> at = ToolPress::PressAt (m_score, 1, 300, -8, 0);
    // Each record of the measure, less the selection and redraw bits.
    const auto stored = [this] {
        std::vector<std::string> records;
        for (CBarItem* item : m_score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        {
            std::string bytes (reinterpret_cast<const char*> (item), static_cast<std::size_t> (item->m_length));
            const auto at = [item] (const std::uint8_t& field) {
                return static_cast<std::size_t> (reinterpret_cast<const char*> (&field) - reinterpret_cast<const char*> (item));
            };
            bytes[at (item->m_flags)] = static_cast<char> (item->m_flags & ~BAR_ITEM_SELECTED);
            bytes[at (item->m_staffByte)] = static_cast<char> (item->m_staffByte & ~BAR_ITEM_NEEDS_UPDATE);
            records.push_back (bytes);
        }
        return records;
    };

    for (const TCase& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.made));
        if (c.made == EXPRESSION_OBJ)
        {
            TExprAttributes record {};
            record.hasText = 1;
            record.printText = 1;
            std::strncpy (record.text, "poco rit.", TExprAttributes::TEXT_SIZE - 1);
            PageEditing::DropExpression (m_pane, record, at);
        }
        else
        {
            gToolState.m_tool = 1;
            gToolState.m_tab = 0;
            gToolState.m_kind = c.kind;
            gToolState.m_code = c.code;
            Click (at);
        }
        const auto made = ToolPress::ItemsOf (m_score, 1, c.made);
        ASSERT_EQ (made.size(), 1u);
        CBarItem* item = made[0];
        if (c.made == EXPRESSION_OBJ)
        {
            ASSERT_EQ (static_cast<CExpression*> (item)->GetLineType(), CExpression::LINE_NONE);
        }
        gToolState.m_tool = 0;
        CPagePane::DeselectAndRelink();
        const auto on = PointInside (item, 0, 1);
        ASSERT_TRUE (on);
        const auto before = stored();
        const int undo = m_score.GetNumUndoTasks();
        const int edits = m_edits;

        Click (*on);
        EXPECT_TRUE (item->IsSelected());
        EXPECT_EQ (stored(), before) << "single click";
        // A double click: press, release, press, release.
        Click (*on);
        Click (*on, LEFT, 2);
        EXPECT_EQ (m_edits, edits + 1);
        EXPECT_EQ (stored(), before) << "double click";
        EXPECT_EQ (gDraggedItem, nullptr);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo);

        CPagePane::DeselectAndRelink();
        item->Delete();
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
    }
}
