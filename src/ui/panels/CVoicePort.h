#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scrolling view of the voice table: one-pixel lines along its left and
// right edges in the theme's line colour.
class CVoicePort : public juce::Viewport
{
public:
    // The edge lines over the view.
    void paintOverChildren (juce::Graphics& g) override;
};
