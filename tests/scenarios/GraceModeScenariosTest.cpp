// The note box's grace switch in the running program, as a musician meets
// it: the grace key "g" with the pencil on the note box switches the grace
// mode on, the cell lights and the box's status row says so; notes clicked
// then come in as grace notes; a click on the lit cell switches the mode
// off for the very next click, and undoing a grace note leaves the mode as
// the box shows it.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class GraceModeScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of voice 0 of measure 0 of the first track, in their
        // order: "clock pitch", or "grace pitch" for a grace note (which
        // takes the clock of the note it stands before).
        static juce::String Notes()
        {
            juce::StringArray notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetVoice() != 0)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                juce::String text;
                if (item->IsGrace())
                    text << "grace";
                else
                    text << item->GetClock();
                notes.add (text + " " + juce::String (static_cast<int> (note.GetPart (0)->m_pitch)));
            }
            return notes.joinIntoString (", ");
        }

        // A click of the pointer in the middle of a cell.
        static void ClickCell (CToolBox& box, int cell)
        {
            EXPECT_TRUE (ClickNow (box, box.GetCellRect (cell).getCentre())) << "cell " << cell;
        }
    };
}

// "g" with nothing selected and step input off switches the grace mode on,
// as a palette key picks its cell: the cell lights and the box's status
// row says "Grace". A click then enters a grace note, as the cursor
// shows; a click on the lit cell ends the mode for the very next click,
// and undoing the grace note leaves the mode off.
TEST_F (GraceModeScenariosTest, TheGraceKeyShowsTheModeAndTheLitCellEndsIt)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_FALSE (gStepInputOn);
    EXPECT_EQ (notes.GetStatusText(), "");

    ASSERT_TRUE (PressKey ("g"));
    EXPECT_TRUE (gToolState.m_bGrace);
    EXPECT_NE (notes.m_selected[CNoteTools::GRACE_CELL], 0) << "the grace cell lights";
    EXPECT_EQ (notes.GetStatusText(), "Grace") << "the status row names the mode";

    ClickPage (0, PagePoint (0, 480, 1));
    EXPECT_EQ (Notes(), "grace 72") << "the click entered what the cursor showed";
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-grace-mode-on.png");

    ClickCell (notes, CNoteTools::GRACE_CELL);
    EXPECT_FALSE (gToolState.m_bGrace);
    EXPECT_EQ (notes.m_selected[CNoteTools::GRACE_CELL], 0);
    EXPECT_EQ (notes.GetStatusText(), "");
    ClickPage (0, PagePoint (0, 960, 1));
    EXPECT_EQ (Notes(), "grace 72, 480 72") << "a plain note, right after the grace";

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes(), "grace 72");
    EXPECT_FALSE (gToolState.m_bGrace) << "undo leaves the mode as the cell shows it";
    ClickPage (0, PagePoint (0, 1440, 1));
    EXPECT_EQ (Notes(), "grace 72, 1440 72");
}

// Step input with the grace mode on: typed notes come in as graces before
// the next note at the cursor, which stays where it is (a grace takes no
// time of the measure); with the lit cell clicked off the next typed note
// is a plain one that takes the graces' place in time, and the notes after
// it follow on.
TEST_F (GraceModeScenariosTest, StepInputGracesStandBeforeTheNextNote)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_TRUE (PressKey ("g"));
    ASSERT_TRUE (gToolState.m_bGrace);
    ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));

    for (const char* key : { "c", "Return", "e", "Return" })
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    EXPECT_EQ (Score()->GetContext().m_clock, 0) << "graces leave the cursor in place";

    ClickCell (notes, CNoteTools::GRACE_CELL);
    ASSERT_FALSE (gToolState.m_bGrace);
    for (const char* key : { "g", "Return", "a", "Return" })
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    EXPECT_EQ (Notes(), "grace 60, grace 64, 0 67, 480 69");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    ASSERT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes(), "grace 60, grace 64");
    EXPECT_FALSE (gToolState.m_bGrace);
    for (const char* key : { "b", "Return" })
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    EXPECT_EQ (Notes(), "grace 60, grace 64, 0 71");
}
