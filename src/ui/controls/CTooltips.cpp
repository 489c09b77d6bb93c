#include "ui/controls/CTooltips.h"

// Hears every mouse event over the content and its children.
CTooltips::CTooltips (juce::Component& content, int delayMs) : m_content (content), m_delayMs (delayMs)
{
    m_content.addMouseListener (this, true);
}

// The listener taken off; the tooltip window goes with its tip.
CTooltips::~CTooltips()
{
    stopTimer();
    m_content.removeMouseListener (this);
    m_pWindow = nullptr;
}

// The window is a child of the content; its desktop-wide listener is taken
// off at once (the presses and turns it needs come through this one).
void CTooltips::Wake()
{
    if (m_pWindow == nullptr)
    {
        m_pWindow = std::make_unique<juce::TooltipWindow> (&m_content, m_delayMs);
        juce::Desktop::getInstance().removeGlobalMouseListener (m_pWindow.get());
    }
    startTimer (REST_MS);
}

// A move wakes the tips.
void CTooltips::mouseMove (const juce::MouseEvent&)
{
    Wake();
}

// The pointer come into the content or one of its children.
void CTooltips::mouseEnter (const juce::MouseEvent&)
{
    Wake();
}

// A drag over the content.
void CTooltips::mouseDrag (const juce::MouseEvent&)
{
    Wake();
}

// A press puts a showing tip away, as the tooltip window's own listener does.
void CTooltips::mouseDown (const juce::MouseEvent& event)
{
    Wake();
    static_cast<juce::MouseListener&> (*m_pWindow).mouseDown (event);
}

// So does a turn of the wheel.
void CTooltips::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Wake();
    static_cast<juce::MouseListener&> (*m_pWindow).mouseWheelMove (event, wheel);
}

// After a rest: the window goes unless a tip shows, which stays until the
// pointer moves on.
void CTooltips::timerCallback()
{
    if (IsShowingTip())
        return;
    stopTimer();
    m_pWindow = nullptr;
}
