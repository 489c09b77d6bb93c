#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The file browser's button that goes up one folder: a rounded button face
// with an arrow pointing up.
class CArrowBtn : public juce::Button
{
public:
    CArrowBtn();

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The upward arrow of both go-up buttons.
    static void DrawUpArrow (juce::Graphics& g, float width, float height);
};
