// The graphic editor in the assembled program: a note entered with the
// step-input keys, selected from the Edit menu, the data view opened with
// the editor under the track view, and the arrow key that moves the note's
// played start by one pixel's worth of clocks, undone with Ctrl+Z; the
// editor under the linear score, whose data lane turns to velocities when
// a note is pressed on the page; the handles of pedal lines, drawn from the
// palette or imported from MusicXML, in the data lane on the sustain
// controller.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/CommandState.h"
#include "commands/EditKeys.h"
#include "commands/FindCommands.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/LinearLayout.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "app/CMainWindow.h"
#include "support/MusicXmlExportFixture.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/LaneEditing.h"
#include "ui/graphic/CDataLane.h"
#include "items/CData.h"
#include "items/CPedal.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CPianoViewport.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    constexpr int GRAPHIC_SCENARIO_SELECT_ALL = CMD_SELECT_ALL;
    // The line box's half pedal (a pedal line with one change point).
    constexpr int HALF_PEDAL_CELL = 11;

    class GraphicEditorScenariosTest : public ProgramFixture
    {
    protected:
        // The played-start offset of the first note of the first measure.
        static int FirstNoteOffset()
        {
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                    return static_cast<CRawNote*> (item)->GetPart (0)->m_offsetTime;
            return -99999;
        }

        // Notes entered with the step-input keys, one per key.
        void EnterNotes (std::initializer_list<const char*> keys)
        {
            CNoteTools& notes = *gSymbolPanel->GetNoteBox();
            ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
            ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
            for (const char* key : keys)
            {
                ASSERT_TRUE (PressKey (key));
                ASSERT_TRUE (PressKey ("Return"));
            }
            ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
            ASSERT_TRUE (RunLoopUntil ([] { return ! gStepInputOn; }));
        }

        // A new piano score with these notes entered, shown in the graphic
        // editor's piano roll.
        void OpenPianoRoll (std::initializer_list<const char*> keys)
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
            ASSERT_NO_FATAL_FAILURE (EnterNotes (keys));
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
            ClickViewCell (graphic, true);
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";
        }

        // A click of the pointer on the info bar's view cells (piano roll
        // above, staff view below).
        static void ClickViewCell (CGraphicViewContainer& graphic, bool pianoRoll)
        {
            EXPECT_TRUE (ClickNow (graphic.m_info, juce::Point<int> (40, pianoRoll ? 10 : 30)));
        }

        // The main window on the screen once it shows what the program
        // holds, written beside the program.
        static void KeepScreenshot (const juce::String& name)
        {
            TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), name);
        }

        // The data view opened (unless it shows), its lane on a controller chosen from the
        // info bar's data-type menu, with the selection tool.
        void ShowControllerLane (int controller)
        {
            CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
            if (! graphic.m_data.isShowing())
            {
                ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            }
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
            CDataLane& lane = graphic.m_data.m_dataLane;
            ASSERT_TRUE (RunLoopUntil ([&lane] { return lane.isShowing() && lane.getHeight() > 40; })) << "the data lane shows";
            // The controller's entry under "Controller" in the data-type menu,
            // chosen with the pointer (the menu lists the controllers of the
            // track's sound as the list holds them once the menu shows).
            CGraphicInfo& info = graphic.m_info;
            AnswerModal ("the data-type menu", [&info, controller] (juce::Component&) {
                const juce::String entry = info.m_controllerList.getItemText (info.m_controllerList.indexOfItemId (controller + 1));
                EXPECT_TRUE (entry.isNotEmpty()) << "controller " << controller << " in the menu";
                ScenarioClicks::ClickThroughMenu ({ CGraphicInfo::DataTypeName (CGraphicInfo::DATA_CONTROLLER), entry }, [] {});
            });
            ASSERT_TRUE (InFront());
            ScenarioClicks::ClickWithPointer (info.m_dataTypeBtn, [] {});
            ASSERT_TRUE (RunLoopUntil ([&info, controller] {
                return info.m_dataType == CGraphicInfo::DATA_CONTROLLER && info.m_controller == controller;
            }));
            ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
            ASSERT_EQ (graphic.m_info.m_dataType, CGraphicInfo::DATA_CONTROLLER);
            ASSERT_EQ (graphic.m_info.m_controller, controller);
            ASSERT_TRUE (ClickNow (*gSelectToolBtn));
            ASSERT_EQ (graphic.m_info.m_tool, CGraphicInfo::TOOL_SELECT);
        }

        // The tops of a pedal line's handles in the data lane (-1 where none
        // is found): down at its start, lifted and down again at its first
        // change point, lifted at its end.
        struct TPedalHandles
        {
            int start = -1;
            int lift = -1;
            int press = -1;
            int end = -1;
        };

        // The handles as a person finds them in a picture of the lane: the
        // green squares in the columns of the points' clocks (each 10 before
        // its point, the press again 10 after it), a pressed pedal's near
        // the top of the lane and a lifted one's near the bottom. The pedal
        // starts and ends in its bar and has a change point.
        static TPedalHandles FindPedalHandles (CDataLane& lane, int barIndex, const CPedal& pedal)
        {
            TPedalHandles found;
            if (! lane.BeginBar (barIndex) || pedal.m_endBar != 0 || pedal.PointCount() < 1)
                return found;
            const auto picture = lane.createComponentSnapshot (lane.getLocalBounds(), true, 1.0f);
            const int quarter = picture.getHeight() / 4;
            const auto near = [&picture] (int x, int from, int to) {
                bool inside = false;
                for (int y = 0; y < picture.getHeight(); ++y)
                {
                    const bool green = picture.getPixelAt (x, y) == juce::Colour (0xff008000);
                    if (green && ! inside && y >= from && y < to)
                        return y;
                    inside = green;
                }
                return -1;
            };
            CBar& bar = *Score()->GetBar (barIndex);
            const int start = bar.PosToClock (pedal.m_slot);
            const int change = bar.PosToClock (pedal.m_slot + pedal.GetPointSlot (0));
            const int end = bar.PosToClock (pedal.m_endSlot);
            found.start = near (lane.ClockToX (start - 10), 0, quarter);
            found.lift = near (lane.ClockToX (change - 10), 3 * quarter, 4 * quarter);
            found.press = near (lane.ClockToX (change + 10), 0, quarter);
            found.end = near (lane.ClockToX (end - 10), 3 * quarter, 4 * quarter);
            return found;
        }

        // The records of the pedal lines of a measure of the first track,
        // copied.
        static std::vector<std::vector<std::uint8_t>> PedalRecords (int barIndex)
        {
            std::vector<std::vector<std::uint8_t>> records;
            for (CBarItem* item : Score()->GetTrkBar (0, barIndex)->GetItems()->GetLiveRecords())
                if (item->m_type == PEDAL_OBJ)
                    records.emplace_back (item->GetBytes(), item->GetBytes() + item->m_length);
            return records;
        }
    };
}

TEST_F (GraphicEditorScenariosTest, TheRightKeyNudgesTheSelectedNoteInTheDataView)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    ASSERT_TRUE (PressKey ("c"));
    ASSERT_TRUE (PressKey ("Return"));
    ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
    ASSERT_TRUE (RunLoopUntil ([] { return ! gStepInputOn; }));
    ASSERT_EQ (FirstNoteOffset(), 0);

    ASSERT_TRUE (Perform (GRAPHIC_SCENARIO_SELECT_ALL));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
    EXPECT_EQ (graphic.m_data.getWidth(), LayoutBarPositions (static_cast<float> (graphic.m_viewport.m_hZoom)));
    EXPECT_TRUE (graphic.m_info.isShowing());

    const int before = UndoState().done;
    const int step = LaneClocksPerPixel (static_cast<float> (graphic.m_viewport.m_hZoom));
    ASSERT_GT (step, 0);
    ASSERT_GT (CSelect::Of (*Score()).m_numSelected, 0) << "Select All selected the note";
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_TRUE (gMainView->hasKeyboardFocus (true)) << (focused != nullptr ? focused->getName() : juce::String ("nothing"));
    ASSERT_TRUE (PressKey ("Right"));
    RunLoopUntil ([step] { return FirstNoteOffset() == step; });
    EXPECT_EQ (FirstNoteOffset(), step);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Nudge");

    gNudgeRepeat = false;   // the key let go
    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoopUntil ([] { return FirstNoteOffset() == 0; });
    EXPECT_EQ (FirstNoteOffset(), 0);
}

// The data view's editor with a few piano notes: the piano roll with its
// keys, middle C in the middle and the first note drawn in its row; then
// the staff view with the staves and no keys.
TEST_F (GraphicEditorScenariosTest, PianoRollAndStaffViewShowTheNotes)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    EnterNotes ({ "c", "e", "g", "c" });
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";

    ClickViewCell (graphic, true);
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";
    EXPECT_TRUE (graphic.m_info.m_pianoKeys.isShowing());
    EXPECT_FALSE (graphic.m_data.m_staffLane.isVisible());
    auto& roll = graphic.m_data.m_pianoView;
    EXPECT_EQ (roll.getViewPositionY(), roll.GetYForPitch (60)) << "middle C in the middle the first time";
    EXPECT_EQ (graphic.m_info.m_pianoKeys.m_scrollY, roll.getViewPositionY()) << "the keys level with the roll";
    KeepScreenshot ("graphic-editor-piano-roll.png");

    // The first note (middle C at the first clock) in its row, in its voice's colour.
    CPianoLane& lane = graphic.m_data.m_pianoLane;
    ASSERT_TRUE (lane.BeginBar (0));
    const juce::Point<int> inNote (lane.ClockToX (0) + 3, static_cast<int> (lane.RowY (60)) + lane.RowHeight() / 2);
    const auto picture = lane.createComponentSnapshot (juce::Rectangle<int> (inNote.x - 1, inNote.y - 1, 3, 3), true, 1.0f);
    EXPECT_NE (picture.getPixelAt (1, 1).getARGB(), GetNoteLaneBackdrop().getARGB()) << "nothing drawn at middle C";

    ClickViewCell (graphic, false);
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_staffLane.isShowing(); })) << "the staff view";
    EXPECT_FALSE (graphic.m_info.m_pianoKeys.isVisible());
    EXPECT_FALSE (roll.isVisible());
    EXPECT_GT (graphic.m_data.m_staffLane.getHeight(), 0);
    KeepScreenshot ("graphic-editor-staff-view.png");
}

// A note dragged up four rows in the piano roll with the mouse: E above
// middle C, one "Drag Note Pitch" step that Ctrl+Z takes back.
TEST_F (GraphicEditorScenariosTest, ANoteDraggedUpInThePianoRoll)
{
    ASSERT_NO_FATAL_FAILURE (OpenPianoRoll ({ "c" }));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();

    auto pitch = [] {
        for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                return static_cast<int> (static_cast<CRawNote*> (item)->GetPart (0)->m_pitch);
        return -1;
    };
    ASSERT_EQ (pitch(), 60);
    CPianoLane& lane = graphic.m_data.m_pianoLane;
    ASSERT_TRUE (lane.BeginBar (0));
    const int before = UndoState().done;
    const juce::Point<int> body (lane.ClockToX (0) + lane.DurationToWidth (240), static_cast<int> (lane.RowY (60)) + lane.RowHeight() / 2);
    const juce::Point<int> up = body.translated (0, -4 * lane.RowHeight());
    ASSERT_TRUE (DragNow (lane, { body, up }));
    EXPECT_EQ (pitch(), 64);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Drag Note Pitch");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoopUntil ([&pitch] { return pitch() == 60; });
    EXPECT_EQ (pitch(), 60);

    // A rubber band dragged to the roll's lower edge scrolls it down.
    CPianoViewport& roll = graphic.m_data.m_pianoView;
    const int top = roll.getViewPositionY();
    const juce::Point<int> from (lane.ClockToX (960), top + roll.getViewHeight() / 2);
    const juce::Point<int> edge (from.x, top + roll.getViewHeight() - 1);
    EXPECT_TRUE (DragNow (lane, { from, edge }, [&roll, top] {
        EXPECT_TRUE (RunLoopUntil ([&roll, top] { return roll.getViewPositionY() > top; })) << "the roll scrolls down";
    }));
}

// The info bar's pencil on empty space of the piano roll: a G above middle
// C where the mouse was pressed, held a little longer by the drag before
// the release, one "Insert note" step that Ctrl+Z takes back.
TEST_F (GraphicEditorScenariosTest, APencilNoteInThePianoRoll)
{
    ASSERT_NO_FATAL_FAILURE (OpenPianoRoll ({ "c" }));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_NE (gPencilToolBtn, nullptr);
    ASSERT_TRUE (ClickNow (*gPencilToolBtn));
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_info.m_tool == CGraphicInfo::TOOL_PENCIL; })) << "the pencil";

    // The played pitches and clocks of the first measure.
    auto heads = [] {
        std::vector<std::pair<int, int>> found;
        for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            {
                auto* note = static_cast<CRawNote*> (item);
                for (int n = 0; n < GetNumHeadParts (*item); ++n)
                    found.emplace_back (note->GetPart (n)->m_pitch, item->m_clock + note->GetPart (n)->m_offsetTime);
            }
        std::sort (found.begin(), found.end());
        return found;
    };
    const auto before = heads();
    ASSERT_EQ (before, (std::vector<std::pair<int, int>> { { 60, 0 } }));
    CPianoLane& lane = graphic.m_data.m_pianoLane;
    ASSERT_TRUE (lane.BeginBar (0));
    const int done = UndoState().done;
    const juce::Point<int> at (lane.ClockToX (960) + 1, static_cast<int> (lane.RowY (67)) + lane.RowHeight() / 2);
    ASSERT_TRUE (DragNow (lane, { at, at.translated (lane.DurationToWidth (120), 0) }));
    const auto after = heads();
    ASSERT_EQ (after.size(), 2u);
    EXPECT_EQ (after[0], (std::pair<int, int> { 60, 0 }));
    EXPECT_EQ (after[1].first, 67);
    EXPECT_NEAR (after[1].second, 960, 20) << "where it was pressed";
    EXPECT_EQ (UndoState().done, done + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert note");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoopUntil ([&heads, &before] { return heads() == before; });
    EXPECT_EQ (heads(), before);
}

// With "Open graphic data with linear view" on, the linear view opens the
// editor under the score. Its data lane is turned to Pitch Bend from the
// info bar's data-type menu; a press on the first note on the page chooses
// the note and turns the data lane back to its velocities.
TEST_F (GraphicEditorScenariosTest, ANotePressedOnThePageShowsItsVelocities)
{
    gPrefs.m_linearHasData = true;
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    EnterNotes ({ "c", "e", "g", "c" });
    ASSERT_TRUE (Perform (CMD_PAGE_LINEAR_VIEW));
    ASSERT_TRUE (Score()->IsLinearView());
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the editor under the linear score";
    ClickViewCell (graphic, true);
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";

    CGraphicInfo& info = graphic.m_info;
    juce::StringArray offered;
    AnswerModal ("the data-type menu", [&offered] (juce::Component&) {
        offered = ScenarioClicks::ShownMenuEntries();
        ScenarioClicks::ClickThroughMenu ({ "Pitch Bend" }, [] {});
    });
    ASSERT_TRUE (InFront());
    ScenarioClicks::ClickWithPointer (info.m_dataTypeBtn, [] {});
    ASSERT_TRUE (RunLoopUntil ([&info] { return info.m_dataType == CGraphicInfo::DATA_PITCH_BEND; })) << offered.joinIntoString (", ");
    EXPECT_EQ (info.m_dataTypeBtn.getButtonText(), "Pitch Bend");

    ASSERT_EQ (gToolState.m_tool, 0) << "the selection tool";
    CRawNote* first = nullptr;
    for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && first == nullptr)
            first = static_cast<CRawNote*> (item);
    ASSERT_NE (first, nullptr);
    CSelect::Of (*Score()).DeselectItems();
    ClickPage (0, PagePoint (0, first->GetClock(), first->GetPart (0)->m_sPos));
    EXPECT_TRUE (first->IsSelected()) << "the press chose the note";
    EXPECT_EQ (info.m_dataType, CGraphicInfo::DATA_VELOCITY);
    EXPECT_EQ (info.m_dataTypeBtn.getButtonText(), "Velocity");
    EXPECT_TRUE (graphic.m_data.GetDataLaneBounds().getHeight() > 0) << "the data lane shows";
    KeepScreenshot ("graphic-editor-linear-velocity.png");
}

// The data lane under the piano roll: controller 7 chosen from the info
// bar's data-type menu, the pencil's straight line drawn as a rising ramp
// with the mouse ("Insert Data", taken back with Ctrl+Z and brought back
// with Ctrl+Shift+Z); then a rubber band over the piano roll in the middle of
// its drag with the ramp shown as handles and a filled curve below.
TEST_F (GraphicEditorScenariosTest, AControllerRampDrawnInTheDataLane)
{
    ASSERT_NO_FATAL_FAILURE (OpenPianoRoll ({ "c", "e", "g", "c" }));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    CDataLane& lane = graphic.m_data.m_dataLane;
    ASSERT_TRUE (RunLoopUntil ([&lane] { return lane.isShowing() && lane.getHeight() > 40; })) << "the data lane shows";
    EXPECT_EQ (lane.getBounds(), graphic.m_data.GetDataLaneBounds());

    // Controller 7 from the data-type menu.
    CGraphicInfo& info = graphic.m_info;
    const juce::String controller7 = info.m_controllerList.getItemText (info.m_controllerList.indexOfItemId (8));
    ASSERT_TRUE (controller7.isNotEmpty());
    AnswerModal ("the data-type menu", [controller7] (juce::Component&) {
        ScenarioClicks::ClickThroughMenu ({ CGraphicInfo::DataTypeName (CGraphicInfo::DATA_CONTROLLER), controller7 }, [] {});
    });
    ASSERT_TRUE (InFront());
    ScenarioClicks::ClickWithPointer (info.m_dataTypeBtn, [] {});
    ASSERT_TRUE (RunLoopUntil ([&info] { return info.m_dataType == CGraphicInfo::DATA_CONTROLLER; }));
    ASSERT_EQ (graphic.m_info.m_dataType, CGraphicInfo::DATA_CONTROLLER);
    ASSERT_EQ (graphic.m_info.m_controller, 7);

    // The pencil's straight line across the first measure, rising: the
    // pencil's corner marker clicked, "Straight Line" in the menu it opens.
    constexpr int STRAIGHT_LINE = 1;
    AnswerModal ("the pencil's shape menu", [] (juce::Component&) {
        ScenarioClicks::ClickThroughMenu ({ "Straight Line" }, [] {});
    });
    CFontCharBtn& pencil = *gPencilToolBtn;
    ScenarioClicks::ClickPointWithPointer (pencil, pencil.getLocalBounds().getBottomRight() - juce::Point<int> (4, 4), 1, [] {});
    ASSERT_TRUE (RunLoopUntil ([&info] { return info.m_drawShape == STRAIGHT_LINE && NoModal(); })) << "the shape " << info.m_drawShape;
    ASSERT_EQ (info.m_tool, CGraphicInfo::TOOL_PENCIL);
    ASSERT_TRUE (lane.BeginBar (0));
    const int bottom = static_cast<int> (lane.GetBottom());
    const juce::Point<int> from (lane.ClockToX (0), bottom - bottom / 8);
    const juce::Point<int> to (lane.ClockToX (1900), bottom / 8);
    const int before = UndoState().done;
    ASSERT_TRUE (DragNow (lane, { from, (from + to) / 2, to }));
    auto ramp = [] {
        std::vector<int> values;
        for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == CONTROLLER_OBJ && static_cast<CData*> (item)->GetData1() == 7)
                values.push_back (item->GetValue());
        return values;
    };
    const auto drawn = ramp();
    ASSERT_GE (drawn.size(), 3u);
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GT (drawn[i], drawn[i - 1]);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert Data");
    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoopUntil ([&ramp] { return ramp().empty(); });
    EXPECT_TRUE (ramp().empty());
    ASSERT_TRUE (PressKey ("Ctrl+Shift+z"));
    RunLoopUntil ([&ramp, &drawn] { return ramp() == drawn; });
    EXPECT_EQ (ramp(), drawn);

    // The handles and the curve: filled below the ramp's middle, clear above it.
    const int middle = lane.ClockToX (960);
    const auto picture = lane.createComponentSnapshot (lane.getLocalBounds(), true, 1.0f);
    const auto back = picture.getPixelAt (middle + 3, 4);
    EXPECT_NE (picture.getPixelAt (middle + 3, bottom - 4), back) << "the filled curve";

    // A rubber band over the piano roll, caught in the middle of its drag.
    ASSERT_TRUE (ClickNow (*gSelectToolBtn));
    ASSERT_EQ (info.m_tool, CGraphicInfo::TOOL_SELECT);
    CPianoLane& roll = graphic.m_data.m_pianoLane;
    ASSERT_TRUE (roll.BeginBar (0));
    const int rollTop = graphic.m_data.m_pianoView.getViewPositionY();
    const juce::Point<int> bandFrom (roll.ClockToX (0) + 20, rollTop + 20);
    const juce::Point<int> bandTo (roll.ClockToX (1900), static_cast<int> (roll.RowY (55)));
    ASSERT_TRUE (DragNow (roll, { bandFrom, bandTo }, [&roll] {
        EXPECT_FALSE (roll.m_rubberRect.isEmpty());
        KeepScreenshot ("graphic-editor-data-lane.png");
    }));
    EXPECT_GT (CSelect::Of (*Score()).m_numSelected, 0) << "the band selected the notes";

    // Collapsed with the splitter, the data lane opens again when a find
    // lands on MIDI data.
    graphic.m_data.ToggleDataLane();
    ASSERT_TRUE (RunLoopUntil ([&lane] { return lane.getHeight() < 2; }));
    ASSERT_TRUE (gFindLinks.showDataLanes != nullptr);
    gFindLinks.showDataLanes();
    EXPECT_TRUE (RunLoopUntil ([&lane] { return lane.getHeight() > 40; }));
    EXPECT_EQ (graphic.m_info.m_dataType, CGraphicInfo::DATA_CONTROLLER);
}

// A pedal line with a change point, put on a piano score's first measure
// with the symbol page's line box and the pointer, shown in the data lane
// with controller 64 (the pedal's): a handle stands at each of its points,
// the change point's second one at the top. They are drawn, not grabbed: a
// press on the change point's lift and a drag up and right with the
// selection tool starts the lane's rubber band, and the pedal and the undo
// list stay as they were.
TEST_F (GraphicEditorScenariosTest, APedalLinesHandlesInTheDataLaneAreDrawnNotGrabbed)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));
    CTBContainer* lines = nullptr;
    for (auto& section : gSymbolPanel->m_sections)
        if (section.m_kind == CToolBox::GROUPS_KIND)
            lines = &section;
    ASSERT_NE (lines, nullptr) << "the symbol page has a line section";
    if (! lines->m_bOpen)
        ASSERT_TRUE (ClickNowAt (*lines, { 30, 10 }));
    ASSERT_TRUE (lines->m_bOpen);
    CToolBox& box = *lines->GetBox();
    ASSERT_TRUE (ClickNowAt (box, box.GetCellRect (HALF_PEDAL_CELL).getCentre()));
    RunLoopUntil ([] { return gToolState.m_kind == CToolBox::GROUPS_KIND; });
    ASSERT_EQ (gToolState.m_kind, CToolBox::GROUPS_KIND);
    ClickPage (0, PagePoint (0, 0, -10));

    // The pedal's record, read afresh each time.
    const auto pedalRecord = [] {
        const auto records = PedalRecords (0);
        return records.empty() ? std::vector<std::uint8_t>() : records.front();
    };
    const std::vector<std::uint8_t> record = pedalRecord();
    ASSERT_FALSE (record.empty()) << "the click made a pedal line";
    const auto& made = *reinterpret_cast<const CPedal*> (record.data());
    ASSERT_EQ (made.GetPointCount(), 3) << "start, change and end";
    ASSERT_EQ (made.m_endBar, 0);
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));

    ASSERT_NO_FATAL_FAILURE (ShowControllerLane (CPedal::SUSTAIN_CONTROLLER));
    CDataLane& lane = gMainView->GetGraphicContainer().m_data.m_dataLane;
    const TPedalHandles handles = FindPedalHandles (lane, 0, made);
    EXPECT_GE (handles.start, 0) << "the pedal goes down at its start";
    EXPECT_GE (handles.lift, 0) << "it lifts at the change point";
    EXPECT_GE (handles.press, 0) << "and goes down again";
    EXPECT_GE (handles.end, 0) << "it lifts at its end";
    KeepScreenshot ("graphic-editor-pedal-handles.png");
    ASSERT_GE (handles.lift, 0);

    ASSERT_TRUE (lane.BeginBar (0));
    const int change = Score()->GetBar (0)->PosToClock (made.m_slot + made.GetPointSlot (0));
    const juce::Point<int> press (lane.ClockToX (change - 10), handles.lift + 3);
    const juce::Point<int> up = press + juce::Point<int> (10, -20);
    const TUndoState before = UndoState();
    ASSERT_TRUE (DragNow (lane, { press, up }, [&lane] {
        EXPECT_FALSE (lane.m_rubberRect.isEmpty()) << "the press grabbed nothing: a rubber band";
    }));
    EXPECT_EQ (UndoState(), before);
    EXPECT_TRUE (pedalRecord() == record) << "the pedal is as it was";
}

// A piano's pedal lines brought in with File > Import of a MusicXML file
// (real-file-cases), a bracket in the first measure and one that begins
// with the pedal sign in the second, each changed on beat 3: they name the
// sustain controller as a pedal line drawn from the palette does, so the
// data lane on controller 64 shows each one's handles at its start, its
// change and its end. Written with File > Export MusicXML and imported
// again, the lines come back of the same kinds and points, naming the same
// controller. The window is kept beside the program as
// graphic-editor-imported-pedal-handles.png.
TEST_F (GraphicEditorScenariosTest, ImportedPedalLinesShowTheirHandlesInTheDataLane)
{
    const auto source = TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/pedal-lines-in-the-data-lane.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (source.loadFileAsString()), "") << "a file another program could have written";
    ASSERT_TRUE (ImportCopy (source));
    // Each measure's pedal lines: kind, clock, points, controller and value.
    const auto lines = [] {
        juce::StringArray found;
        for (int b = 0; b < Score()->GetNumBars(); ++b)
            for (const auto& record : PedalRecords (b))
            {
                const auto& pedal = *reinterpret_cast<const CPedal*> (record.data());
                found.add (juce::String (b + 1) + "@" + juce::String (pedal.m_clock) + " kind " + juce::String (pedal.m_kind) + " points "
                           + juce::String (pedal.PointCount()) + " controller " + juce::String (pedal.m_playback.m_ctrlNum[0] - 1)
                           + " at " + juce::String (pedal.m_playback.m_ctrlValue[0]));
            }
        return found.joinIntoString (" | ");
    };
    const juce::String imported = lines();
    EXPECT_EQ (imported, "1@0 kind " + juce::String (CPedal::NOTCHED) + " points 1 controller 64 at 127 | 2@0 kind "
                             + juce::String (CPedal::WITH_SIGN) + " points 1 controller 64 at 127");

    ASSERT_NO_FATAL_FAILURE (ShowControllerLane (CPedal::SUSTAIN_CONTROLLER));
    CDataLane& lane = gMainView->GetGraphicContainer().m_data.m_dataLane;
    for (int b = 0; b < 2; ++b)
    {
        SCOPED_TRACE ("measure " + juce::String (b + 1).toStdString());
        const auto records = PedalRecords (b);
        ASSERT_EQ (records.size(), 1u);
        const auto& pedal = *reinterpret_cast<const CPedal*> (records.front().data());
        ASSERT_TRUE (lane.BeginBar (b));
        ASSERT_LT (lane.ClockToX (Score()->GetBar (b)->PosToClock (pedal.m_endSlot)), lane.getWidth()) << "the measure shows";
        const TPedalHandles handles = FindPedalHandles (lane, b, pedal);
        EXPECT_GE (handles.start, 0) << "the pedal goes down at its start";
        EXPECT_GE (handles.lift, 0) << "it lifts at the change point";
        EXPECT_GE (handles.press, 0) << "and goes down again";
        EXPECT_GE (handles.end, 0) << "it lifts at its end";
    }
    KeepScreenshot ("graphic-editor-imported-pedal-handles.png");

    const auto exported = m_root.getChildFile ("Pedals export.xml");
    AnswerFileChooser (exported);
    ASSERT_TRUE (Perform (CMD_EXPORT_MUSICXML) && exported.existsAsFile());
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported.loadFileAsString()), "");
    ASSERT_TRUE (ImportFile (exported));
    EXPECT_EQ (lines(), imported);
}
