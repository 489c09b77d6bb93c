// The mixer strip's small widgets: the dragged strip's outline kept on its
// row between its limits, and the rename call-out box's keys, outside-click
// close and title bar (its picture "CallOutBox.png" and the outline's
// "BusOutline.png" are written beside the test program).

#include "app/ProgramGlobals.h"
#include "support/LoopUntil.h"
#include "tasks/edit/CDragBusTask.h"
#include "ui/controls/CBusOutline.h"
#include "ui/controls/CCallOutBox.h"

#include <gtest/gtest.h>

namespace
{
    class MixerStripWidgetsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A component's picture written beside the test program.
    void WriteWidgetPicture (juce::Component& component, const char* name)
    {
        const auto picture = component.createComponentSnapshot (component.getLocalBounds());
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    // A dark mixer row for the outline to move on.
    struct CMixerRow : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff383838)); }
    };
}

// Bounds asked of the outline's constrainer: y stays, x stops one strip
// width before the right limit (the mixer's width, else the outline's own)
// and at the left limit.
TEST_F (MixerStripWidgetsTest, OutlineStaysOnItsRowBetweenTheLimits)
{
    CMixerRow mixer;
    mixer.setBounds (0, 0, 900, 240);
    CBusOutline outline;
    mixer.addAndMakeVisible (outline);
    outline.setBounds (100, 10, 70, 200);
    outline.m_constrain.m_leftLimit = 20;
    outline.m_constrain.m_rightLimit = 500;

    struct TCase
    {
        int dx, dy, stripWidth, expectedX;
    };
    const TCase cases[] = {
        { 40, 0, 0, 140 },      // inside the limits: followed
        { 600, 35, 0, 430 },    // beyond the right limit: one outline width before it
        { 600, -8, 60, 440 },   // the mixer's strip width counts
        { -500, 50, 0, 20 },    // beyond the left limit
    };
    for (const auto& c : cases)
    {
        if (c.stripWidth > 0)
            gBusStripLinks.stripWidth = [w = c.stripWidth] { return w; };
        else
            gBusStripLinks.stripWidth = nullptr;
        outline.setBounds (100, 10, 70, 200);
        outline.m_constrain.setBoundsForComponent (&outline, outline.getBounds().translated (c.dx, c.dy),
                                                   false, false, false, false);
        EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (c.expectedX, 10, 70, 200)) << c.dx << " " << c.dy;
    }
    WriteWidgetPicture (mixer, "BusOutline.png");
}

// Return with Shift, Control or Alt is swallowed without ending the box;
// a plain Return ends it with 1 and a plain Escape with -1.
TEST_F (MixerStripWidgetsTest, CallOutBoxKeys)
{
    juce::Component host;
    host.setBounds (0, 0, 500, 300);
    host.addToDesktop (0);
    host.setVisible (true);

    struct TCase
    {
        juce::KeyPress key;
        int result;     // 0: still open
    };
    const TCase cases[] = {
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), 0 },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), 0 },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), 0 },
        { juce::KeyPress ('a'), 0 },
        { juce::KeyPress (juce::KeyPress::returnKey), 1 },
        { juce::KeyPress (juce::KeyPress::escapeKey), -1 },
    };
    for (const auto& c : cases)
    {
        juce::Label field;
        field.setSize (160, 24);
        CCallOutBox box (field, { 200, 150, 20, 20 }, &host);
        int result = 0;
        box.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }));
        EXPECT_TRUE (box.keyPressed (c.key));
        ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "the modal state's end is delivered";
        EXPECT_EQ (box.isCurrentlyModal(), c.result == 0) << c.key.getTextDescription();
        EXPECT_EQ (result, c.result) << c.key.getTextDescription();
        if (box.isCurrentlyModal())
            box.exitModalState (0);
    }
}

// A click outside closes the box (-1) from its timer only when that is
// asked for; a refused event brings the box to the front.
TEST_F (MixerStripWidgetsTest, CallOutBoxOutsideClick)
{
    juce::Component host;
    host.setBounds (0, 0, 500, 300);
    host.addToDesktop (0);
    host.setVisible (true);

    for (const bool closeOnOutsideClick : { false, true })
    {
        juce::Label field;
        field.setSize (160, 24);
        CCallOutBox box (field, { 200, 150, 20, 20 }, &host);
        box.setName ("Rename");
        box.m_closeOnOutsideClick = closeOnOutsideClick;
        int result = 0;
        box.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }));
        EXPECT_FALSE (box.canModalEventBeSentToComponent (&host));
        box.inputAttemptWhenModal();
        EXPECT_EQ (box.m_closeRequested, closeOnOutsideClick);
        // The close timer acts on a close request alone: without one the box
        // stays whenever the timer runs.
        if (closeOnOutsideClick)
            LoopUntil::Holds ([&result] { return result != 0; });
        EXPECT_EQ (box.isCurrentlyModal(), ! closeOnOutsideClick);
        EXPECT_EQ (result, closeOnOutsideClick ? -1 : 0);
        if (closeOnOutsideClick)
            WriteWidgetPicture (box, "CallOutBox.png");
        else
            box.exitModalState (0);
    }
}
