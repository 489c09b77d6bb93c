// The key and meter pop-overs of the running program on a small screen:
// with the main window at 1280 x 720 and the cursor in the second system,
// Score > Set Key Signature and Set Time Signature open their call-outs
// inside the window, "Done" and "Cancel" on the screen, pointing at the
// measure when there is room. The picture of the key pop-over is kept.

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CMeterDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Rectangle<int> SMALL_WINDOW { 0, 0, 1280, 720 };

    class PopoverPlacementScenariosTest : public ProgramFixture
    {
    protected:
        // The frame, its Done and Cancel buttons lie inside the main
        // window's screen area.
        static testing::AssertionResult InsideTheWindow (CDialog& dialog)
        {
            const auto window = gMainWindow->getScreenBounds();
            for (juce::Component* part : { static_cast<juce::Component*> (&dialog.m_frame), static_cast<juce::Component*> (&dialog.m_done),
                                           static_cast<juce::Component*> (&dialog.m_cancel) })
                if (! window.contains (part->getScreenBounds()))
                    return testing::AssertionFailure() << part->getName() << " " << part->getScreenBounds().toString()
                                                       << " is not inside the window " << window.toString();
            return testing::AssertionSuccess();
        }
    };
}

TEST_F (PopoverPlacementScenariosTest, KeyAndMeterPopoversStayInsideASmallWindow)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    gMainWindow->setBounds (SMALL_WINDOW);
    ASSERT_TRUE (RunLoopUntil ([] { return gMainWindow->getScreenBounds() == SMALL_WINDOW; }));
    ASSERT_GE (Score()->GetNumBars(), 10);
    Score()->SetCurPosition (0, 0, 9, 0);
    RunPostedMessages();
    const TUndoState undoBefore = UndoState();

    bool keyChecked = false;
    AnswerDialog<CKeySigDlg> ("Set Key Signature", [&keyChecked] (CKeySigDlg& dialog) {
        RunLoopUntil ([&dialog] { return InkedOnScreen (dialog.m_frame) > 200; });
        EXPECT_TRUE (InsideTheWindow (dialog)) << "the key pop-over";
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab (SMALL_WINDOW), "key-popover-1280x720.png");
        keyChecked = true;
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    ASSERT_TRUE (Perform (CMD_KEY_SIGNATURE));
    ASSERT_TRUE (RunLoopUntil ([&keyChecked] { return keyChecked && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (UndoState(), undoBefore) << "the key pop-over's Cancel changed the score";

    bool meterChecked = false;
    AnswerDialog<CMeterDlg> ("Set Meter", [&meterChecked] (CMeterDlg& dialog) {
        RunLoopUntil ([&dialog] { return InkedOnScreen (dialog.m_frame) > 200; });
        EXPECT_TRUE (InsideTheWindow (dialog)) << "the meter pop-over";
        TestEnvironment::WritePictureBesideProgram (XScreen::Grab (SMALL_WINDOW), "meter-popover-1280x720.png");
        meterChecked = true;
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    ASSERT_TRUE (Perform (CMD_TIME_SIGNATURE));
    ASSERT_TRUE (RunLoopUntil ([&meterChecked] { return meterChecked && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (UndoState(), undoBefore) << "the meter pop-over's Cancel changed the score";
}
