// The measure-number dialog in the running program: Measures > Measure
// Numbers... opens "Set Measure Numbers" on the first measure; 5 typed as
// the start number, the enclosure ticked and Done renumber the page as one
// undo step, and Edit > Undo gives the old numbers back, byte for byte.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CBarNumDlg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Drives the dialog through the real command and checks the result in three places: the bar
    // number item of the first measure, the undo state and the page's pixels. The saved text, undo
    // state and page picture taken before the command are the baselines for everything after it.
    // The answer to the dialog is prepared first, then the command runs, and the score is read
    // only once the dialog has gone.
    class MeasureNumberDialogScenariosTest : public ProgramFixture
    {
    protected:
        static juce::Image PagePicture()
        {
            // The pane paints itself into an image at scale 1, so windows lying over it on the
            // screen do not affect the count.
            auto* pane = PagePane (0);
            return pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f);
        }

        // Pixels that differ between two pictures of one size.
        static int Differing (const juce::Image& a, const juce::Image& b)
        {
            // Colours must match exactly to count as equal. With unequal sizes only the shared top
            // left area is compared.
            int differing = 0;
            for (int y = 0; y < std::min (a.getHeight(), b.getHeight()); ++y)
                for (int x = 0; x < std::min (a.getWidth(), b.getWidth()); ++x)
                    differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            return differing;
        }
    };
}

TEST_F (MeasureNumberDialogScenariosTest, StartNumberSetThroughTheMenu)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_TRUE (IsCommandEnabled (CMD_MEASURE_NUMBERS));
    const juce::Image pictureBefore = PagePicture();
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool done = false;
    juce::String shownStart;
    // The lambda writes to locals of the test by reference, so the wait below must finish before
    // they go out of scope.
    AnswerDialog<CBarNumDlg> ("Set Measure Numbers", [&] (CBarNumDlg& dialog) {
        RunLoopUntil ([&] { return dialog.m_frame.isShowing(); });
        shownStart = dialog.m_start.getText();
        TypeInto (dialog.m_start, "5");
        ClickNow (dialog.m_enclosure);
        EXPECT_TRUE (RunLoopUntil ([&] { return InkedOnScreen (dialog.m_frame) > 0; })) << "the dialog never showed on the screen";
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "MeasureNumbersDialog.png");
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
    });
    ASSERT_TRUE (Perform (CMD_MEASURE_NUMBERS));
    // Both conditions matter: the click on Done has been delivered, and no dialog is still open.
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_EQ (shownStart, "1");

    CBar& first = *Score()->GetBar (0);
    first.LinkItems();
    const auto* item = static_cast<const CBarNumber*> (first.GetBarNumberItem (true));
    ASSERT_NE (item, nullptr);
    // The item keeps a distance, not the typed number: 5 typed where 1 stood gives 5 - 1 = 4.
    EXPECT_EQ (item->m_numberOffset, 4);
    EXPECT_TRUE (item->ShowsEnclosure());
    EXPECT_EQ (item->GetText (0, first.m_actualNumber), "5");
    // The new number and the enclosure together add a single step.
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Set Measure Number");
    const juce::Image pictureAfter = PagePicture();
    EXPECT_GT (Differing (pictureBefore, pictureAfter), 20) << "the page does not show the new numbers";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    // Fewer than 20 stray pixels are tolerated here, while the change above had to exceed 20.
    EXPECT_LT (Differing (pictureBefore, PagePicture()), 20) << "the old numbers are not drawn again";
}
