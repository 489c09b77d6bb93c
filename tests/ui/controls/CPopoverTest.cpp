// The pop-over base in its call-out box under the X server: where the box
// points, the keys and the outside click that end it, the dismissal hook,
// the drag of the bubble and the in-place run.

#include "app/ProgramGlobals.h"
#include "support/MouseEvents.h"
#include "ui/controls/CCallOutBox.h"
#include "ui/controls/CPopover.h"
#include "ui/dialogs/CColorPicker.h"

#include <gtest/gtest.h>

namespace
{
    class CPopoverTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // Counts its dismissals and its paints.
    class CCountingPopover : public CPopover
    {
    public:
        CCountingPopover() { setSize (200, 120); }
        void Dismissed() override { ++m_dismissed; }
        void PaintContents (juce::Graphics& g) override
        {
            ++m_painted;
            g.fillAll (juce::Colours::orange);
        }

        int m_dismissed = 0;
        int m_painted = 0;
    };

    // Runs the action inside the box's modal loop, then ends the run with 7
    // when the action left it open a second later.
    class CBoxScript : public juce::Timer
    {
    public:
        CBoxScript (CPopover& popover, std::function<void (CCallOutBox&)> action)
            : m_popover (popover), m_action (std::move (action))
        {
            startTimer (30);
        }

        void timerCallback() override
        {
            if (m_popover.m_pBox == nullptr)
                return;
            if (m_actedAt == 0)
            {
                m_actedAt = juce::Time::getMillisecondCounter();
                m_action (*m_popover.m_pBox);
            }
            else if (juce::Time::getMillisecondCounter() - m_actedAt > 1000)
            {
                stopTimer();
                m_popover.Dismiss (7);
            }
        }

    private:
        CPopover& m_popover;
        std::function<void (CCallOutBox&)> m_action;
        juce::uint32 m_actedAt = 0;
    };
}

// Return gives 1, Escape -1, a code passed by the pane that code; an outside
// click closes the box (-1) from its timer only while the flag is set; the
// dismissal hook runs once for each -1 and never otherwise.
TEST_F (CPopoverTest, KeysClicksAndTheDismissalHook)
{
    struct TCase
    {
        const char* what;
        bool closeOnOutsideClick;
        std::function<void (CCallOutBox&)> action;
        int result;
        int dismissed;
    };

    const auto key = [] (int code) {
        return [code] (CCallOutBox& box) { box.keyPressed (juce::KeyPress (code)); };
    };
    const auto outsideClick = [] (CCallOutBox& box) { box.inputAttemptWhenModal(); };
    const TCase cases[] = {
        { "Return", true, key (juce::KeyPress::returnKey), 1, 0 },
        { "Escape", true, key (juce::KeyPress::escapeKey), -1, 1 },
        { "pane's code", true, [] (CCallOutBox& box) { box.exitModalState (42); }, 42, 0 },
        { "outside click", true, outsideClick, -1, 1 },
        { "outside click kept open", false, outsideClick, 7, 0 },
    };

    for (const auto& c : cases)
    {
        CCountingPopover popover;
        popover.m_bCloseOnOutsideClick = c.closeOnOutsideClick;
        bool flagCopied = false;
        CBoxScript script (popover, [&] (CCallOutBox& box) {
            flagCopied = box.m_closeOnOutsideClick == c.closeOnOutsideClick && ! box.m_closeRequested;
            c.action (box);
        });
        EXPECT_EQ (popover.ShowAtRect ("Pick", { 300, 200 }), c.result) << c.what;
        EXPECT_EQ (popover.m_dismissed, c.dismissed) << c.what;
        EXPECT_TRUE (flagCopied) << c.what;
        EXPECT_FALSE (popover.IsShowing()) << c.what;
        EXPECT_EQ (popover.getParentComponent(), nullptr) << c.what;
    }
}

// Return in a colour picker takes the colour it shows, as "Done" does,
// not the first colour of the palette.
TEST_F (CPopoverTest, ReturnInAColourPickerTakesItsSelection)
{
    CColorPicker picker (5, false);
    CBoxScript script (picker, [] (CCallOutBox& box) { box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });
    EXPECT_EQ (picker.ShowAtRect ("Pick", { 300, 200 }), 6);
}

// A point stands for the 10 x 10 rectangle below and right of it; a
// component for its screen bounds; the box carries the title as its name.
TEST_F (CPopoverTest, WhereTheBoxPoints)
{
    juce::Component window;
    window.setBounds (120, 140, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    juce::Component target;
    target.setBounds (30, 40, 50, 20);
    window.addAndMakeVisible (target);

    CCountingPopover popover;
    juce::Rectangle<int> pointed;
    juce::String name;
    const auto look = [&] (CCallOutBox& box) {
        pointed = box.m_target;
        name = box.getName();
        popover.Dismiss (0);
    };
    {
        CBoxScript script (popover, look);
        EXPECT_EQ (popover.ShowAtRect ("At a point", { 300, 200 }), 0);
    }
    EXPECT_EQ (pointed, juce::Rectangle<int> (300, 200, 10, 10));
    EXPECT_EQ (name, "At a point");

    {
        CBoxScript script (popover, look);
        EXPECT_EQ (popover.ShowNearComponent (&target, "Near"), 0);
    }
    EXPECT_EQ (pointed, target.getScreenBounds());
    EXPECT_EQ (name, "Near");
    EXPECT_GT (popover.m_painted, 0);
}

// In place the bubble sits over the pane's own bounds; a drag by the
// background moves the bubble with the mouse, 20 above the pressed place.
TEST_F (CPopoverTest, InPlaceAndDraggedByTheBackground)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: test\n\"Set Color\" = \"Farbe\"\n", false));
    CCountingPopover popover;
    popover.setBounds (400, 300, 200, 120);
    juce::Rectangle<int> placed, dragged, draggedFurther;
    juce::String name;
    juce::Point<int> pressed;
    {
        CBoxScript script (popover, [&] (CCallOutBox& box) {
            name = box.getName();
            placed = box.getBounds();
            popover.mouseDown (MouseEvents::At (popover, { 50, 50 }));
            pressed = popover.m_pressScreenPos;
            popover.mouseDrag (MouseEvents::At (popover, { 90, 80 }, {}, 1, juce::Point<int> (50, 50)));
            dragged = box.getBounds();
            popover.mouseDrag (MouseEvents::At (popover, { 140, 100 }, {}, 1, juce::Point<int> (50, 50)));
            draggedFurther = box.getBounds();
            box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        });
        EXPECT_EQ (popover.ShowInPlace ("Set Color"), 1);
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);

    EXPECT_EQ (name, "Farbe");
    EXPECT_EQ (placed.getPosition(), juce::Point<int> (400, 300));
    EXPECT_EQ (dragged.getPosition(), pressed + juce::Point<int> (40, 30 - 20));
    EXPECT_EQ (draggedFurther.getPosition() - dragged.getPosition(), juce::Point<int> (50, 20));
    EXPECT_EQ (dragged.getWidth(), placed.getWidth());
}
