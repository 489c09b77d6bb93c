#pragma once

#include "ui/controls/CPane.h"
#include "ui/controls/CSplitter.h"

// The middle area of the main view between the side panels: the score area
// or the data view, with the lower container under a splitter. It paints
// the score area's background, zooms with Ctrl and the wheel and passes
// pinches and pans to the score view while the score area shows.
class CMiddleContainer : public CPane
{
public:
    CMiddleContainer();

    // 1000 (a double click on the splitter) toggles the split.
    void handleCommandMessage (int commandId) override;
    // The main view lays everything out again; the track view keeps its place.
    void resized() override;
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;
    // With Ctrl: 5 % more for a wheel turned up, 5 % less otherwise, when
    // the result lies within 5..800.
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
};

// The steps of the Ctrl+wheel zoom.
constexpr int WHEEL_ZOOM_STEP = 5;
