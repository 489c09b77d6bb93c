// The keyboard after a menu, as a person meets it: the X server's pointer
// clicks a title of the menu bar (or the page with its right button), the
// menu's window shows, the keyboard's Escape key closes it, and the next
// letters typed on the keyboard, which the server sends to the window that
// has its input focus, enter notes in step input.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CScoreView.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    class MenuFocusScenariosTest : public ProgramFixture
    {
    protected:
        // A new Piano score with step input switched on by its button.
        testing::AssertionResult StepInputInANewScore()
        {
            if (! NewScoreFromTemplate ("Piano"))
                return testing::AssertionFailure() << "no new score";
            if (! RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "no tool panel";
            if (! ClickNow (gSymbolPanel->GetNoteBox()->m_stepInputBtn))
                return testing::AssertionFailure() << "the step input button never had the click";
            if (! RunLoopUntil ([] { return gStepInputOn; }))
                return testing::AssertionFailure() << "step input stays off";
            return testing::AssertionSuccess();
        }

        // The notes of voice 0 of the first track, in every measure (a
        // right click puts the cursor where it clicks).
        static int NotesEntered()
        {
            int notes = 0;
            for (int measure = 0; measure < Score()->GetNumBars(); ++measure)
                for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                    notes += item->m_type == NOTE_OBJ && item->GetVoice() == 0 ? 1 : 0;
            return notes;
        }

        // The top window of the desktop when it is a menu's and the server
        // shows it where the framework placed it; else null.
        static juce::Component* ShownMenuWindow()
        {
            if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
                return nullptr;
            auto& desktop = juce::Desktop::getInstance();
            for (int k = desktop.getNumComponents(); --k >= 0;)
            {
                auto* window = desktop.getComponent (k);
                if (window != gMainWindow && window->isCurrentlyModal (false) && XScreen::ReadyForClick (*window))
                    return window;
            }
            return nullptr;
        }

        // The main window's handle on the server.
        static void* MainWindowHandle()
        {
            auto* peer = gMainWindow != nullptr ? gMainWindow->getPeer() : nullptr;
            return peer != nullptr ? peer->getNativeHandle() : nullptr;
        }

        // A press and release of the server's pointer button at a screen
        // point; the release waits until the framework has taken the press.
        static testing::AssertionResult ClickWithPointer (juce::Point<int> at, int button)
        {
            XScreen::MovePointer (at);
            if (! RunLoopUntil ([at] { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == at; }))
                return testing::AssertionFailure() << "the pointer did not reach " << at.toString();
            if (! XScreen::PressButton (button, true))
                return testing::AssertionFailure() << "no XTEST";
            if (! RunLoopUntil ([] { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }))
                return testing::AssertionFailure() << "the press did not arrive";
            // A menu that runs its own loop inside the press has had the
            // release there already.
            if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
                XScreen::PressButton (button, false);
            if (! RunLoopUntil ([] { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }))
                return testing::AssertionFailure() << "the release did not arrive";
            return testing::AssertionSuccess();
        }

        // Once the shown menu has drawn itself over what the screen showed
        // before (a picture of the main window), a picture is kept, the
        // keyboard's Escape closes it and the screen no longer shows it
        // where it stood; a picture of that is kept too.
        static testing::AssertionResult CloseWithEscape (juce::Component& menu, const juce::Image& before,
                                                         const juce::String& pictureName)
        {
            const auto menuArea = menu.getScreenBounds();
            const auto beneath = before.getClippedImage (menuArea - gMainWindow->getScreenPosition());
            if (! RunLoopUntil ([&] { return XScreen::DifferingShare (XScreen::Grab (menuArea), beneath) > 0.2; }, WAIT_LIMIT_MS))
                return testing::AssertionFailure() << "the menu never drew itself";
            const auto menuPicture = XScreen::Grab (menuArea);
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds().getUnion (menuArea)),
                                                        pictureName + "-open.png");
            if (! XScreen::StrikeKeys ({ "Escape" }))
                return testing::AssertionFailure() << "no Escape key";
            if (! RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, WAIT_LIMIT_MS))
                return testing::AssertionFailure() << "the menu stays open after Escape";
            const bool uncovered = RunLoopUntil ([&] { return XScreen::DifferingShare (XScreen::Grab (menuArea), menuPicture) > 0.2; }, WAIT_LIMIT_MS);
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), pictureName + "-closed.png");
            if (! uncovered)
                return testing::AssertionFailure() << "the closed menu's picture stays on the screen";
            return testing::AssertionSuccess();
        }

        // The keyboard's "c" and Return enter a note at the cursor.
        static testing::AssertionResult TypeANote()
        {
            const int before = NotesEntered();
            if (! XScreen::StrikeKeys ({ "c" }) || ! XScreen::StrikeKeys ({ "Return" }))
                return testing::AssertionFailure() << "no c or Return key";
            if (! RunLoopUntil ([before] { return NotesEntered() == before + 1; }, WAIT_LIMIT_MS))
                return testing::AssertionFailure()
                       << "the typed note went nowhere: the server's focus is on window "
                       << juce::String::toHexString (static_cast<juce::int64> (reinterpret_cast<std::uintptr_t> (XScreen::FocusWindow())))
                       << ", the main window is "
                       << juce::String::toHexString (static_cast<juce::int64> (reinterpret_cast<std::uintptr_t> (MainWindowHandle())))
                       << ", the framework's focus is on "
                       << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                               ? Describe (*juce::Component::getCurrentlyFocusedComponent())
                               : juce::String ("nothing"));
            return testing::AssertionSuccess();
        }
    };
}

// The Edit menu opened by a click on its title, closed with Escape: the
// letters typed next enter notes, with no click in the score between.
TEST_F (MenuFocusScenariosTest, TypedNotesGoToTheScoreAfterAMenuBarMenuIsClosedWithEscape)
{
    ASSERT_TRUE (StepInputInANewScore());
    // The bar's children are its titles, in the order of the names.
    auto* bar = dynamic_cast<juce::MenuBarComponent*> (gMainWindow->getMenuBarComponent());
    ASSERT_TRUE (bar != nullptr && bar->getModel() != nullptr);
    const int edit = bar->getModel()->getMenuBarNames().indexOf ("Edit");
    ASSERT_TRUE (edit >= 0 && edit < bar->getNumChildComponents());
    juce::Component* title = bar->getChildComponent (edit);
    ASSERT_TRUE (RunLoopUntil ([title] { return XScreen::ReadyForClick (*title); }));

    for (const juce::String round : { "first", "second" })
    {
        // The menu is this test's to close, however long a loaded machine
        // takes to show it.
        const auto before = XScreen::Grab (gMainWindow->getScreenBounds());
        std::optional<bool> closed;
        AnswerModal ("the Edit menu, " + round, [&before, &closed, round] (juce::Component&) {
            if (! RunLoopUntil ([] { return ShownMenuWindow() != nullptr; }, WAIT_LIMIT_MS))
            {
                closed = false;
                ADD_FAILURE() << "the menu never showed";
                return;
            }
            const auto result = CloseWithEscape (*ShownMenuWindow(), before, "scenario-menu-bar-escape-" + round);
            EXPECT_TRUE (result);
            closed = result;
        });
        ASSERT_TRUE (ClickWithPointer (title->getScreenBounds().getCentre(), 1)) << round;
        ASSERT_TRUE (RunLoopUntil ([&closed] { return closed.has_value(); }, 2 * WAIT_LIMIT_MS)) << round;
        ASSERT_TRUE (*closed) << round;
        ASSERT_TRUE (TypeANote()) << round;
    }
}

// The page's context menu opened by the pointer's right button, closed
// with Escape: the letters typed next enter notes. The menu runs its own
// modal loop inside the press.
TEST_F (MenuFocusScenariosTest, TypedNotesGoToTheScoreAfterThePageMenuIsClosedWithEscape)
{
    ASSERT_TRUE (StepInputInANewScore());
    auto* pane = PaintedPagePane (0);
    ASSERT_NE (pane, nullptr);
    ASSERT_TRUE (RunLoopUntil ([pane] { return XScreen::ReadyForClick (*pane); }));
    // Low on the page's shown part, below the staves.
    const auto shown = pane->getScreenBounds().getIntersection (gScoreView->getScreenBounds())
                           .getIntersection (juce::Desktop::getInstance().getDisplays().getTotalBounds (true));
    const juce::Point<int> at (shown.getCentreX(), shown.getY() + shown.getHeight() * 3 / 4);

    const auto before = XScreen::Grab (gMainWindow->getScreenBounds());
    bool closed = false;
    AnswerModal ("page menu", [&before, &closed] (juce::Component& menu) {
        ASSERT_TRUE (RunLoopUntil ([&menu] { return XScreen::ReadyForClick (menu); }, WAIT_LIMIT_MS));
        // The person lets the button go before the keyboard.
        XScreen::PressButton (3, false);
        ASSERT_TRUE (RunLoopUntil ([] { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }));
        juce::Component::SafePointer<juce::Component> safe (&menu);
        const auto result = CloseWithEscape (menu, before, "scenario-page-menu-escape");
        EXPECT_TRUE (result);
        closed = result;
        if (safe != nullptr && safe->isCurrentlyModal (false))
            FailAndDismiss (*safe, "no menu after Escape");
    });
    ASSERT_TRUE (ClickWithPointer (at, 3));
    ASSERT_TRUE (RunLoopUntil ([&closed] { return closed; }, WAIT_LIMIT_MS));
    ASSERT_TRUE (TypeANote());
}
