#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The horizontal scroller of the drum staff, framed by a bevel two pixels
// wide.
class CDrumStaffView : public juce::Viewport
{
public:
    // The bevel around the view.
    void paintOverChildren (juce::Graphics& g) override;
};
