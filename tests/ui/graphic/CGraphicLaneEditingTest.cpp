// Mouse editing in the lanes: note drags in pitch, time and velocity, each
// one undo step; clicks that file nothing; Ctrl toggling and copying; the
// step count of a staff lane's pitch drag; a task a release never reached.

#include "items/CExpression.h"
#include "items/ItemLinks.h"
#include "render/Cursors.h"
#include "render/FontTable.h"
#include "support/LoopUntil.h"
#include "support/NoteItemEditing.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/palettes/ToolMenus.h"
#include "prefs/TPrefs.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "support/CCaptureMidi.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateTask.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CStaffLane.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
    constexpr int LANE_EDIT_ROW = 14;
    // The quarter C4 at clock 0 spans x 2..49 at zoom 20 (10 clocks a pixel).
    constexpr int LANE_EDIT_BODY_X = 26;
    constexpr int LANE_EDIT_START_X = 5;
    constexpr int LANE_EDIT_END_X = 45;

    class CGraphicLaneEditingTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_data.m_pInfo = &m_info;
            m_lane.m_pData = &m_data;
            m_lane.setSize (400, 128 * LANE_EDIT_ROW);
            // A whole-note grid: the short moves below stay under one and a
            // half grid steps, so nothing is notated again.
            m_info.m_gridValue = 0;
            Fresh();
        }

        // A new one-bar score with the quarter C4 at velocity 64.
        void Fresh()
        {
            m_lane.CloseOpenTask();
            gScore = gMainScore = nullptr;
            m_pScore.reset();
            m_pScore = std::make_unique<CScore>();
            TaskFixture::Build (*m_pScore, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
            LayoutBarPositions (20.0f);
            Part().m_onVelocity = 64;
        }

        void TearDown() override
        {
            m_lane.CloseOpenTask();
            TaskFixture::TTaskTest::TearDown();
        }

        // The y in the middle of a pitch's row.
        static int RowMiddle (int pitch) { return (127 - pitch) * LANE_EDIT_ROW + LANE_EDIT_ROW / 2; }

        CRawNote& Note() { return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, 0)); }
        THeadPart& Part (int n = 0) { return *Note().GetPart (n); }

        // A press, drag steps and a release with the same modifiers.
        void Gesture (juce::Point<int> from, std::initializer_list<juce::Point<int>> steps, juce::ModifierKeys mods = {})
        {
            m_lane.mouseDown (MouseEvents::At (m_lane, from, mods));
            juce::Point<int> last = from;
            for (const auto& to : steps)
            {
                m_lane.mouseDrag (MouseEvents::At (m_lane, to, mods, 1, from));
                last = to;
            }
            m_lane.mouseUp (MouseEvents::At (m_lane, last, mods, 1, from));
        }

        std::unique_ptr<CScore> m_pScore;
        CGraphicInfo m_info;
        CGraphicData m_data;
        CPianoLane m_lane;
    };
}

// Each gesture is one undo step under its name, undone and redone byte for
// byte; velocities stay within 1..127 and no part gets shorter than 10 clocks.
TEST_F (CGraphicLaneEditingTest, GesturesFileOneNamedStep)
{
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    const int y = RowMiddle (60);
    struct TCase
    {
        const char* what;
        juce::Point<int> from, to;
        juce::ModifierKeys mods;
        const char* undo;
        int pitch, velocity, clocks, offset;
    };
    const TCase cases[] = {
        { "body up four rows", { LANE_EDIT_BODY_X, y }, { LANE_EDIT_BODY_X, y - 4 * LANE_EDIT_ROW }, {}, "Undo Drag Note Pitch", 64, 64, 480, 0 },
        { "body sideways", { LANE_EDIT_BODY_X, y }, { LANE_EDIT_BODY_X + 10, y + 2 }, {}, "Undo Drag Note Pitch", 60, 64, 480, 100 },
        { "velocity up 200", { LANE_EDIT_BODY_X, y }, { LANE_EDIT_BODY_X, y - 200 }, shiftCtrl, "Undo Drag Note Velocity", 60, 127, 480, 0 },
        { "velocity down 200", { LANE_EDIT_BODY_X, y }, { LANE_EDIT_BODY_X, y + 200 }, shiftCtrl, "Undo Drag Note Velocity", 60, 1, 480, 0 },
        { "end edge longer", { LANE_EDIT_END_X, y }, { LANE_EDIT_END_X + 20, y }, {}, "Undo Drag Note Time", 60, 64, 680, 0 },
        { "start edge past the end", { LANE_EDIT_START_X, y }, { LANE_EDIT_START_X + 55, y }, {}, "Undo Drag Note Time", 60, 64, 10, 550 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Selected first, as a click leaves it, so the press changes nothing.
        TaskFixture::Select (*m_pScore, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture (c.from, { c.to }, c.mods); });
        EXPECT_EQ (m_pScore->GetUndoText(), c.undo);
        ASSERT_EQ (GetNumHeadParts (Note()), 1);
        EXPECT_EQ (Part().m_pitch, c.pitch);
        EXPECT_EQ (Part().m_onVelocity, c.velocity);
        EXPECT_EQ (Part().m_clocks, c.clocks);
        EXPECT_EQ (Part().m_offsetTime, c.offset);
        EXPECT_EQ (m_lane.m_pDragTask, nullptr);
        // Back to the quarter C4 for the next gesture.
        ASSERT_TRUE (m_pScore->Undo());
        CSelect::Of (*m_pScore).DeselectItems();
    }
}

// A click files nothing and changes nothing; a Ctrl-click toggles the part.
TEST_F (CGraphicLaneEditingTest, ClicksAndCtrlClicks)
{
    const juce::Point<int> body (LANE_EDIT_BODY_X, RowMiddle (60));
    const auto before = TaskFixture::CaptureUnselected (*m_pScore);
    Gesture (body, {});
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::CaptureUnselected (*m_pScore), before);
    EXPECT_TRUE (Part().IsSelected()) << "a click selects";

    Gesture (body, {}, juce::ModifierKeys::ctrlModifier);
    EXPECT_FALSE (Part().IsSelected()) << "Ctrl-click on a selected part";
    Gesture (body, {}, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (Part().IsSelected()) << "Ctrl-click on an unselected part";
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);

    // A click on empty space clears the selection.
    Gesture ({ 300, RowMiddle (90) }, {});
    EXPECT_FALSE (Part().IsSelected());
    EXPECT_EQ (CSelect::Of (*m_pScore).m_numSelected, 0);
}

// Ctrl-drag upward leaves a copy of the grabbed part at the old pitch in
// the same chord while the part itself moves.
TEST_F (CGraphicLaneEditingTest, CtrlDragUpCopiesInTheChord)
{
    const int y = RowMiddle (60);
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
        Gesture ({ LANE_EDIT_BODY_X, y }, { { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW } }, juce::ModifierKeys::ctrlModifier);
    });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Pitch");
    ASSERT_EQ (GetNumHeadParts (Note()), 2);
    std::vector<int> pitches { Part (0).m_pitch, Part (1).m_pitch };
    std::sort (pitches.begin(), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 60, 62 }));
}

// While the score plays or is written to a file, presses, drags and
// releases change nothing.
TEST_F (CGraphicLaneEditingTest, LockedWhilePlaying)
{
    const auto before = TaskFixture::Capture (*m_pScore);
    gPlaying = true;
    Gesture ({ LANE_EDIT_BODY_X, RowMiddle (60) }, { { LANE_EDIT_BODY_X, RowMiddle (64) } });
    gPlaying = false;
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
    EXPECT_EQ (m_lane.m_pDragTask, nullptr);
}

// A drag whose release was ignored because playback started leaves its
// task open; the next press files it (it moved the note), so nothing leaks
// and the undo list holds one entry.
TEST_F (CGraphicLaneEditingTest, PressClosesATaskLeftOpen)
{
    const int y = RowMiddle (60);
    const juce::Point<int> body (LANE_EDIT_BODY_X, y);
    m_lane.mouseDown (MouseEvents::At (m_lane, body));
    m_lane.mouseDrag (MouseEvents::At (m_lane, { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW }, {}, 1, body));
    gPlaying = true;
    m_lane.mouseUp (MouseEvents::At (m_lane, { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW }, {}, 1, body));
    gPlaying = false;
    ASSERT_NE (m_lane.m_pDragTask, nullptr);
    EXPECT_EQ (Part().m_pitch, 62);

    m_lane.mouseDown (MouseEvents::At (m_lane, { 300, RowMiddle (90) }));
    EXPECT_EQ (m_lane.m_pDragTask, nullptr);
    m_lane.mouseUp (MouseEvents::At (m_lane, { 300, RowMiddle (90) }));
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 1);
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Pitch");
    ASSERT_TRUE (m_pScore->Undo());
    EXPECT_EQ (Part().m_pitch, 60);
}

// On a staff space of 11 (note height 6) a 20-pixel flick moves three
// steps, and the two pixels left over count toward the next step.
TEST_F (CGraphicLaneEditingTest, StaffPitchDragStepsByNoteHeight)
{
    CStaffLane staff;
    staff.m_pData = &m_data;
    staff.setSize (400, 200);
    ASSERT_EQ (staff.GetNoteHeight(), 6);
    TaskFixture::Select (*m_pScore, 0, 0, 0);
    auto* task = new CNotateTask();
    task->CommandTask (m_pScore.get(), "Drag Note Pitch", -1, 0);
    staff.m_pDragTask = task;
    staff.m_pNote = &Note();
    staff.m_headIndex = 0;
    staff.m_lastY = 100;
    staff.DragPitch (MouseEvents::At (staff, { 20, 80 }));
    EXPECT_EQ (Part().m_pitch, 65) << "C4 three steps up in C major";
    EXPECT_EQ (staff.m_lastY, 82);
    staff.DragPitch (MouseEvents::At (staff, { 20, 78 }));
    EXPECT_EQ (Part().m_pitch, 65) << "four pixels are less than a note height";
    staff.DragPitch (MouseEvents::At (staff, { 20, 76 }));
    EXPECT_EQ (Part().m_pitch, 67);
    staff.CloseOpenTask();
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 1);
}

// A time drag moves by the exact clocks under the mouse while neither
// "Snap to Grid" nor "Enable Quantize" is ticked, else by grid steps; a
// move past one and a half grid steps notates the note again on the grid,
// played where it was dropped, even with "Auto-transcribe edits" unticked.
TEST_F (CGraphicLaneEditingTest, TimeDragSnapsAndRenotates)
{
    const int y = RowMiddle (60);
    struct TCase
    {
        const char* what;
        int grid;
        std::uint8_t snap, quantize;
        int dx;
        int clock, offset;
    };
    const TCase cases[] = {
        { "exact clocks", 2, 0, 0, 30, 0, 300 },
        { "snapped to the grid", 2, 1, 0, 30, 0, 480 },
        { "past 1.5 grid steps", 3, 0, 0, 40, 480, -80 },
        // The quantize grid (240) snaps the onset; the grid (480) decides
        // that the move is short.
        { "quantize ticked", 2, 0, 1, 30, 0, 240 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh();
        m_info.m_gridValue = c.grid;
        m_info.m_snapToGrid = c.snap;
        m_info.m_quantize = c.quantize;
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
            Gesture ({ LANE_EDIT_BODY_X, y }, { { LANE_EDIT_BODY_X + c.dx, y } });
        });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Pitch");
        CBarItem* moved = nullptr;
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        trkBar.LinkChain();
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
            if ((item->GetType() == NOTE_OBJ || item->GetType() == RAWNOTE_OBJ) && ! item->IsDeleted())
                moved = item;
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->m_clock, c.clock);
        EXPECT_EQ (reinterpret_cast<CRawNote*> (moved)->GetPart (0)->m_offsetTime, c.offset);
    }
    m_info.m_snapToGrid = 0;
    m_info.m_quantize = 0;
}

// Ctrl-drag sideways on one part of a chord: the whole chord stays and a
// new note carries the grabbed part to its new time.
TEST_F (CGraphicLaneEditingTest, CtrlDragSidewaysLeavesTheChord)
{
    gScore = gMainScore = nullptr;
    m_pScore.reset();
    m_pScore = std::make_unique<CScore>();
    TaskFixture::Build (*m_pScore, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 64, true } });
    LayoutBarPositions (20.0f);
    const int y = RowMiddle (60);
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
        Gesture ({ LANE_EDIT_BODY_X, y }, { { LANE_EDIT_BODY_X + 10, y + 1 } }, juce::ModifierKeys::ctrlModifier);
    });
    std::vector<std::vector<std::pair<int, int>>> notes;
    CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
    trkBar.LinkChain();
    for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
        if ((item->GetType() == NOTE_OBJ || item->GetType() == RAWNOTE_OBJ) && ! item->IsDeleted())
        {
            std::vector<std::pair<int, int>> parts;
            auto* note = reinterpret_cast<CRawNote*> (item);
            for (int n = 0; n < GetNumHeadParts (*item); ++n)
                parts.emplace_back (note->GetPart (n)->m_pitch, item->m_clock + note->GetPart (n)->m_offsetTime);
            std::sort (parts.begin(), parts.end());
            notes.push_back (parts);
        }
    std::sort (notes.begin(), notes.end());
    const std::vector<std::vector<std::pair<int, int>>> expected { { { 60, 0 }, { 64, 0 } }, { { 60, 100 } } };
    EXPECT_EQ (notes, expected);
}

// A double click on empty space selects the cursor track's track-bar.
TEST_F (CGraphicLaneEditingTest, DoubleClickSelectsTheTrackBar)
{
    const juce::Point<int> empty (300, RowMiddle (90));
    m_lane.mouseDown (MouseEvents::At (m_lane, empty, {}, 2));
    m_lane.mouseUp (MouseEvents::At (m_lane, empty, {}, 2));
    EXPECT_TRUE (Part().IsSelected());
    EXPECT_GT (CSelect::Of (*m_pScore).m_numSelected, 0);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
}

// The eraser's rubber band removes every head part it touches as one
// "Erase Note" step and purges the notes it emptied; the select tool's
// band selects the parts it touches.
TEST_F (CGraphicLaneEditingTest, RubberBandErasesAndSelects)
{
    auto build = [this] {
        gScore = gMainScore = nullptr;
        m_pScore.reset();
        m_pScore = std::make_unique<CScore>();
        TaskFixture::Build (*m_pScore, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 64, true },
                                               { 0, 0, 960, QUARTER_NOTE_INDEX, 67 } });
        LayoutBarPositions (20.0f);
    };
    // From above E4's row down into it, across both quarters.
    const juce::Point<int> from (10, RowMiddle (70));
    const juce::Point<int> to (110, RowMiddle (64));
    build();
    m_info.m_tool = CGraphicInfo::TOOL_ERASER;
    TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] { Gesture (from, { to }); });
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Erase Note");
    ASSERT_EQ (GetNumHeadParts (Note()), 1) << "the chord keeps C4";
    EXPECT_EQ (Part().m_pitch, 60);
    EXPECT_EQ (TaskFixture::HeadAt (*m_pScore, 0, 0, 960), nullptr) << "the emptied G4 is purged";

    build();
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
    Gesture (from, { to });
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
    EXPECT_FALSE (Part (0).IsSelected() && Part (1).IsSelected());
    int selectedPitch = -1;
    for (int n = 0; n < 2; ++n)
        if (Part (n).IsSelected())
            selectedPitch = Part (n).m_pitch;
    EXPECT_EQ (selectedPitch, 64);
    EXPECT_TRUE (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, 960))->GetPart (0)->IsSelected());
}

// A velocity drag sounds the note at the press, silences it while it
// changes and, after the release, plays it once at its new loudness and
// ends it on a timer while the message loop keeps running.
TEST_F (CGraphicLaneEditingTest, VelocityDragIsHeardAtItsNewLoudness)
{
    CCaptureMidi capture;
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    const int y = RowMiddle (60);
    Gesture ({ LANE_EDIT_BODY_X, y }, { { LANE_EDIT_BODY_X, y - 30 } }, shiftCtrl);
    auto noteOns = [&capture] {
        std::vector<std::pair<int, int>> notes;
        for (const auto& sent : capture.WithStatus (0x90, true))
            notes.push_back ({ sent.bytes[1], sent.bytes[2] });
        return notes;
    };
    const std::vector<std::pair<int, int>> atRelease { { 60, 64 }, { 60, 0 }, { 60, 0 } };
    EXPECT_EQ (noteOns(), atRelease) << "heard at the press, silenced by the drag and the release";
    LoopUntil::Holds ([&noteOns] { return noteOns().size() >= 5; });
    const std::vector<std::pair<int, int>> later { { 60, 64 }, { 60, 0 }, { 60, 0 }, { 60, 94 }, { 60, 0 } };
    EXPECT_EQ (noteOns(), later);
}

namespace
{
    // The live notes of the first track-bar as (pitch, played clock,
    // length, selected) per head part, in order.
    struct TLanePart
    {
        int pitch, clock, length;
        bool selected;
        bool operator== (const TLanePart&) const = default;
        bool operator< (const TLanePart& o) const { return std::tie (clock, pitch) < std::tie (o.clock, o.pitch); }
    };

    std::vector<TLanePart> LaneParts (CScore& score)
    {
        std::vector<TLanePart> parts;
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        trkBar.LinkChain();
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
            if ((item->GetType() == NOTE_OBJ || item->GetType() == RAWNOTE_OBJ) && ! item->IsDeleted())
            {
                auto* note = reinterpret_cast<CRawNote*> (item);
                for (int n = 0; n < GetNumHeadParts (*item); ++n)
                {
                    const THeadPart& part = *note->GetPart (n);
                    parts.push_back ({ part.m_pitch, item->m_clock + part.m_offsetTime, part.m_clocks, part.IsSelected() });
                }
            }
        std::sort (parts.begin(), parts.end());
        return parts;
    }
}

// The pencil on empty space inserts one note with the pitch under the
// mouse, selected, as one "Insert note" step: on the quantize grid with
// "Enable Quantize" ticked, else heard at the clicked clock; a drag before
// the release stretches its end.
TEST_F (CGraphicLaneEditingTest, PencilInsertsANote)
{
    const int y = RowMiddle (67);
    struct TCase
    {
        const char* what;
        std::uint8_t quantize;
        int dragX;
        int clock, length;
    };
    // x 102 is clock 1000; the quantize grid is 240 clocks.
    const TCase cases[] = {
        { "click, quantize off", 0, 0, 1000, 432 },
        { "click, quantize on", 1, 0, 960, 432 },
        { "dragged 30 pixels", 0, 30, 1000, 732 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fresh();
        m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
        m_info.m_quantize = c.quantize;
        const juce::Point<int> at (102, y);
        std::vector<TLanePart> afterGesture;
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
            if (c.dragX == 0)
                Gesture (at, {});
            else
                Gesture (at, { at.translated (c.dragX / 2, 0), at.translated (c.dragX, 0) });
            afterGesture = LaneParts (*m_pScore);
        });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert note");
        const std::vector<TLanePart> expected { { 60, 0, 480, false }, { 67, c.clock, c.length, true } };
        EXPECT_EQ (afterGesture, expected);
        EXPECT_EQ (m_lane.m_pDragTask, nullptr);
        EXPECT_FALSE (m_info.m_autoTranscribe.getToggleState()) << "the box is left as it was";
    }
    m_info.m_quantize = 0;
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
}

// On a note the pencil grabs it as the select tool does: no note is added.
TEST_F (CGraphicLaneEditingTest, PencilOnANoteDragsIt)
{
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    const int y = RowMiddle (60);
    Gesture ({ LANE_EDIT_BODY_X, y }, { { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW } });
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Pitch");
    ASSERT_EQ (LaneParts (*m_pScore).size(), 1u);
    EXPECT_EQ (LaneParts (*m_pScore)[0].pitch, 62);
}

// The staff lane's pencil takes the pitch of the staff step under the
// mouse: the treble staff's middle line is B4 (71).
TEST_F (CGraphicLaneEditingTest, StaffPencilTakesTheStaffPitch)
{
    CStaffLane staff;
    staff.m_pData = &m_data;
    staff.setSize (400, 200);
    staff.LayOutStaves();
    m_info.m_tool = CGraphicInfo::TOOL_PENCIL;
    const juce::Point<int> at (102, staff.m_staffY[0]);
    staff.mouseDown (MouseEvents::At (staff, at));
    staff.mouseUp (MouseEvents::At (staff, at, {}, 1, at));
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Insert note");
    const auto parts = LaneParts (*m_pScore);
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_EQ (parts[1].pitch, 71);
    EXPECT_TRUE (parts[1].selected);
}

// Scrubbing sounds a tied note for its whole chain, a very short note for
// at least 60 clocks of travel, and silences each note as the mouse leaves
// it; the release silences what still sounds.
TEST_F (CGraphicLaneEditingTest, ScrubbingSoundsTheNotesCrossed)
{
    gScore = gMainScore = nullptr;
    m_pScore.reset();
    m_pScore = std::make_unique<CScore>();
    TaskFixture::Build (*m_pScore, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 60 },
                                           { 0, 0, 960, SIXTY_FOURTH_NOTE_INDEX, 67 } });
    LayoutBarPositions (20.0f);
    reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, 0))->GetPart (0)->m_links |= THeadPart::TIE_OUT;
    reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, 480))->GetPart (0)->m_links |= THeadPart::TIE_IN;
    // The fixture's parts last a quarter; the 64th is made short.
    reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (*m_pScore, 0, 0, 960))->GetPart (0)->m_clocks = 30;
    CCaptureMidi capture;
    auto heard = [&capture] {
        std::vector<std::pair<int, int>> notes;
        for (const auto& sent : capture.WithStatus (0x90, true))
            notes.push_back ({ sent.bytes[1], sent.bytes[2] > 0 ? 1 : 0 });
        return notes;
    };
    m_info.m_tool = CGraphicInfo::TOOL_SCRUB;
    const auto before = TaskFixture::Capture (*m_pScore);
    // x = 2 + clock / 10.
    struct TStep
    {
        int clock;
        std::vector<std::pair<int, int>> heard;
    };
    const std::vector<TStep> steps {
        { 100, { { 60, 1 } } },
        { 700, { { 60, 1 } } },
        { 1000, { { 60, 1 }, { 60, 0 }, { 67, 1 } } },
        { 1010, { { 60, 1 }, { 60, 0 }, { 67, 1 } } },
        { 1030, { { 60, 1 }, { 60, 0 }, { 67, 1 }, { 67, 0 } } },
        { 1005, { { 60, 1 }, { 60, 0 }, { 67, 1 }, { 67, 0 }, { 67, 1 } } },
    };
    const juce::Point<int> press (2 + steps[0].clock / 10, RowMiddle (80));
    m_lane.mouseDown (MouseEvents::At (m_lane, press));
    EXPECT_EQ (heard(), steps[0].heard);
    for (std::size_t k = 1; k < steps.size(); ++k)
    {
        SCOPED_TRACE (steps[k].clock);
        m_lane.mouseDrag (MouseEvents::At (m_lane, { 2 + steps[k].clock / 10, RowMiddle (80) }, {}, 1, press));
        EXPECT_EQ (heard(), steps[k].heard);
    }
    m_lane.mouseUp (MouseEvents::At (m_lane, { 2 + 1005 / 10, RowMiddle (80) }, {}, 1, press));
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
    EXPECT_EQ (heard().back(), (std::pair<int, int> { 67, 0 })) << "the release silences it";
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
}

// A right press opens the track-bar menu and never edits; a touch gesture
// that takes the events leaves the lane alone; a Ctrl-drag whose copy
// cannot find the grabbed note (the selection changed under it) takes the
// copy back and moves nothing.
TEST_F (CGraphicLaneEditingTest, PressesThatDoNotEdit)
{
    const int y = RowMiddle (60);
    const juce::Point<int> body (LANE_EDIT_BODY_X, y);
    const auto before = TaskFixture::Capture (*m_pScore);
    const auto beforeUnselected = TaskFixture::CaptureUnselected (*m_pScore);
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu& menu) {
        ++menus;
        EXPECT_GT (menu.getNumItems(), 0);
        return 0;
    };
    Gesture (body, { { LANE_EDIT_BODY_X, y - 3 * LANE_EDIT_ROW } }, juce::ModifierKeys::rightButtonModifier);
    gToolMenuLinks.showMenu = nullptr;
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before) << "right press";

    int taken = 0;
    gGraphicEditorLinks.laneGesture = [&taken] (juce::Component&, const juce::MouseEvent&, int) {
        ++taken;
        return true;
    };
    Gesture (body, { { LANE_EDIT_BODY_X, y - 3 * LANE_EDIT_ROW } });
    gGraphicEditorLinks.laneGesture = nullptr;
    EXPECT_EQ (taken, 3);
    EXPECT_EQ (TaskFixture::Capture (*m_pScore), before) << "touch gesture";

    m_lane.mouseDown (MouseEvents::At (m_lane, body, juce::ModifierKeys::ctrlModifier));
    ASSERT_NE (m_lane.m_pDragTask, nullptr);
    CSelect::Of (*m_pScore).DeselectItems();
    for (const int dy : { 2, 3 * LANE_EDIT_ROW })
        m_lane.mouseDrag (MouseEvents::At (m_lane, { LANE_EDIT_BODY_X, y - dy }, juce::ModifierKeys::ctrlModifier, 1, body));
    m_lane.mouseUp (MouseEvents::At (m_lane, { LANE_EDIT_BODY_X, y - 3 * LANE_EDIT_ROW }, juce::ModifierKeys::ctrlModifier, 1, body));
    EXPECT_EQ (TaskFixture::CaptureUnselected (*m_pScore), beforeUnselected) << "the copy taken back";
    ASSERT_EQ (LaneParts (*m_pScore).size(), 1u) << "no copy left";
    EXPECT_EQ (LaneParts (*m_pScore)[0].pitch, 60);
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 0);
}

// The cursor over a head shows which part a press grabs; elsewhere the
// tool's cursor.
TEST_F (CGraphicLaneEditingTest, CursorsFollowThePlaceUnderTheMouse)
{
    CreateCursors();
    const int y = RowMiddle (60);
    struct TCase
    {
        const char* what;
        int tool;
        juce::Point<int> at;
        juce::ModifierKeys mods;
        int slot;
    };
    const TCase cases[] = {
        { "start edge", CGraphicInfo::TOOL_SELECT, { LANE_EDIT_START_X, y }, {}, 9 },
        { "body", CGraphicInfo::TOOL_SELECT, { LANE_EDIT_BODY_X, y }, {}, 10 },
        { "end edge", CGraphicInfo::TOOL_SELECT, { LANE_EDIT_END_X, y }, {}, 11 },
        { "empty space", CGraphicInfo::TOOL_SELECT, { 300, y }, {}, 1 },
        { "Shift on empty space", CGraphicInfo::TOOL_SELECT, { 300, y }, juce::ModifierKeys::shiftModifier, 2 },
        { "pencil on empty space", CGraphicInfo::TOOL_PENCIL, { 300, y }, {}, 2 },
        { "pencil on the body", CGraphicInfo::TOOL_PENCIL, { LANE_EDIT_BODY_X, y }, {}, 10 },
        { "eraser on the body", CGraphicInfo::TOOL_ERASER, { LANE_EDIT_BODY_X, y }, {}, 3 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_info.m_tool = c.tool;
        m_lane.mouseMove (MouseEvents::At (m_lane, c.at, c.mods));
        EXPECT_TRUE (m_lane.getMouseCursor() == gCursors[static_cast<std::size_t> (c.slot)]);
        for (const int other : { 1, 2, 3, 9, 10, 11 })
        {
            if (other != c.slot)
            {
                EXPECT_FALSE (m_lane.getMouseCursor() == gCursors[static_cast<std::size_t> (other)]) << other;
            }
        }
    }
    m_info.m_tool = CGraphicInfo::TOOL_SELECT;
    ReleaseCursors();
}

// An expression shown in the staff lane drags in time as one "Drag
// Symbol" step; past its measure's end it moves into the next measure.
TEST_F (CGraphicLaneEditingTest, ExpressionDragsInTime)
{
    gScore = gMainScore = nullptr;
    m_pScore.reset();
    CFontTestSetup fonts;
    m_pScore = std::make_unique<CScore>();
    TaskFixture::Build (*m_pScore, 1, 2, {});
    NoteItemEditing::Insert (*m_pScore, 0, 0, EXPRESSION_OBJ, CExpression::LengthForText (5), 480, 0, [] (CBarItem& made) {
        auto& e = static_cast<CExpression&> (made);
        e.m_font = gFallbackFont;
        e.m_playback.Init();
        e.SetFlag (CExpression::HAS_TEXT, true);
        e.SetText ("dolce");
    });
    LayoutBarPositions (20.0f);
    gPrefs.m_showDataExpressions = true;
    CStaffLane staff;
    staff.m_pData = &m_data;
    staff.setSize (400, 300);
    staff.LayOutStaves();
    ASSERT_TRUE (staff.BeginBar (0));
    CBarItem* dolce = NoteItemEditing::ItemsOf (*m_pScore, 0, 0, EXPRESSION_OBJ).at (0);

    const juce::Point<int> grab = staff.GetItemRect (dolce).getCentre();
    ASSERT_FALSE (staff.GetItemRect (dolce).isEmpty());
    const int barEnd = static_cast<int> (m_pScore->GetBar (0)->m_linearX + m_pScore->GetBar (0)->m_linearWidth);
    struct TCase
    {
        const char* what;
        int dx;
        int bar, clock;
    };
    const TCase cases[] = {
        { "within its measure", 2 + 96 - grab.x, 0, 960 },
        { "into the next measure", barEnd + 24 - grab.x, 1, 240 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        TaskFixture::ExpectUndoRedoExactUnselected (*m_pScore, [&] {
            staff.mouseDown (MouseEvents::At (staff, grab));
            staff.mouseDrag (MouseEvents::At (staff, grab.translated (c.dx / 2, 0), {}, 1, grab));
            staff.mouseDrag (MouseEvents::At (staff, grab.translated (c.dx, 0), {}, 1, grab));
            staff.mouseUp (MouseEvents::At (staff, grab.translated (c.dx, 0), {}, 1, grab));
        });
        EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Symbol");
        const auto moved = NoteItemEditing::ItemsOf (*m_pScore, 0, c.bar, EXPRESSION_OBJ);
        ASSERT_EQ (moved.size(), 1u);
        EXPECT_EQ (moved[0]->GetClock(), c.clock);
        EXPECT_TRUE (NoteItemEditing::ItemsOf (*m_pScore, 0, 1 - c.bar, EXPRESSION_OBJ).empty());
        ASSERT_TRUE (m_pScore->Undo());
        CSelect::Of (*m_pScore).DeselectItems();
    }

    // A double click opens the expression's dialog and moves nothing.
    static std::vector<int> commands;
    commands.clear();
    gItemLinks.doCommand = [] (int command) { commands.push_back (command); };
    const auto before = TaskFixture::CaptureUnselected (*m_pScore);
    staff.mouseDown (MouseEvents::At (staff, grab, {}, 2));
    staff.mouseUp (MouseEvents::At (staff, grab, {}, 2));
    gItemLinks.doCommand = nullptr;
    EXPECT_EQ (commands, (std::vector<int> { CExpression::EDIT_EXPRESSION_COMMAND }));
    EXPECT_EQ (m_pScore->GetContext().m_pItem, NoteItemEditing::ItemsOf (*m_pScore, 0, 0, EXPRESSION_OBJ).at (0));
    EXPECT_EQ (TaskFixture::CaptureUnselected (*m_pScore), before);
    gPrefs.m_showDataExpressions = false;
}

// A lane that goes while a drag's release was ignored files the task it
// still holds (nothing leaks); the step is undone as any other.
TEST_F (CGraphicLaneEditingTest, LaneGoneWithATaskOpen)
{
    const int y = RowMiddle (60);
    const juce::Point<int> body (LANE_EDIT_BODY_X, y);
    {
        CPianoLane lane;
        lane.m_pData = &m_data;
        lane.setSize (400, 128 * LANE_EDIT_ROW);
        lane.mouseDown (MouseEvents::At (lane, body));
        lane.mouseDrag (MouseEvents::At (lane, { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW }, {}, 1, body));
        gPlaying = true;
        lane.mouseUp (MouseEvents::At (lane, { LANE_EDIT_BODY_X, y - 2 * LANE_EDIT_ROW }, {}, 1, body));
        gPlaying = false;
        ASSERT_NE (lane.m_pDragTask, nullptr);
    }
    EXPECT_EQ (m_pScore->GetNumUndoTasks(), 1);
    EXPECT_EQ (Part().m_pitch, 62);
    ASSERT_TRUE (m_pScore->Undo());
    EXPECT_EQ (Part().m_pitch, 60);
}

// A Ctrl-drag on a note of a later measure of the selection finds the
// grabbed note again in its own measure: every selected note is copied and
// moved.
TEST_F (CGraphicLaneEditingTest, CtrlDragAcrossMeasures)
{
    gScore = gMainScore = nullptr;
    m_pScore.reset();
    m_pScore = std::make_unique<CScore>();
    TaskFixture::Build (*m_pScore, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 }, { 0, 1, 480, QUARTER_NOTE_INDEX, 64 } });
    LayoutBarPositions (20.0f);
    // The second note's body; the first measure has no note at its clock.
    const int secondX = static_cast<int> (m_pScore->GetBar (1)->m_linearX) + 48 + LANE_EDIT_BODY_X - 2;
    Gesture ({ LANE_EDIT_BODY_X, RowMiddle (60) }, {});
    Gesture ({ secondX, RowMiddle (64) }, {}, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (m_pScore->GetNumUndoTasks(), 0);
    const juce::Point<int> grab (secondX, RowMiddle (64));
    Gesture (grab, { grab.translated (0, -2 * LANE_EDIT_ROW) }, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (m_pScore->GetUndoText(), "Undo Drag Note Pitch");
    auto pitches = [this] (int bar) {
        std::vector<int> found;
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, bar);
        trkBar.LinkChain();
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
            if ((item->GetType() == NOTE_OBJ || item->GetType() == RAWNOTE_OBJ) && ! item->IsDeleted())
                for (int n = 0; n < GetNumHeadParts (*item); ++n)
                    found.push_back (reinterpret_cast<CRawNote*> (item)->GetPart (n)->m_pitch);
        std::sort (found.begin(), found.end());
        return found;
    };
    EXPECT_EQ (pitches (0), (std::vector<int> { 60, 62 }));
    EXPECT_EQ (pitches (1), (std::vector<int> { 64, 66 }));
}
