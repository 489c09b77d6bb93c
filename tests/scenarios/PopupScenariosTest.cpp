// Pop-ups of the assembled program closing as a person closes them: the
// zoom box's menu, a page's context menu and the dynamics pop-over. Once
// one has gone, the screen the X server shows must show the main window
// again where the pop-up stood, without the pointer passing over it.

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CTransport.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CWindowEvents.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace
{
    class PopupScenariosTest : public ProgramFixture
    {
    protected:
        // The program with a Piano score shown, the pointer resting on the
        // empty dark side of the main window, away from every pop-up.
        void SetUp() override
        {
            ProgramFixture::SetUp();
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            const auto rest = gMainWindow->getScreenPosition() + juce::Point<int> (100, 500);
            XScreen::MovePointer (rest);
            ASSERT_TRUE (RunLoopUntil ([rest] {
                if (juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == rest)
                    return true;
                CWindowEvents::SendWakeMessage();
                return false;
            })) << "the program never saw the pointer arrive";
        }

        // The front window of the program that is not the main window and
        // shows, or null.
        static juce::Component* PopupWindow()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* window = desktop.getComponent (i); window != nullptr && window != gMainWindow && window->isShowing())
                    return window;
            return nullptr;
        }

        // What the main window itself paints now over an area of the screen.
        static juce::Image MainWindowPicture (juce::Rectangle<int> screenArea)
        {
            const auto local = screenArea - gMainWindow->getScreenPosition();
            const auto snapshot = gMainWindow->createComponentSnapshot (local, true);
            juce::Image picture (juce::Image::RGB, screenArea.getWidth(), screenArea.getHeight(), true);
            juce::Graphics (picture).drawImageAt (snapshot, 0, 0);
            return picture;
        }

        // The pop-up's place and the screen's pixels there while it shows.
        struct TShown
        {
            juce::Rectangle<int> area;
            juce::Image pixels;
        };

        // Waits for the pop-up's window to show and for the screen to show
        // what it paints, then keeps its place and the screen there, and the
        // whole screen as a picture.
        static TShown WhileShown (const juce::String& picture)
        {
            TShown shown;
            EXPECT_TRUE (RunLoopUntil ([] { return PopupWindow() != nullptr; })) << "no pop-up window for " << picture;
            EXPECT_TRUE (RunLoopUntil ([] {
                auto* window = PopupWindow();
                if (window == nullptr || ! XScreen::ReadyForClick (*window))
                    return false;
                PaintPendingNow();
                const auto own = window->createComponentSnapshot (window->getLocalBounds(), true);
                return XScreen::DifferingShare (XScreen::Grab (window->getScreenBounds()), own.convertedToFormat (juce::Image::RGB)) < 0.05;
            })) << "the screen never showed the pop-up's picture: " << picture;
            if (auto* window = PopupWindow())
            {
                shown.area = window->getScreenBounds().getIntersection (gMainWindow->getScreenBounds());
                shown.pixels = XScreen::Grab (shown.area);
            }
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), picture);
            return shown;
        }

        // Once the pop-up has gone: the screen over the pop-up's place shows
        // what the main window paints there, where it showed something else
        // while the pop-up stood.
        static void ExpectMainWindowShownAgain (const TShown& shown, const juce::String& picture)
        {
            ASSERT_FALSE (shown.area.isEmpty()) << picture;
            EXPECT_TRUE (RunLoopUntil ([] { return PopupWindow() == nullptr; })) << "the pop-up still shows: " << picture;
            juce::Image own;
            double staying = 1.0;
            // A loaded machine shows a repaint late: the screen is read again
            // until it shows the main window, and a picture that stays for a
            // wait's whole limit fails.
            RunLoopUntil (
                [&]
                {
                    own = MainWindowPicture (shown.area);
                    staying = XScreen::DifferingShare (XScreen::Grab (shown.area), own);
                    return staying < 0.01;
                });
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), picture);
            EXPECT_GT (XScreen::DifferingShare (shown.pixels, own), 0.05) << "the pop-up was not on the screen: " << picture;
            EXPECT_LT (staying, 0.01) << "the pop-up's picture stays: " << picture;
        }

        // A place on the first page's upper staff in measure 1, between
        // notes, where the page menu opens.
        static juce::Point<int> EmptyStaffPoint() { return PagePoint (1, 960, 0); }
    };
}

// The zoom box's menu, opened by a press on the box, closed once with
// Escape and once by choosing an entry.
TEST_F (PopupScenariosTest, ZoomBoxMenuLeavesNoPicture)
{
    auto& box = gTransport->m_viewMenu;

    for (const bool choose : { false, true })
    {
        const juce::String name = choose ? "chosen" : "dismissed";
        ASSERT_TRUE (InFront());
        TShown shown;
        AnswerModal ("zoom menu", [&shown, choose, name] (juce::Component&) {
            shown = WhileShown ("popup-zoom-" + name + "-open.png");
            if (choose)
                ScenarioClicks::ClickThroughMenu (juce::StringArray { "Vertical Pages" }, [] (bool chosen) {
                    EXPECT_TRUE (chosen) << "the zoom menu offered no Vertical Pages";
                });
            else
                ScenarioClicks::CloseMenuWithEscape ([] {});
        });
        ScenarioClicks::ClickWithPointer (box, [] {});
        ASSERT_TRUE (RunLoopUntil ([&shown] { return ! shown.area.isEmpty(); })) << "the zoom box opened no menu";
        ExpectMainWindowShownAgain (shown, "popup-zoom-" + name + "-closed.png");
    }
}

// A page's context menu, opened with the right button on the staff and
// closed with Escape.
TEST_F (PopupScenariosTest, PageMenuLeavesNoPicture)
{
    TShown shown;
    AnswerModal ("page menu", [&shown] (juce::Component&) {
        shown = WhileShown ("popup-page-menu-open.png");
        ScenarioClicks::CloseMenuWithEscape ([] {});
    });
    ASSERT_TRUE (InFront());
    RightClickPage (0, EmptyStaffPoint());
    ExpectMainWindowShownAgain (shown, "popup-page-menu-closed.png");
}

// The dynamics pop-over, chosen from the page menu's "Dynamic..." and
// dismissed with Escape.
TEST_F (PopupScenariosTest, DynamicsPopoverLeavesNoPicture)
{
    TShown shown;
    AnswerModal ("page menu", [] (juce::Component&) {
        WhileShown ("popup-dynamic-menu-open.png");
        ScenarioClicks::ClickThroughMenu (juce::StringArray { "Dynamic..." }, [] (bool chosen) {
            EXPECT_TRUE (chosen) << "the page menu offered no Dynamic...";
        });
    });
    AnswerModal ("dynamics pop-over", [&shown] (juce::Component&) {
        shown = WhileShown ("popup-dynamics-open.png");
        if (auto* window = PopupWindow())
            ScenarioKeys::Press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    });
    ASSERT_TRUE (InFront());
    RightClickPage (0, EmptyStaffPoint());
    ExpectMainWindowShownAgain (shown, "popup-dynamics-closed.png");
}


// The page's menu opened by the server's right button, then closed as a
// person closes it: the keyboard's Escape, or a click on the main window
// beside it. Neither may wait for a further event from the server: the
// menu's own timer asks the server where the pointer is many times a
// second, and an answer read after the key or the click brings them into
// the framework's queue, which the connection alone does not announce.
TEST_F (PopupScenariosTest, PageMenuClosesWithTheKeyboardOrAClickBeside)
{
    const auto beside = gMainWindow->getScreenPosition() + juce::Point<int> (20, gMainWindow->getHeight() - 20);
    struct TWay
    {
        const char* name;
        std::function<bool()> close;
    };
    const TWay ways[] = {
        { "the keyboard's Escape", [] { return XScreen::StrikeKeys ({ "Escape" }); } },
        { "a click beside it",
          [beside] {
              XScreen::MovePointer (beside);
              return XScreen::ClickButton (1);
          } },
    };
    for (const TWay& way : ways)
    {
        SCOPED_TRACE (way.name);
        ASSERT_NE (PaintedPagePane (0), nullptr);
        auto closed = std::make_shared<std::optional<bool>>();
        AnswerModal ("page menu", [closed, close = way.close] (juce::Component&) { *closed = close(); });
        ASSERT_NO_FATAL_FAILURE (RightClickPage (0, EmptyStaffPoint()));
        ASSERT_TRUE (RunLoopUntil ([closed] { return closed->has_value(); })) << "the menu never showed";
        ASSERT_TRUE (**closed) << "the server took no key or click";
        EXPECT_TRUE (RunLoopUntil (NoModal)) << "the menu stays open";
        EXPECT_TRUE (RunLoopUntil ([] { return PopupWindow() == nullptr; })) << "the menu's window stays";
    }
}
