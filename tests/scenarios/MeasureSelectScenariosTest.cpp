// Measures selected with the selection tool in the running program: Ctrl
// and a double click on empty paper above a measure selects it, and a Shift
// click in a later measure extends the selection from that measure, so
// Ctrl+C and Ctrl+V bring every selected measure.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class MeasureSelectScenariosTest : public ProgramFixture
    {
    protected:
        // The pitches of the upper staff's notes of a measure of the first track.
        static juce::String Pitches (int bar)
        {
            juce::StringArray pitches;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetStaff() == 0)
                {
                    const auto& note = static_cast<const CRawNote&> (*item);
                    for (int part = 0; part < note.m_numParts; ++part)
                        pitches.add (juce::String (note.GetPart (part)->m_pitch));
                }
            return pitches.joinIntoString (" ");
        }
    };
}

TEST_F (MeasureSelectScenariosTest, ShiftClickExtendsAMeasureSelectedByCtrlDoubleClick)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (PaintedPagePane (0), nullptr);

    // A note in each of the first two measures, clicked in with the insert tool.
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, PagePoint (0, 0, 0));
    ClickPage (0, PagePoint (1, 0, 2));
    ASSERT_EQ (Pitches (0), "71");
    ASSERT_EQ (Pitches (1), "74");
    // The pencil's command again goes back to the selection tool.
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));
    ASSERT_EQ (gToolState.m_tool, 0);

    // A plain click in measure 7 first: the Shift click must not extend
    // from there.
    ClickPage (0, PagePoint (6, 0, 7));

    // Measure 1 by Ctrl and a double click, measure 2 added by a Shift click.
    ClickPage (0, PagePoint (0, 960, 7), juce::ModifierKeys::ctrlModifier, 2);
    ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected > 0; })) << "Ctrl and a double click selected nothing";
    ClickPage (0, PagePoint (1, 960, 7), juce::ModifierKeys::shiftModifier);
    CTrkBar* trkBar = nullptr;
    ASSERT_NE (Selection().FindFirstSelectedItem (&trkBar), nullptr);
    EXPECT_EQ (Selection().m_firstBar, 0);
    EXPECT_EQ (Selection().m_lastBar, 1) << "the Shift click extends the selection to measure 2";

    // Copied and pasted into measure 5: both measures come.
    ASSERT_TRUE (PressKey ("Ctrl+c"));
    ClickPage (0, PagePoint (4, 960, 7));
    ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected == 0; }));
    ASSERT_TRUE (PressKey ("Ctrl+v"));
    EXPECT_EQ (Pitches (4), "71");
    EXPECT_EQ (Pitches (5), "74") << "the second selected measure pasted";
}
