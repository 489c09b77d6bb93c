// The tool commands in the running program. Pressing a tool's command while
// that tool is current goes back to the tool used before it, also after a
// note value key or step input has chosen the insert tool again on its way:
// the transport lights the tool that is current and a click on the page
// does what that tool does.

#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"
#include "commands/EditKeys.h"

#include <gtest/gtest.h>

namespace
{
    class ToolChoiceScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of clock 0 of a measure on a position of the upper staff.
        static juce::Point<int> MeasurePoint (int bar, int staffPos)
        {
            CBar& measure = *Score()->GetBar (bar);
            const CStaff& staff = *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (0, true)), staff.PosToY (staffPos, 0, 0) };
        }

        static int NotesIn (int bar)
        {
            int notes = 0;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                notes += item->m_type == NOTE_OBJ && item->GetStaff() == 0 ? 1 : 0;
            return notes;
        }

        static int AllNotes()
        {
            int notes = 0;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                notes += NotesIn (bar);
            return notes;
        }

        // The tool current and the transport's lit buttons: "tool select insert".
        static juce::String Shown()
        {
            return juce::String (gToolState.m_tool) + " " + juce::String (gTransport->m_selectBtn.getToggleState() ? 1 : 0) + " "
                 + juce::String (gTransport->m_insertBtn.getToggleState() ? 1 : 0);
        }
    };
}

TEST_F (ToolChoiceScenariosTest, TheInsertToolPressedAgainReturnsToTheSelectionToolAfterItsKeysChoseIt)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_EQ (Shown(), "0 1 0") << "a new score starts with the selection tool";

    // A note value key on the way, then the same command again.
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));
    ASSERT_EQ (Shown(), "1 0 1");
    ASSERT_TRUE (PressKey ("4"));
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));
    EXPECT_EQ (Shown(), "0 1 0") << "back to the tool used before the insert tool";
    ClickPage (0, MeasurePoint (2, 0));
    EXPECT_EQ (NotesIn (2), 0) << "a click with the selection tool enters nothing";

    // Step input turned on from the note box and off again, then the same.
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    gSymbolPanel->GetNoteBox()->m_stepInputBtn.triggerClick();
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    ASSERT_EQ (Shown(), "1 0 1") << "step input enters with the insert tool";
    const int before = AllNotes();
    for (const char* key : { "8", "c", "Return", "d", "Return" })
        ASSERT_TRUE (PressKey (key)) << key;
    ASSERT_EQ (AllNotes(), before + 2) << "the typed notes";
    ASSERT_TRUE (Perform (CMD_STEP_INPUT));
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));
    EXPECT_EQ (Shown(), "0 1 0") << "back to the tool used before step input";
    ClickPage (0, MeasurePoint (3, 0));
    EXPECT_EQ (NotesIn (3), 0) << "a click with the selection tool enters nothing";
}
