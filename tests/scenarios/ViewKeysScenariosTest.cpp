// The views and keys of the assembled program: the page keys walking the
// pages of a score through the main window, and the keyboard given back to
// the score when a dialog the program ran ends.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CPagePane.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "ui/dialogs/CMeterDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace
{
    class ViewKeysScenariosTest : public ProgramFixture
    {
    protected:
        // Whether the pane of the page is the one at the top left of the
        // score view: its corner as close to the view's corner as the
        // scroll range lets it come.
        static bool PageAtTopLeft (int page)
        {
            auto* pane = PagePane (page);
            if (pane == nullptr)
                return false;
            auto& viewport = gMainView->GetViewport();
            const auto corner = pane->getBounds().getTopLeft();
            const auto* viewed = viewport.getViewedComponent();
            const int maxX = viewed != nullptr ? std::max (0, viewed->getWidth() - viewport.getViewWidth()) : 0;
            const int maxY = viewed != nullptr ? std::max (0, viewed->getHeight() - viewport.getViewHeight()) : 0;
            return ViewPosition() == juce::Point<int> (std::min (corner.x, maxX), std::min (corner.y, maxY));
        }

        // Where the view and the page stand, for a failure's message.
        static std::string Where (int page)
        {
            auto* pane = PagePane (page);
            auto& viewport = gMainView->GetViewport();
            const auto* viewed = viewport.getViewedComponent();
            return "view at " + ViewPosition().toString().toStdString() + ", page "
                   + (pane != nullptr ? pane->getBounds().toString().toStdString() : std::string ("none")) + ", viewed "
                   + (viewed != nullptr ? viewed->getBounds().toString().toStdString() : std::string ("none")) + ", view size "
                   + juce::String (viewport.getViewWidth()).toStdString() + "x" + juce::String (viewport.getViewHeight()).toStdString();
        }

        // The keys reach the score from where the window system sends them:
        // the main window holds the input focus and the main view the
        // keyboard focus within it.
        static ::testing::AssertionResult KeysGoToTheScore()
        {
            auto* peer = gMainWindow != nullptr ? gMainWindow->getPeer() : nullptr;
            if (peer == nullptr || ! peer->isFocused())
                return ::testing::AssertionFailure() << "the main window does not have the input focus";
            if (! gMainView->hasKeyboardFocus (true))
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                return ::testing::AssertionFailure() << "the keyboard focus is on "
                                                     << (focused != nullptr ? focused->getName() + " (" + typeid (*focused).name() + ")" : juce::String ("nothing"));
            }
            return ::testing::AssertionSuccess();
        }

        // Runs the loop until no side panel slides and the view's pages have
        // kept their place for half a second (the tool panel slides in after
        // a new score and moves the pages while it does), at most ten
        // seconds.
        static void WaitForTheLayoutToSettle()
        {
            auto layout = [] {
                const auto* viewed = gMainView->GetViewport().getViewedComponent();
                const auto* first = PagePane (0);
                return std::make_pair (viewed != nullptr ? viewed->getBounds() : juce::Rectangle<int>(),
                                       first != nullptr ? first->getBounds() : juce::Rectangle<int>());
            };
            auto last = layout();
            auto since = juce::Time::getMillisecondCounter();
            RunLoopUntil ([&] {
                const auto now = layout();
                if (now != last)
                {
                    last = now;
                    since = juce::Time::getMillisecondCounter();
                }
                return gSlideCounter == 0 && juce::Time::getMillisecondCounter() - since >= 500;
            }, 10000);
        }
    };
}

// Page Down brings the next page of the score to the top left of the view,
// Page Up the one before, each stopping at the score's end (Page Up on the
// first page, with the view at its start, has nothing to do).
TEST_F (ViewKeysScenariosTest, PageDownAndPageUpWalkThePages)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const int pages = Score()->GetNumPages();
    ASSERT_GE (pages, 2);
    ASSERT_EQ (GetCurrentPage(), 0);
    WaitForTheLayoutToSettle();

    for (int page = 1; page <= pages; ++page)
    {
        const bool taken = PressKey ("PageDown");
        EXPECT_TRUE (taken || page == pages) << "Page Down " << page;
        const int expected = std::min (page, pages - 1);
        // The view scrolls through posted updates; a loaded machine runs them late.
        RunLoopUntil ([expected] { return GetCurrentPage() == expected && PageAtTopLeft (expected); }, WAIT_LIMIT_MS);
        EXPECT_EQ (GetCurrentPage(), expected) << "after " << page << " x Page Down";
        EXPECT_TRUE (PageAtTopLeft (expected)) << "after " << page << " x Page Down; " << Where (expected);
    }

    for (int page = pages - 2; page >= -1; --page)
    {
        const bool taken = PressKey ("PageUp");
        EXPECT_TRUE (taken || page < 0) << "Page Up to " << page;
        const int expected = std::max (page, 0);
        RunLoopUntil ([expected] { return GetCurrentPage() == expected && PageAtTopLeft (expected); }, WAIT_LIMIT_MS);
        EXPECT_EQ (GetCurrentPage(), expected) << "Page Up to " << page;
        EXPECT_TRUE (PageAtTopLeft (expected)) << "Page Up to " << page << "; " << Where (expected);
    }
}

// Set Time Signature... from the menu, its dialog ended with Done: the main
// window has the keyboard again, and Ctrl+Z typed next takes the new meter
// back. The same after the New Score dialog, Set Meter's Cancel and the
// Open file chooser closed.
TEST_F (ViewKeysScenariosTest, KeysReachTheScoreAfterADialogEnds)
{
    ASSERT_TRUE (KeysGoToTheScore()) << "at start-up";
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EXPECT_TRUE (KeysGoToTheScore()) << "after the New Score dialog";
    const auto before = UndoState();

    bool set = false;
    AnswerDialog<CMeterDlg> ("Set Meter", [&set] (CMeterDlg& dialog) {
        ScenarioKeys::TypeIntoField (dialog.m_top, "3", [&dialog, &set] {
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&set] { set = true; });
        });
    });
    ASSERT_TRUE (Perform (0x2421));
    ASSERT_TRUE (RunLoopUntil ([&set] { return set && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    ASSERT_EQ (UndoState().done, before.done + 1) << "Set Meter filed its edit";

    EXPECT_TRUE (KeysGoToTheScore()) << "after Set Meter's Done";
    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (UndoState().done, before.done) << "Ctrl+Z undid the meter";
    const auto undone = UndoState();

    bool cancelled = false;
    AnswerDialog<CMeterDlg> ("Set Meter", [&cancelled] (CMeterDlg& dialog) {
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [&cancelled] { cancelled = true; });
    });
    ASSERT_TRUE (Perform (0x2421));
    ASSERT_TRUE (RunLoopUntil ([&cancelled] { return cancelled && gOpenDialogs.isEmpty(); }));
    RunLoopUntil ([] { return static_cast<bool> (KeysGoToTheScore()); });
    EXPECT_TRUE (KeysGoToTheScore()) << "after Set Meter's Cancel";
    EXPECT_EQ (UndoState(), undone) << "Cancel filed nothing";

    // The chooser's own Cancel button, as a person closes it.
    bool closed = false;
    AnswerModal ("Open", [&closed] (juce::Component& modal) {
        juce::TextButton* cancel = nullptr;
        std::function<void (juce::Component&)> find = [&find, &cancel] (juce::Component& parent) {
            for (auto* child : parent.getChildren())
            {
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Cancel")
                    cancel = button;
                find (*child);
            }
        };
        if (dynamic_cast<juce::FileChooserDialogBox*> (&modal) != nullptr)
            find (modal);
        if (cancel == nullptr)
        {
            FailAndDismiss (modal, "the Open chooser with a Cancel button");
            return;
        }
        ScenarioClicks::ClickWithPointer (*cancel, [&closed] { closed = true; });
    });
    ASSERT_TRUE (Perform (CMD_OPEN));
    ASSERT_TRUE (RunLoopUntil ([&closed] { return closed && juce::Component::getCurrentlyModalComponent() == nullptr; }));
    RunLoopUntil ([] { return static_cast<bool> (KeysGoToTheScore()); });
    EXPECT_TRUE (KeysGoToTheScore()) << "after the Open file chooser was closed";
}
