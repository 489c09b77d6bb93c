// The graphic editor in the assembled program: a note entered with the
// step-input keys, selected from the Edit menu, the data view opened with
// the editor under the track view, and the arrow key that moves the note's
// played start by one pixel's worth of clocks, undone with Ctrl+Z.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/CommandState.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/LaneEditing.h"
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
