// The graphic editor in the assembled program: a note entered with the
// step-input keys, selected from the Edit menu, the data view opened with
// the editor under the track view, and the arrow key that moves the note's
// played start by one pixel's worth of clocks, undone with Ctrl+Z.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/CommandState.h"
#include "commands/EditKeys.h"
#include "commands/FindCommands.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "notation/CRawNote.h"
#include "app/CMainWindow.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/LaneEditing.h"
#include "ui/graphic/CDataLane.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/palettes/ToolMenus.h"
#include "items/CData.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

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

        // A click on the info bar's view cells (piano roll above, staff view below).
        static void ClickViewCell (CGraphicViewContainer& graphic, bool pianoRoll)
        {
            const juce::Point<int> at (40, pianoRoll ? 10 : 30);
            const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            graphic.m_info.mouseDown (MouseEvents::At (graphic.m_info, at, mods));
            graphic.m_info.mouseUp (MouseEvents::At (graphic.m_info, at, mods));
            RunLoop (50);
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
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    EnterNotes ({ "c" });
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
    ClickViewCell (graphic, true);
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";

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
    lane.mouseDrag (MouseEvents::At (lane, up, pressed, 1, body));
    lane.mouseUp (MouseEvents::At (lane, up, pressed, 1, body));
    RunLoop (20);
    EXPECT_EQ (pitch(), 64);
    EXPECT_EQ (UndoState().done, before + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Drag Note Pitch");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    RunLoop (20);
    EXPECT_EQ (pitch(), 60);
}

// The data lane under the piano roll: controller 7 chosen from the info
// bar's data-type menu, the pencil's straight line drawn as a rising ramp
// with the mouse ("Insert Data", taken back with Ctrl+Z and brought back
// with Ctrl+Shift+Z); then a rubber band over the piano roll in the middle of
// its drag with the ramp shown as handles and a filled curve below.
TEST_F (GraphicEditorScenariosTest, AControllerRampDrawnInTheDataLane)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    EnterNotes ({ "c", "e", "g", "c" });
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
    ClickViewCell (graphic, true);
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";
    CDataLane& lane = graphic.m_data.m_dataLane;
    ASSERT_TRUE (RunLoopUntil ([&lane] { return lane.isShowing() && lane.getHeight() > 40; })) << "the data lane shows";
    EXPECT_EQ (lane.getBounds(), graphic.m_data.GetDataLaneBounds());

    // Controller 7 from the data-type menu.
    gToolMenuLinks.showMenu = [] (const juce::PopupMenu&) { return CGraphicInfo::MENU_CONTROLLER_BASE + 8; };
    graphic.m_info.m_dataTypeBtn.triggerClick();
    RunLoop (50);
    gToolMenuLinks.showMenu = nullptr;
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
    lane.mouseDrag (MouseEvents::At (lane, (from + to) / 2, pressed, 1, from));
    lane.mouseDrag (MouseEvents::At (lane, to, pressed, 1, from));
    lane.mouseUp (MouseEvents::At (lane, to, pressed, 1, from));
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
    roll.mouseDrag (MouseEvents::At (roll, bandTo, pressed, 1, bandFrom));
    EXPECT_FALSE (roll.m_rubberRect.isEmpty());
    KeepScreenshot ("graphic-editor-data-lane.png");
    roll.mouseUp (MouseEvents::At (roll, bandTo, pressed, 1, bandFrom));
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
