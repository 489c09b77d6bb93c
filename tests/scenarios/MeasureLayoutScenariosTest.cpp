// Measures added in the running program: a saved score is opened, the
// cursor put in its second measure, and Insert Measure(s) asked with its
// key; the dialog's link (answered here as the dialog's controls would
// answer it: two measures after the current one) hands the count to the
// task. The score then holds two more empty measures laid out into its
// systems, the Edit menu offers to undo the step by its name, and the
// score saved and opened again still holds them.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "tasks/edit/CInsertMeasureTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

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
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_TRUE (OpenScore (file));
    const int before = Score()->GetNumBars();
    ASSERT_GE (before, 2);

    // Without its dialog the command is not offered.
    EXPECT_FALSE (IsCommandEnabled (0x2400));
    int asked = 0;
    gLayoutDialogLinks.runAddBarDlg = [&asked] (CInsertMeasureTask& task) {
        ++asked;
        EXPECT_TRUE (task.IsInsert());
        task.SetCount (2);
        task.SetAfter (true);
        return true;
    };
    ASSERT_TRUE (IsCommandEnabled (0x2400));

    Score()->SetCurPosition (0, 0, 1, 0);
    ASSERT_TRUE (PressKey ("Ctrl+i"));
    ASSERT_TRUE (RunLoopUntil ([before] { return Score()->GetNumBars() == before + 2; }));
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (UndoState().undoText, "Undo Insert Measure(s)");
    EXPECT_EQ (MeasuresInSystems (*Score()), before + 2);

    ASSERT_TRUE (Perform (CMD_SAVE));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_TRUE (OpenScore (file));
    ASSERT_EQ (Score()->GetNumBars(), before + 2);
    EXPECT_EQ (MeasuresInSystems (*Score()), before + 2);
    EXPECT_FALSE (HoldsHeads (*Score(), 2));
    EXPECT_FALSE (HoldsHeads (*Score(), 3));
}
