#pragma once

#include "ui/controls/CLookAndFeel.h"

// The main window's look and feel, the desktop's default while the window
// lives: its own buttons, popup menu background and tooltips, the rest as
// CLookAndFeel.
class CMainLookAndFeel : public CLookAndFeel
{
public:
    CMainLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The tooltip's size: one line (text width + 10) x 18, several lines
    // (widest line + 10) x 30, in the interface font at 13 points.
    static juce::Point<int> GetTooltipSize (const juce::String& text);
};
