#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Hears the mouse over a window's content (its own components, not the
// desktop's) and calls the wake at each move, press, release, drag and turn
// of the wheel there: the views that only look at what changed while
// something happens sleep otherwise.
class CViewWake : private juce::MouseListener
{
public:
    CViewWake (juce::Component& content, std::function<void()> wake);
    ~CViewWake() override;

    CViewWake (const CViewWake&) = delete;
    CViewWake& operator= (const CViewWake&) = delete;

private:
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    juce::Component& m_content;
    std::function<void()> m_wake;
};
