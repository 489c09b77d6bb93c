// Edits at the end of a short score in the running program: a new Piano
// score in E flat and 6/8 (New Score dialog) cut to 11 measures, a note
// clicked into the last one and D major set at measure 10. Then 3/4 at
// measure 11 through the "Set Meter" dialog: 3/4 holds what 6/8 holds, so
// nothing moves, the score keeps its 11 measures, the note stays where it
// was and the key change at measure 10, with no new measures in D major
// after it; undo gives the 6/8 measure back. Or measure 1 copied and
// pasted at measure 7 with Ctrl+C and Ctrl+V: again no measure is added.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    constexpr int MEASURES = 11;
    constexpr int E_FLAT_CHOICE = 3;         // key chooser pane
    constexpr int SHORT_SCORE_D_MAJOR_CHOICE = 10;
    constexpr int SIX_EIGHT_BUTTON = 8;      // New Score meter button

    class ShortScoreEditScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of the upper staff of a measure: "clock:pitch".
        static juce::String Notes (int bar)
        {
            juce::StringArray notes;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetStaff() == 0 && static_cast<CRawNote*> (item)->m_numParts > 0)
                    notes.add (juce::String (item->GetClock()) + ":"
                               + juce::String (static_cast<CRawNote*> (item)->GetPart (0)->m_pitch));
            return notes.joinIntoString (" ");
        }

        // The measures (1-based) whose first track holds a key signature.
        static juce::String KeyMeasures()
        {
            juce::StringArray found;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                    if (item->m_type == KEYSIG_OBJ)
                    {
                        found.add (juce::String (bar + 1));
                        break;
                    }
            return found.joinIntoString (" ");
        }

        // Every measure's meter as "top/bottom", one entry a measure.
        static juce::String Meters()
        {
            juce::StringArray meters;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
            {
                const TMeter& meter = Score()->GetBar (bar)->m_meter;
                meters.add (juce::String (meter.m_topNum) + "/" + juce::String (meter.m_botNum));
            }
            return meters.joinIntoString (" ");
        }

        // File > New with E flat and 6/8 chosen, then Delete Measure from 12
        // to the end: 11 measures.
        testing::AssertionResult ElevenMeasuresInEFlatSixEight()
        {
            const bool made = NewScoreFromTemplate ("Piano", [] (CNewScoreDlg& dialog) {
                ChooseKeyInNewScoreDialog (dialog, E_FLAT_CHOICE);
                ClickNowAt (dialog.m_meterBtns, dialog.m_meterBtns.GetButtonRect (SIX_EIGHT_BUTTON).getCentre());
            });
            if (! made)
                return testing::AssertionFailure() << "no new score";
            if (Score()->GetTrack (0)->m_key != 3 || Score()->GetBar (0)->m_meter.m_barClocks != 1440)
                return testing::AssertionFailure() << "not E flat 6/8: key " << Score()->GetTrack (0)->m_key;
            const int count = Score()->GetNumBars();
            if (count <= MEASURES)
                return testing::AssertionFailure() << "the template made only " << count << " measures";
            Score()->SetCurPosition (0, 0, MEASURES, 0);
            AnswerDialog<CAddBarDlg> ("Delete Measure", [count] (CAddBarDlg& dialog) {
                ScenarioClicks::InTurn ({ ScenarioKeys::Typed (dialog.m_first, juce::String (MEASURES + 1)),
                                          ScenarioKeys::Typed (dialog.m_last, juce::String (count)),
                                          ScenarioClicks::Clicked (dialog.m_done) },
                                        [] {});
            });
            if (! Perform (CMD_DELETE_MEASURE) || ! RunLoopUntil ([] { return Score()->GetNumBars() == MEASURES; }))
                return testing::AssertionFailure() << Score()->GetNumBars() << " measures after Delete Measure";
            Score()->SetCurPosition (0, 0, 0, 0);
            if (PaintedPagePane (0) == nullptr)
                return testing::AssertionFailure() << "no page shown";
            return testing::AssertionSuccess();
        }

        // Measures > Set Time Signature at a measure, the meter's square of
        // the dialog's strip clicked and Done.
        bool SetMeter (int bar, int top, int bottom)
        {
            AnswerMeterDialog (top, bottom);
            Score()->SetCurPosition (0, 0, bar, 0);
            return Perform (CMD_TIME_SIGNATURE)
                   && RunLoopUntil ([bar, top] { return Score()->GetBar (bar)->m_meter.m_topNum == top && gOpenDialogs.isEmpty(); });
        }
    };
}

TEST_F (ShortScoreEditScenariosTest, ThreeFourOnTheLastSixEightMeasureMovesNothingAndAddsNoMeasures)
{
    ASSERT_TRUE (ElevenMeasuresInEFlatSixEight());
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, PagePoint (MEASURES - 1, 0, -2));
    ASSERT_TRUE (RunLoopUntil ([] { return Notes (MEASURES - 1).isNotEmpty(); })) << "the click entered no note";
    ASSERT_EQ (Notes (MEASURES - 1), "0:67") << "G4";
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));

    ASSERT_TRUE (SetKeyThroughTheDialog (MEASURES - 2, SHORT_SCORE_D_MAJOR_CHOICE));
    ASSERT_EQ (KeyMeasures(), "10");
    const juce::String metersBefore = Meters();

    ASSERT_TRUE (SetMeter (MEASURES - 1, 3, 4));
    RunPostedMessages();
    EXPECT_EQ (Score()->GetNumBars(), MEASURES) << Meters();
    EXPECT_EQ (Notes (MEASURES - 1), "0:67") << "the G4 stays in measure 11";
    EXPECT_EQ (KeyMeasures(), "10") << "the key change stays at measure 10";
    EXPECT_EQ (Score()->GetBar (MEASURES - 1)->m_meter.m_barClocks, 1440);
    EXPECT_EQ (Meters(), "6/8 6/8 6/8 6/8 6/8 6/8 6/8 6/8 6/8 6/8 3/4");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-meter-last-measure.png");

    ASSERT_TRUE (PressKey ("Ctrl+z"));
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->GetBar (MEASURES - 1)->m_meter.m_topNum == 6; }));
    EXPECT_EQ (Meters(), metersBefore);
    EXPECT_EQ (Score()->GetNumBars(), MEASURES);
    EXPECT_EQ (Notes (MEASURES - 1), "0:67");
}

// Measure 1 (six eighths) selected alone, copied with Ctrl+C and pasted
// with Ctrl+V at measure 7 of the same score: the six eighths fill measure
// 7 and nothing else moves; no measure is added, the G4 stays in measure 11
// and the key change at measure 10.
TEST_F (ShortScoreEditScenariosTest, AMeasurePastedInsideTheScoreAddsNoMeasures)
{
    ASSERT_TRUE (ElevenMeasuresInEFlatSixEight());
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_TRUE (PressKey ("8"));
    for (const int clock : { 0, 240, 480, 720, 960, 1200 })
        ClickPage (0, PagePoint (0, clock, -2));
    ClickPage (0, PagePoint (MEASURES - 1, 0, -2));
    ASSERT_TRUE (RunLoopUntil ([] { return Notes (MEASURES - 1).isNotEmpty(); })) << "the click entered no note";
    ASSERT_EQ (Notes (0), "0:67 240:67 480:67 720:67 960:67 1200:67");
    ASSERT_TRUE (SetKeyThroughTheDialog (MEASURES - 2, SHORT_SCORE_D_MAJOR_CHOICE));
    ASSERT_EQ (KeyMeasures(), "10");

    // The note just entered stays selected (the interval keys work on it),
    // and Ctrl with a double click adds a measure to the selection: the
    // selection is emptied first, or the copy would reach from measure 1 to
    // that note in measure 11 and the paste would run to measure 17.
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_EQ (Selection().m_numSelected, 1);
    ASSERT_TRUE (Perform (CMD_SELECT_NONE));
    ASSERT_EQ (Selection().m_numSelected, 0);
    ClickPage (0, PagePoint (0, 1380, 6), juce::ModifierKeys::ctrlModifier, 2);
    ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected > 0; })) << "nothing selected";
    ASSERT_TRUE (PressKey ("Ctrl+c"));
    ClickPage (0, PagePoint (6, 0, 6));
    ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected == 0; }));
    ASSERT_TRUE (PressKey ("Ctrl+v"));
    RunPostedMessages();
    EXPECT_EQ (Score()->GetNumBars(), MEASURES) << Meters();
    EXPECT_EQ (Notes (6), Notes (0));
    EXPECT_EQ (Notes (MEASURES - 1), "0:67") << "the G4 stays in measure 11";
    EXPECT_EQ (KeyMeasures(), "10") << "the key change stays at measure 10";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-paste-measure.png");
}
