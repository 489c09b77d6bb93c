// The tips of a window's controls under the X server, moved and pressed
// with the server's own pointer: asleep until the pointer moves over the
// window, a button's tip after a rest over it, put away off the button,
// and asleep again once the pointer has rested away from any tip. The framework
// never polls the pointer for them. A program too busy to look at the
// pointer before the rest ends still shows the tip it rests on; a press
// where the pointer rests leaves no tip to come.

#include "support/LoopUntil.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/controls/CTooltips.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    // Whether the framework asks the server for the pointer ten times a
    // second, as it does while any desktop-wide mouse listener exists. Its
    // timer for that is a private part of the desktop, read through a cast.
    bool FrameworkPollsPointer()
    {
        return ((const juce::Timer&) juce::Desktop::getInstance()).isTimerRunning();
    }

    // The framework's tooltip window the tips made in the window, if any.
    juce::TooltipWindow* TooltipWindowIn (juce::Component& window)
    {
        for (auto* child : window.getChildren())
            if (auto* tooltipWindow = dynamic_cast<juce::TooltipWindow*> (child))
                return tooltipWindow;
        return nullptr;
    }

    // A timer's callback run now, in the order a stalled message loop runs
    // timers that all came due during the stall. The timers are private
    // parts of the tooltip window and the tips, reached through a cast.
    void RunTimer (juce::Timer& timer)
    {
        timer.timerCallback();
    }

    // A window with a button that has a tip, and a bare area beside it.
    class CTipWindow : public juce::Component
    {
    public:
        CTipWindow()
        {
            m_button.setTooltip ("What the button does");
            m_button.setBounds (20, 20, 120, 40);
            addAndMakeVisible (m_button);
            setBounds (150, 150, 360, 240);
            addToDesktop (0);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

        juce::TextButton m_button { "Button" };
    };
}

TEST (CTooltips, WakeWithThePointerShowATipAndSleepAfterARest)
{
    CTipWindow window;
    if (window.getPeer() == nullptr)
        GTEST_SKIP() << "no X server";
    CTooltips tips (window, 100);
    EXPECT_FALSE (tips.IsAwake()) << "nothing moved yet";

    // A tip shows only in the program that has the focus.
    ASSERT_TRUE (LoopUntil::Holds ([&window] { return ScenarioClicks::FocusWindowOf (window) && juce::Process::isForegroundProcess(); }));
    XScreen::MovePointer (window.m_button.getScreenBounds().getCentre());
    ASSERT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsShowingTip(); })) << "the button's tip never showed";
    EXPECT_FALSE (FrameworkPollsPointer());

    // Off the button the tip goes; resting on the window's bare area, the
    // tips sleep.
    XScreen::MovePointer (window.getScreenBounds().getBottomRight() - juce::Point<int> (20, 20));
    EXPECT_TRUE (LoopUntil::Holds ([&tips] { return ! tips.IsShowingTip(); })) << "the tip stayed";
    EXPECT_TRUE (LoopUntil::Holds ([&tips] { return ! tips.IsAwake(); })) << "the tips never slept";
    EXPECT_FALSE (FrameworkPollsPointer());

    // A move wakes them again.
    XScreen::MovePointer (window.getScreenBounds().getCentre());
    EXPECT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsAwake(); }));
}

// The program stalls right after the pointer comes to the button: once the
// loop runs again, the tooltip window's first look at the pointer only notes
// its arrival, and the rest, due too, comes next. The tip still shows, and
// the tips sleep once the pointer has rested after it.
TEST (CTooltips, AStallAsThePointerArrivesStillShowsTheTip)
{
    CTipWindow window;
    if (window.getPeer() == nullptr)
        GTEST_SKIP() << "no X server";
    CTooltips tips (window, 100);
    ASSERT_TRUE (LoopUntil::Holds ([&window] { return ScenarioClicks::FocusWindowOf (window) && juce::Process::isForegroundProcess(); }));
    XScreen::MovePointer (window.m_button.getScreenBounds().getCentre());
    ASSERT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsAwake(); }));
    ASSERT_FALSE (tips.IsShowingTip());

    auto* tooltipWindow = TooltipWindowIn (window);
    ASSERT_NE (tooltipWindow, nullptr);
    RunTimer ((juce::Timer&) *tooltipWindow);
    RunTimer ((juce::Timer&) tips);
    ASSERT_TRUE (tips.IsAwake()) << "the rest took the tooltip window before the button's tip showed";
    EXPECT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsShowingTip(); })) << "the button's tip never showed";
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    TestEnvironment::WritePictureBesideProgram (XScreen::Grab (window.getScreenBounds()), "tooltip-after-stall.png");

    // The tip stays while the pointer rests on the button; a press (off the
    // centre, where other tests want a tip) puts it away, and the next rest
    // ends the tips' wake.
    RunTimer ((juce::Timer&) tips);
    EXPECT_TRUE (tips.IsShowingTip());
    XScreen::MovePointer (window.m_button.getScreenBounds().getCentre() + juce::Point<int> (6, 6));
    ASSERT_TRUE (XScreen::ClickButton (1));
    EXPECT_TRUE (LoopUntil::Holds ([&tips] { return ! tips.IsShowingTip(); })) << "the press left the tip";
    RunTimer ((juce::Timer&) tips);
    EXPECT_FALSE (tips.IsAwake()) << "the tip has shown, yet the tips stay awake";
}

// A press on the button before its tip shows: the tooltip window shows no
// tip where a press was made, so the tips sleep after the rest. Moved off
// the press, the pointer has the tip to come again.
TEST (CTooltips, APressBeforeTheTipShowsLeavesNoTipToCome)
{
    CTipWindow window;
    if (window.getPeer() == nullptr)
        GTEST_SKIP() << "no X server";
    bool clicked = false;
    window.m_button.onClick = [&clicked] { clicked = true; };
    // A tip slower than the test, so it shows only if asked for.
    CTooltips tips (window, LoopUntil::LIMIT_MS * 2);
    ASSERT_TRUE (LoopUntil::Holds ([&window] { return ScenarioClicks::FocusWindowOf (window) && juce::Process::isForegroundProcess(); }));
    const auto onButton = window.m_button.getScreenBounds().getCentre() + juce::Point<int> (-6, 6);
    XScreen::MovePointer (onButton);
    ASSERT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsAwake(); }));

    RunTimer ((juce::Timer&) tips);
    EXPECT_TRUE (tips.IsAwake()) << "resting on the button, its tip is to come";

    ASSERT_TRUE (XScreen::ClickButton (1));
    ASSERT_TRUE (LoopUntil::Holds ([&clicked] { return clicked; }));
    RunTimer ((juce::Timer&) tips);
    EXPECT_FALSE (tips.IsAwake()) << "no tip shows where the press was made";

    XScreen::MovePointer (onButton + juce::Point<int> (3, 0));
    ASSERT_TRUE (LoopUntil::Holds ([&tips] { return tips.IsAwake(); }));
    RunTimer ((juce::Timer&) tips);
    EXPECT_TRUE (tips.IsAwake()) << "moved off the press, the button's tip is to come";
}
