// Measures added and deleted in the running program: a saved score is
// opened, the cursor put in its second measure, and Insert Measure(s)
// asked with its key; its dialog is set as a person sets it (two measures,
// after the current one). The score then holds two more empty measures
// laid out into its systems, the Edit menu offers to undo the step by its
// name, Undo and Redo take them away and back, and the score saved and
// opened again still holds them. Delete Measure(s) from the menu deletes
// the range typed into its dialog.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "tasks/edit/CInsertMeasureTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CAddBarDlg.h"

#include <gtest/gtest.h>

namespace
{
    class MeasureLayoutScenariosTest : public ProgramFixture
    {
    protected:
        // Whether a track-bar of the first track holds a note or rest.
        static bool HoldsHeads (CScore& score, int bar)
        {
            CBarItem* cursor = nullptr;
            return score.GetTrkBar (0, bar)->GetNextAnyHead (cursor);
        }

        // The measures the systems show, in order.
        static int MeasuresInSystems (CScore& score)
        {
            int total = 0;
            for (int l = 0; l < score.GetNumLines(); ++l)
            {
                if (score.GetLine (l)->m_firstBar != total)
                    return -1;
                total += score.GetLine (l)->m_numBars;
            }
            return total;
        }
    };
}

TEST_F (MeasureLayoutScenariosTest, InsertedMeasuresAreSavedWithTheScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::File file = m_root.getChildFile ("Measures.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    const int before = Score()->GetNumBars();
    ASSERT_GE (before, 2);

    // The command is offered: its dialog answers it. The dialog opens on
    // one measure before the current one; two are typed, "After current
    // measure" and Done clicked with the pointer.
    ASSERT_TRUE (IsCommandEnabled (0x2400));
    AnswerDialog<CAddBarDlg> ("insert measures", [] (CAddBarDlg& dialog) {
        EXPECT_TRUE (dialog.IsInsert());
        EXPECT_EQ (dialog.m_count.getText(), "1");
        EXPECT_TRUE (dialog.m_before.getToggleState());
        ScenarioClicks::InTurn ({ ScenarioKeys::Typed (dialog.m_count, "2"), ScenarioClicks::Clicked (dialog.m_after),
                                  ScenarioClicks::Clicked (dialog.m_done) },
                                [] {});
    });

    Score()->SetCurPosition (0, 0, 1, 0);
    ASSERT_TRUE (PressKey ("Ctrl+i"));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before + 2; }));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));
    EXPECT_FALSE (HoldsHeads (*Score(), 2));
    EXPECT_FALSE (HoldsHeads (*Score(), 3));
    EXPECT_EQ (UndoState().undoText, "Undo Insert Measure(s)");
    EXPECT_EQ (MeasuresInSystems (*Score()), before + 2);

    // Undo takes both away, Redo brings them back.
    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before; }));
    EXPECT_EQ (MeasuresInSystems (*Score()), before);
    ASSERT_TRUE (Perform (CMD_REDO));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before + 2; }));

    ASSERT_TRUE (Perform (CMD_SAVE));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_TRUE (OpenScore (file));
    ASSERT_EQ (Score()->GetNumBars(), before + 2);
    EXPECT_EQ (MeasuresInSystems (*Score()), before + 2);
    EXPECT_FALSE (HoldsHeads (*Score(), 2));
    EXPECT_FALSE (HoldsHeads (*Score(), 3));
}

TEST_F (MeasureLayoutScenariosTest, DeleteMeasuresTakesTheTypedRange)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const int before = Score()->GetNumBars();
    ASSERT_GE (before, 4);
    Score()->SetCurPosition (0, 0, 1, 0);
    ASSERT_TRUE (IsCommandEnabled (0x2403));
    AnswerDialog<CAddBarDlg> ("delete measures", [before] (CAddBarDlg& dialog) {
        EXPECT_FALSE (dialog.IsInsert());
        EXPECT_EQ (dialog.m_first.getText(), "2");
        EXPECT_EQ (dialog.m_last.getText(), "2");
        EXPECT_EQ (dialog.m_last.m_max, before);
        ScenarioClicks::InTurn ({ ScenarioKeys::Typed (dialog.m_last, "3"), ScenarioClicks::Clicked (dialog.m_done) }, [] {});
    });
    ASSERT_TRUE (Perform (0x2403));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before - 2; }));
    EXPECT_EQ (UndoState().undoText, "Undo Delete Measure(s)");
    EXPECT_EQ (MeasuresInSystems (*Score()), before - 2);
    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before; }));
    EXPECT_EQ (MeasuresInSystems (*Score()), before);
}
