// Endings and repeats in the running program: in a score with a repeat and
// two endings brought in through File > Import, a double-click on the first
// ending's bracket opens "Set Ending"; box "3" and Done, clicked with the X
// server's mouse, make the page show "1,3." over the measure, and Edit >
// Undo brings back "1." and the score as it was. A double-click on the end
// repeat opens "Edit Repeat" with its passes; "Winged repeat" and Done give
// the measure a winged end repeat, drawn wider on the page, and Undo takes
// it back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "model/score/CBar.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "ui/itemdialogs/CEndingDlg.h"
#include "ui/itemdialogs/CRepeatDlg.h"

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

        // An item's bounds on the page after its measure's layout.
        static juce::Rectangle<int> BoundsOf (CBarItem& item, int measure)
        {
            Score()->GetBar (measure)->LinkChain();
            gArtist = &gScreenArtist;
            juce::Rectangle<int> box;
            item.GetBounds (box);
            return box;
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


        // The score of the interchange file, its page drawn.
        void ImportRepeatWithEndings()
        {
            const auto source = m_root.getChildFile ("Repeat With Endings.xml");
            ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("repeat-with-endings.xml").copyFileTo (source));
            AnswerFileChooser (source);
            ASSERT_TRUE (Perform (CMD_IMPORT));
            ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
            // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
            ASSERT_NE (PaintedPagePane (0), nullptr);
            ASSERT_EQ (Score()->GetNumBars(), 3);
        }
    };
}

TEST_F (PageItemScenariosTest, DoubleClickedEndingTakesItsNewPasses)
{
    ASSERT_NO_FATAL_FAILURE (ImportRepeatWithEndings());
    CEnding* first = EndingOf (1);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->GetText(), "1.");
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool clicked = false;
    juce::String textShown;
    AnswerDialog<CEndingDlg> ("Set Ending", [&clicked, &textShown] (CEndingDlg& dialog) {
        EXPECT_EQ (dialog.TickedPasses(), 0b1) << "the dialog shows the ending's passes";
        // The text field shows the passes once the click's messages are
        // handled (the field's own typing ends behind the click).
        ScenarioClicks::ClickWithPointer (dialog.m_passes[2], [&dialog, &clicked, &textShown] {
            ScenarioClicks::WhenTrue ([&dialog] { return dialog.m_text.getText() == "1,3."; }, [&dialog, &clicked, &textShown] {
                textShown = dialog.m_text.getText();
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-set-ending.png");
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&clicked] { clicked = true; });
            });
        });
    });
    ClickPage (0, OnBracket (*first, 1), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS))
        << "the double-click did not reach the ending's dialog, or its clicks were lost";
    EXPECT_EQ (textShown, "1,3.");
    first = EndingOf (1);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->GetText(), "1,3.");
    EXPECT_EQ (first->m_numPasses, 0b101);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Set Ending");

    // The page shows the new text at the bracket's start.
    RunPostedMessages();
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-ending-1-3.png");
    const juce::Rectangle<int> box = BoundsOf (*first, 1);
    EXPECT_GT (InkIn (shot, box.withTop (box.getY() - 40).withHeight (44)), 20) << "no bracket or text drawn at " << box.toString();

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_NE (EndingOf (1), nullptr);
    EXPECT_EQ (EndingOf (1)->GetText(), "1.");
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}

TEST_F (PageItemScenariosTest, DoubleClickedRepeatBecomesWinged)
{
    ASSERT_NO_FATAL_FAILURE (ImportRepeatWithEndings());
    CBar& measure = *Score()->GetBar (1);
    ASSERT_EQ (measure.GetRightType(), CEditRepeatTask::END_REPEAT);
    ASSERT_NE (measure.FindRepeat(), nullptr);
    // The end repeat's dots and lines at the staff's right end.
    measure.LinkChain();
    juce::Rectangle<int> staff;
    Score()->GetTrkBar (0, 1)->GetStaffRect (staff, 0);
    ASSERT_FALSE (staff.isEmpty());
    const juce::Rectangle<int> repeatBox (staff.getRight() - 4, staff.getY(), 3, staff.getHeight());
    const juce::Rectangle<int> around = repeatBox.expanded (12, 16);
    const int inkBefore = InkIn (Screenshot(), around);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool clicked = false;
    bool countShown = false;
    AnswerDialog<CRepeatDlg> ("Edit Repeat", [&clicked, &countShown] (CRepeatDlg& dialog) {
        countShown = dialog.m_count.isShowing();
        EXPECT_FALSE (dialog.m_winged.getToggleState());
        ScenarioClicks::ClickWithPointer (dialog.m_winged, [&dialog, &clicked] {
            EXPECT_TRUE (dialog.m_winged.getToggleState()) << "the click on Winged repeat was lost";
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&clicked] { clicked = true; });
        });
    });
    ClickPage (0, repeatBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS))
        << "the double-click did not reach the repeat's dialog, or its clicks were lost";
    EXPECT_TRUE (countShown) << "an end repeat shows its passes";
    EXPECT_EQ (Score()->GetBar (1)->GetRightType(), CEditRepeatTask::WINGED_END_REPEAT);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Repeat");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);

    RunPostedMessages();
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-winged-repeat.png");
    EXPECT_GT (InkIn (shot, around), inkBefore + 10) << "no wings drawn at the repeat";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Score()->GetBar (1)->GetRightType(), CEditRepeatTask::END_REPEAT);
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}
