// The graphic editor in the assembled program: a note entered with the
// step-input keys, selected from the Edit menu, the data view opened with
// the editor under the track view, and the arrow key that moves the note's
// played start by one pixel's worth of clocks, undone with Ctrl+Z; the
// editor under the linear score, whose data lane turns to velocities when
// a note is pressed on the page.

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
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/LaneEditing.h"
#include "ui/graphic/CDataLane.h"
#include "items/CData.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CPianoViewport.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    constexpr int GRAPHIC_SCENARIO_SELECT_ALL = CMD_SELECT_ALL;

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
            notes.m_stepInputBtn.triggerClick();
            ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
            for (const char* key : keys)
            {
                ASSERT_TRUE (PressKey (key));
                ASSERT_TRUE (PressKey ("Return"));
            }
            notes.m_stepInputBtn.triggerClick();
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

        // A click on the info bar's view cells (piano roll above, staff view below).
        static void ClickViewCell (CGraphicViewContainer& graphic, bool pianoRoll)
        {
            const juce::Point<int> at (40, pianoRoll ? 10 : 30);
            const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            graphic.m_info.mouseDown (MouseEvents::At (graphic.m_info, at, mods));
            graphic.m_info.mouseUp (MouseEvents::At (graphic.m_info, at, mods));
            RunLoop (50);
        }

        // A drag step or release of a press made a moment earlier, as the
        // framework reports a mouse held down (a drag at the very time of its
        // press would count as a swipe of the touch gestures).
        static juce::MouseEvent Held (juce::Component& component, juce::Point<int> at, juce::Point<int> pressed)
        {
            const juce::Time now = juce::Time::getCurrentTime();
            const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &component, &component, now, pressed.toFloat(),
                                     now - juce::RelativeTime::milliseconds (300), 1, at != pressed);
        }

        // The main window on the screen, written beside the program.
        static void KeepScreenshot (const juce::String& name)
        {
            RunLoop (300);
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), name);
        }
    };
}

TEST_F (GraphicEditorScenariosTest, TheRightKeyNudgesTheSelectedNoteInTheDataView)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    notes.m_stepInputBtn.triggerClick();
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    ASSERT_TRUE (PressKey ("c"));
    ASSERT_TRUE (PressKey ("Return"));
    notes.m_stepInputBtn.triggerClick();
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
    RunLoop (20);
    EXPECT_EQ (FirstNoteOffset(), step);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Nudge");

    gNudgeRepeat = false;   // the key let go
    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoop (20);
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
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    lane.mouseDown (MouseEvents::At (lane, body, pressed));
    lane.mouseDrag (Held (lane, up, body));
    lane.mouseUp (Held (lane, up, body));
    RunLoop (20);
    EXPECT_EQ (pitch(), 64);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Drag Note Pitch");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoop (20);
    EXPECT_EQ (pitch(), 60);

    // A rubber band dragged to the roll's lower edge scrolls it down.
    CPianoViewport& roll = graphic.m_data.m_pianoView;
    const int top = roll.getViewPositionY();
    const juce::Point<int> from (lane.ClockToX (960), top + roll.getViewHeight() / 2);
    const juce::Point<int> edge (from.x, top + roll.getViewHeight() - 1);
    lane.mouseDown (MouseEvents::At (lane, from, pressed));
    lane.mouseDrag (Held (lane, edge, from));
    EXPECT_GT (roll.getViewPositionY(), top);
    lane.mouseUp (Held (lane, edge, from));
}

// The info bar's pencil on empty space of the piano roll: a G above middle
// C where the mouse was pressed, held a little longer by the drag before
// the release, one "Insert note" step that Ctrl+Z takes back.
TEST_F (GraphicEditorScenariosTest, APencilNoteInThePianoRoll)
{
    ASSERT_NO_FATAL_FAILURE (OpenPianoRoll ({ "c" }));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_NE (gPencilToolBtn, nullptr);
    gPencilToolBtn->triggerClick();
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
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    lane.mouseDown (MouseEvents::At (lane, at, pressed));
    lane.mouseDrag (Held (lane, at.translated (lane.DurationToWidth (120), 0), at));
    lane.mouseUp (Held (lane, at.translated (lane.DurationToWidth (120), 0), at));
    RunLoop (20);
    const auto after = heads();
    ASSERT_EQ (after.size(), 2u);
    EXPECT_EQ (after[0], (std::pair<int, int> { 60, 0 }));
    EXPECT_EQ (after[1].first, 67);
    EXPECT_NEAR (after[1].second, 960, 20) << "where it was pressed";
    EXPECT_EQ (UndoState().done, done + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert note");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoop (20);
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

    // The pencil's straight line across the first measure, rising.
    graphic.m_info.SetTool (CGraphicInfo::TOOL_PENCIL);
    graphic.m_info.m_drawShape = 1;
    ASSERT_TRUE (lane.BeginBar (0));
    const int bottom = static_cast<int> (lane.GetBottom());
    const juce::Point<int> from (lane.ClockToX (0), bottom - bottom / 8);
    const juce::Point<int> to (lane.ClockToX (1900), bottom / 8);
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const int before = UndoState().done;
    lane.mouseDown (MouseEvents::At (lane, from, pressed));
    lane.mouseDrag (Held (lane, (from + to) / 2, from));
    lane.mouseDrag (Held (lane, to, from));
    lane.mouseUp (Held (lane, to, from));
    RunLoop (20);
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
    RunLoop (20);
    EXPECT_TRUE (ramp().empty());
    ASSERT_TRUE (PressKey ("Ctrl+Shift+z"));
    RunLoop (20);
    EXPECT_EQ (ramp(), drawn);

    // The handles and the curve: filled below the ramp's middle, clear above it.
    RunLoop (100);
    const int middle = lane.ClockToX (960);
    const auto picture = lane.createComponentSnapshot (lane.getLocalBounds(), true, 1.0f);
    const auto back = picture.getPixelAt (middle + 3, 4);
    EXPECT_NE (picture.getPixelAt (middle + 3, bottom - 4), back) << "the filled curve";

    // A rubber band over the piano roll, caught in the middle of its drag.
    graphic.m_info.SetTool (CGraphicInfo::TOOL_SELECT);
    CPianoLane& roll = graphic.m_data.m_pianoLane;
    ASSERT_TRUE (roll.BeginBar (0));
    const int rollTop = graphic.m_data.m_pianoView.getViewPositionY();
    const juce::Point<int> bandFrom (roll.ClockToX (0) + 20, rollTop + 20);
    const juce::Point<int> bandTo (roll.ClockToX (1900), static_cast<int> (roll.RowY (55)));
    roll.mouseDown (MouseEvents::At (roll, bandFrom, pressed));
    roll.mouseDrag (Held (roll, bandTo, bandFrom));
    EXPECT_FALSE (roll.m_rubberRect.isEmpty());
    KeepScreenshot ("graphic-editor-data-lane.png");
    roll.mouseUp (Held (roll, bandTo, bandFrom));
    RunLoop (20);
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
