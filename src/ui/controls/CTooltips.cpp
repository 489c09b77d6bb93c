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
        m_pWindow->addComponentListener (this);
    }
    startTimer (REST_MS);
}

// The component under the pointer as the last mouse event left it, the one
// the tooltip window takes its tip from; the pointer's place is asked of the
// server, as the tooltip window asks it to match the last press.
bool CTooltips::TipToCome() const
{
    if (m_pWindow == nullptr || m_tipShown)
        return false;
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.getComponentUnderMouse();
    if (under == nullptr || under == m_pWindow.get() || (under != &m_content && ! m_content.isParentOf (under)))
        return false;
    return m_pWindow->getTipFor (*under).isNotEmpty() && source.getLastMouseDownPosition() != source.getScreenPosition();
}

// A move wakes the tips.
void CTooltips::mouseMove (const juce::MouseEvent&)
{
    Wake();
}

// The pointer come into the content or one of its children: that
// component's tip is still to show.
void CTooltips::mouseEnter (const juce::MouseEvent&)
{
    m_tipShown = false;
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

// The tooltip window shown: the tip of the component under the pointer has
// shown.
void CTooltips::componentVisibilityChanged (juce::Component& component)
{
    if (&component == m_pWindow.get() && component.isVisible())
        m_tipShown = true;
}

// After a rest: the window goes unless a tip shows, which stays until the
// pointer moves on, or a tip is still to come where the pointer rests (the
// program may have been too busy for the tooltip window to see the pointer
// arrive before the rest ended).
void CTooltips::timerCallback()
{
    if (IsShowingTip() || TipToCome())
        return;
    stopTimer();
    m_pWindow->removeComponentListener (this);
    m_pWindow = nullptr;
}
