#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The tooltips of a window's content. The framework's tooltip window looks
// at the pointer eight times a second for as long as it exists, and listens
// to the mouse desktop-wide, which makes the framework ask the server for
// the pointer ten times a second besides. So it exists only from the
// pointer's move, press or turn of the wheel over the content until the
// pointer has rested a while with no tip to come: none showing, and none
// the tooltip window would still show where the pointer rests. It hears the
// presses and turns that put a tip away from the content alone, as no tip
// shows outside it.
class CTooltips : private juce::MouseListener, private juce::ComponentListener, private juce::Timer
{
public:
    // Tips of the content's components, shown after the pointer rests
    // delayMs over one.
    CTooltips (juce::Component& content, int delayMs);
    ~CTooltips() override;

    CTooltips (const CTooltips&) = delete;
    CTooltips& operator= (const CTooltips&) = delete;

    // Whether the tooltip window exists (it looks at the pointer).
    bool IsAwake() const { return m_pWindow != nullptr; }
    // Whether a tip shows now.
    bool IsShowingTip() const { return m_pWindow != nullptr && m_pWindow->isVisible(); }

    // How long the pointer rests before the tooltip window is asked whether
    // a tip is still to come, and goes if none is.
    static constexpr int REST_MS = 1000;

private:
    // The tooltip window made if it was not, and the rest counted again.
    void Wake();
    // Whether the tooltip window would still show a tip where the pointer
    // rests: the pointer is over a component of the content with a tip that
    // has not shown since the pointer came to it, and the pointer is not
    // where the last press was made (the tooltip window shows no tip there).
    bool TipToCome() const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void timerCallback() override;

    juce::Component& m_content;
    const int m_delayMs;
    std::unique_ptr<juce::TooltipWindow> m_pWindow;
    // A tip has shown since the pointer came to the component it is over.
    bool m_tipShown = false;
};
