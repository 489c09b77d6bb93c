// The tips of a window's controls under the X server, moved and pressed
// with the server's own pointer: asleep until the pointer moves over the
// window, a button's tip after a rest over it, put away off the button,
// and asleep again once the pointer has rested away from any tip. The framework
// never polls the pointer for them.

#include "support/LoopUntil.h"
#include "support/ScenarioClicks.h"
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
