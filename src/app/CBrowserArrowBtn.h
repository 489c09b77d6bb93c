#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's file-browser go-up button: in a browser showing a
// folder its face is the theme's selection and panel colours (brighter under
// the mouse); otherwise the button colours.
class CBrowserArrowBtn : public juce::Button
{
public:
    CBrowserArrowBtn();

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
