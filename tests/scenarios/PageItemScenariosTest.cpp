// Endings in the running program: in a score with a repeat and two endings
// brought in through File > Import, a double-click on the first ending's
// bracket opens "Set Ending" (answered here as its check boxes "1" and "3"
// would be); the page shows "1,3." over the measure, and Edit > Undo brings
// back "1." and the score as it was.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CEnding.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    class PageItemScenariosTest : public ProgramFixture
    {
    protected:
        PageItemScenariosTest() { m_withoutSoundCard = true; }

        // The ending standing over a measure, or null.
        static CEnding* EndingOf (int measure)
        {
            return static_cast<CEnding*> (Score()->GetBar (measure)->FindEnding());
        }

        // The first ending's bracket line, page units: a point on it.
        static juce::Point<int> OnBracket (CEnding& ending, int measure)
        {
            Score()->GetBar (measure)->LinkChain();
            gArtist = &gScreenArtist;
            juce::Point<int> start, end;
            ending.GetLinePoints (start, end);
            return { (start.x + end.x) / 2, start.y };
        }

        // Dark pixels of the screenshot inside a page area.
        static int InkIn (const juce::Image& shot, juce::Rectangle<int> pageArea)
        {
            const juce::Rectangle<int> onScreen = PagePane (0)->localAreaToGlobal (pageArea);
            int inked = 0;
            for (int y = onScreen.getY(); y < onScreen.getBottom(); ++y)
                for (int x = onScreen.getX(); x < onScreen.getRight(); ++x)
                    inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
            return inked;
        }
    };
}

TEST_F (PageItemScenariosTest, DoubleClickedEndingTakesItsNewPasses)
{
    const auto source = m_root.getChildFile ("Repeat With Endings.xml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("repeat-with-endings.xml").copyFileTo (source));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_EQ (Score()->GetNumBars(), 3);
    CEnding* first = EndingOf (1);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->GetText(), "1.");
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    int opened = 0;
    gPageItemDialogLinks.runEndingDlg = [&opened] (CEndingTask& task) {
        ++opened;
        EXPECT_EQ (task.m_ending.m_numPasses, 0b1) << "the dialog shows the ending's passes";
        task.m_ending.m_numPasses = 0b101;
        task.m_ending.SetText (CEndingTask::PassText (task.m_ending.m_numPasses));
        return true;
    };
    ClickPage (0, OnBracket (*first, 1), {}, 2);
    RunLoop (50);
    ASSERT_EQ (opened, 1) << "the double-click did not reach the ending's edit";
    first = EndingOf (1);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->GetText(), "1,3.");
    EXPECT_EQ (first->m_numPasses, 0b101);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Set Ending");

    // The page shows the new text at the bracket's start.
    RunLoop (50);
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-ending-1-3.png");
    Score()->GetBar (1)->LinkChain();
    gArtist = &gScreenArtist;
    juce::Rectangle<int> box;
    first->GetBounds (box);
    EXPECT_GT (InkIn (shot, box.withTop (box.getY() - 40).withHeight (44)), 20) << "no bracket or text drawn at " << box.toString();

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_NE (EndingOf (1), nullptr);
    EXPECT_EQ (EndingOf (1)->GetText(), "1.");
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}
