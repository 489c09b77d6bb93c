// The drag rectangle hands every proposed position to CheckBounds.

#include "ui/controls/CDragRect.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps its bounds inside the limits.
    class CClampedRect : public CDragRect
    {
    public:
        // A rectangle that fits the limits is only shifted, keeping its size; a larger one would
        // be cut down to them.
        void CheckBounds (juce::Rectangle<int>& bounds) override { bounds = bounds.constrainedWithin (m_limits); }
    };
}

// The first drag step already passes through the subclass's limits.
TEST (CDragRectTest, DragStaysWithinItsLimits)
{
    juce::Component parent;
    parent.setSize (300, 200);
    CClampedRect rect;
    rect.setBounds (50, 50, 20, 10);
    parent.addAndMakeVisible (rect);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent press (source, { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &rect, &rect,
                                  juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    // Fills the limits CheckBounds reads, so it has to come before any drag step. They span x 40
    // to 140 and y 40 to 70.
    rect.StartDrag (press, { 40, 40, 100, 30 });
    EXPECT_EQ (rect.m_limits, juce::Rectangle<int> (40, 40, 100, 30));
    EXPECT_TRUE (juce::Rectangle<int> (40, 40, 100, 30).contains (rect.getBounds()));

    const juce::MouseEvent far (source, { 500.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &rect, &rect,
                                juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, true);
    // The rectangle is passed twice, as the component to move and as the constrainer of its own
    // bounds.
    rect.m_dragger.dragComponent (&rect, far, &rect);
    // The pointer went 495 right, proposing x = 545; the right limit 140 less the width 20 gives
    // 120.
    EXPECT_EQ (rect.getBounds(), juce::Rectangle<int> (120, 50, 20, 10));
}
