#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pane above the film that shows the film's time as a time code
// (hh:mm:ss:ff at the main score's frame rate) on a rounded panel.
class CVideoTimePane : public juce::Component
{
public:
    // Height the view gives the pane, in pixels.
    static constexpr int HEIGHT = 70;

    // The time shown, in seconds.
    void SetTime (double seconds);
    double GetTime() const { return m_time; }
    // The time code of the time shown.
    juce::String GetText() const;

    // The panel inset by 10 pixels and the time code centred on one line.
    void paint (juce::Graphics& g) override;

private:
    double m_time = 0.0;
};

// The time code of a film time in seconds at the main score's frame rate
// (24 frames a second without a score).
juce::String FilmTimeCode (double seconds);
