// The expression dialog in the running program: in a score brought in
// through File > Import, a double-click on the "pizz." expression opens
// "Edit Expression" pointing at it; a new text and "Opaque" set in it and
// Done clicked with the X server's mouse change the expression and its
// drawing in one undo step that Edit > Undo takes back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CEditExprDlg.h"

#include <gtest/gtest.h>

namespace
{
    class ExpressionDialogScenariosTest : public ProgramFixture
    {
    protected:
        // One part of one 4/4 measure of quarters, "pizz." over the first.
        static juce::String Document()
        {
            return QuarterPieces::Document (
                "Violin", { { "<direction placement=\"above\"><direction-type><words>pizz.</words></direction-type></direction>",
                              { "C", "E", "G", "E" } } });
        }

        static CExpression* Expression()
        {
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == EXPRESSION_OBJ)
                    return static_cast<CExpression*> (item);
            return nullptr;
        }

        // The page pane's picture within an area of it.
        static juce::Image PictureOf (juce::Rectangle<int> area)
        {
            return PagePane (0)->createComponentSnapshot (area, true, 1.0f);
        }

        // The pixels that differ between two pictures of one area.
        static int Differences (const juce::Image& a, const juce::Image& b)
        {
            if (a.getBounds() != b.getBounds())
                return a.getWidth() * a.getHeight();
            int count = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            return count;
        }
    };
}

TEST_F (ExpressionDialogScenariosTest, DoubleClickEditsTheExpression)
{
    const auto source = m_root.getChildFile ("Expression.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns.
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_NE (Expression(), nullptr);
    ASSERT_EQ (Expression()->GetText(), "pizz.");

    juce::Rectangle<int> box;
    Score()->GetTrkBar (0, 0)->LinkChain();   // measured in its own measure
    Expression()->GetBounds (box);
    ASSERT_FALSE (box.isEmpty());
    const juce::Rectangle<int> around = box.expanded (40, 6);
    // Taken while the dialog is open: the double click has moved the
    // insertion cursor by then.
    juce::Image pictureBefore;
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    const juce::Rectangle<int> onScreen = PagePane (0)->localAreaToGlobal (box);

    bool done = false;
    juce::String shownText;
    juce::Rectangle<int> target;
    AnswerDialog<CEditExprDlg> ("Edit Expression", [&] (CEditExprDlg& dialog) {
        pictureBefore = PictureOf (around);
        shownText = dialog.m_text.getText();
        target = dialog.m_frame.m_target;
        EXPECT_TRUE (TypeNow (dialog.m_text, "arco"));
        EXPECT_TRUE (TickNow (dialog.m_boxes[CEditExprDlg::OPAQUE]));
        // The dialog on the screen, its picture, then Done.
        ScenarioClicks::WhenTrue ([&dialog] { return InkedOnScreen (dialog.m_frame) > 200; }, [&dialog, &done] {
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditExpressionOnPage.png");
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
        });
    });
    ClickPage (0, box.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (shownText, "pizz.");
    EXPECT_TRUE (target.intersects (onScreen)) << "the call-out points at " << target.toString();
    ASSERT_NE (Expression(), nullptr);
    EXPECT_EQ (Expression()->GetText(), "arco");
    EXPECT_EQ (Expression()->m_opaque, 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Expression");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    const juce::Image pictureEdited = PictureOf (around);
    EXPECT_GT (Differences (pictureEdited, pictureBefore), 20) << "the page still shows the old text";

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_NE (Expression(), nullptr);
    EXPECT_EQ (Expression()->GetText(), "pizz.");
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_GT (Differences (PictureOf (around), pictureEdited), 20) << "the page does not show the old text again";
}
