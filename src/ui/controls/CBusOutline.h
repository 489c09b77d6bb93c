#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a dragged mixer strip's outline on its row and between two limits
// set by the strip that starts the drag; the framework's size limits are
// opened up so that only the position is constrained.
class CConstrain : public juce::ComponentBoundsConstrainer
{
public:
    CConstrain();

    // y stays the previous y; x is kept at most one strip width before the
    // right limit, then at least at the left limit.
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    // The strip width: the mixer's current one, else the bounds' own width.
    static int StripWidth (const juce::Rectangle<int>& bounds);

    int m_leftLimit = 0;   // pixels, in the parent
    int m_rightLimit = 0;
};

// A mixer strip drawn as an outline that follows the mouse while the strip
// is dragged along the mixer's row.
class CBusOutline : public juce::Component
{
public:
    CBusOutline();

    // A translucent fill with a light frame.
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    // Moves the outline under the constrainer.
    void mouseDrag (const juce::MouseEvent& event) override;

    CConstrain m_constrain;

private:
    juce::ComponentDragger m_dragger;
};
