#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Where the pointer stands over a component and its children, as their own
// mouse events tell, so that what follows the pointer need not ask the
// server for it (a round trip each time).
class CPointerTrack : private juce::MouseListener
{
public:
    explicit CPointerTrack (juce::Component& area);
    ~CPointerTrack() override;

    CPointerTrack (const CPointerTrack&) = delete;
    CPointerTrack& operator= (const CPointerTrack&) = delete;

    // The pointer's place on the screen while it is over the area (or drags
    // from it); none once it has left.
    std::optional<juce::Point<int>> GetScreenPosition() const { return m_position; }

private:
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    juce::Component& m_area;
    std::optional<juce::Point<int>> m_position;
};
