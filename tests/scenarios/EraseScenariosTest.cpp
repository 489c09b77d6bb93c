// Taking notes out of a measure in the running program: the measure's notes
// selected and deleted (the Delete key, Edit > Clear, Edit > Cut), or one
// note pressed with the eraser. What stays is judged by the measure's notes
// and rests and the clocks they stand at, and Undo brings the notes back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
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
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int CMD_CUT = 0x2110;
    constexpr int CMD_CLEAR = 0x2113;
    // The track flag that draws a whole rest in a measure left empty.
    constexpr int TRACK_DRAW_FILL_RESTS = 5;

    class EraseScenariosTest : public ProgramFixture
    {
    protected:
        // The notes and rests of voice 0 of a measure of the first track in
        // buffer order: "clock:pitch" for a note, "clock:rest/value index"
        // for a rest (1 whole, 2 half, 3 quarter), joined by spaces.
        static std::string Heads (int bar)
        {
            juce::StringArray heads;
            CTrkBar* trkBar = Score()->GetTrkBar (0, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return {};
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! item->IsNoteOrRest() || item->GetVoice() != 0)
                    continue;
                const auto& head = reinterpret_cast<const CRawHead&> (*item);
                if (item->m_type == NOTE_OBJ)
                    heads.add (juce::String (item->GetClock()) + ":"
                               + juce::String (static_cast<const CRawNote&> (*item).GetPart (0)->m_pitch));
                else
                    heads.add (juce::String (item->GetClock()) + ":rest/" + juce::String (head.GetValueIndex()));
            }
            return heads.joinIntoString (" ").toStdString();
        }

        // C5 D5 E5 F5 as quarter notes in measure 0, entered with the
        // insert tool.
        void EnterFourQuarters()
        {
            ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
            for (int beat = 0; beat < 4; ++beat)
                ClickPage (0, PagePoint (0, beat * 480, beat + 1));
            ASSERT_EQ (Heads (0), FOUR_QUARTERS);
        }

        static constexpr const char* FOUR_QUARTERS = "0:72 480:74 960:76 1440:77";

        // The measure's notes selected with the selection tool: a click on
        // the empty paper above the staff lets go of what was selected, Ctrl
        // and a double click there selects the measure.
        void SelectMeasure()
        {
            // The tool's command chosen again goes back to the tool before.
            if (gToolState.m_tool != 0)
            {
                ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
            }
            ASSERT_EQ (gToolState.m_tool, 0);
            ClickPage (0, PagePoint (0, 1800, 8));
            ClickPage (0, PagePoint (0, 1800, 8), juce::ModifierKeys::ctrlModifier, 2);
            ASSERT_EQ (Selection().m_firstBar, 0);
            ASSERT_EQ (Selection().m_lastBar, 0);
            ASSERT_GE (Selection().m_numSelected, 4);
        }
    };
}

// The four quarters of a 4/4 measure deleted by each way a person has:
// the measure is left with neither notes nor rest records, the state the
// template's untouched measures are in, so that it shows the one centred
// whole rest the track draws in an empty measure (not two half rests);
// the next measure is untouched, and Undo gives the four notes back.
TEST_F (EraseScenariosTest, DeletingEveryNoteOfAMeasureLeavesTheMeasureRest)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Heads (0).empty()) << "an untouched measure holds no rest records";
    ASSERT_TRUE (Score()->m_settings.filledRests);
    ASSERT_TRUE (Score()->GetTrack (0)->GetStaffFlag (TRACK_DRAW_FILL_RESTS))
        << "the track draws the whole rest of an empty measure";
    EnterFourQuarters();

    const struct
    {
        const char* what;
        int command; // 0: the Delete key
        const char* undo;
    } deletes[] = {
        { "the Delete key", 0, "Undo Clear Items" },
        { "Edit > Clear", CMD_CLEAR, "Undo Clear Items" },
        { "Edit > Cut", CMD_CUT, "Undo Cut Items" },
    };
    for (const auto& way : deletes)
    {
        SCOPED_TRACE (way.what);
        SelectMeasure();
        const auto before = UndoState();
        if (way.command == 0)
            EXPECT_TRUE (PressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
        else
            EXPECT_TRUE (Perform (way.command));

        EXPECT_EQ (Heads (0), "") << "no notes and no rest records: the measure's whole rest is drawn";
        EXPECT_TRUE (Heads (1).empty());
        EXPECT_EQ (UndoState().done, before.done + 1);
        EXPECT_EQ (UndoState().undoText, way.undo);
        if (way.command == 0)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-measure-deleted.png");

        EXPECT_TRUE (PressKey ("Ctrl+z"));
        EXPECT_EQ (Heads (0), FOUR_QUARTERS);
    }
}

// The eraser pressed on the second beat's note: a quarter rest takes its
// place, the third and fourth beats' notes keep their clocks; Undo brings
// the note back and Redo takes it again.
TEST_F (EraseScenariosTest, EraserOnTheSecondBeatLeavesARestThere)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EnterFourQuarters();
    ASSERT_TRUE (ChooseTool (CMD_ERASER_TOOL));
    const auto before = UndoState();

    ClickPage (0, PagePoint (0, 480, 2));
    EXPECT_EQ (Heads (0), "0:72 480:rest/3 960:76 1440:77");
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Delete Items");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-note-erased.png");

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Heads (0), FOUR_QUARTERS);
    EXPECT_TRUE (PressKey ("Ctrl+Shift+z"));
    EXPECT_EQ (Heads (0), "0:72 480:rest/3 960:76 1440:77");
}
