#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small component dragged within limits: the constrainer hands every
// proposed position to CheckBounds, which subclasses use to keep it inside
// the limits.
class CDragRect : public juce::Component, public juce::ComponentBoundsConstrainer
{
public:
    // Stores the limits, starts the drag and applies its first step.
    void StartDrag (const juce::MouseEvent& event, juce::Rectangle<int> limits);

    // Lets CheckBounds change the proposed bounds.
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    // Empty in the base.
    virtual void CheckBounds (juce::Rectangle<int>& bounds);

    juce::ComponentDragger m_dragger;
    juce::Rectangle<int> m_limits;
};
