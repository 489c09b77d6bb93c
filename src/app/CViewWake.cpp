#include "app/CViewWake.h"

#include <utility>

// Listens to the content and everything in it.
CViewWake::CViewWake (juce::Component& content, std::function<void()> wake) : m_content (content), m_wake (std::move (wake))
{
    m_content.addMouseListener (this, true);
}

// Listens no more.
CViewWake::~CViewWake()
{
    m_content.removeMouseListener (this);
}

// The wake.
void CViewWake::mouseMove (const juce::MouseEvent&)
{
    m_wake();
}

// The wake.
void CViewWake::mouseEnter (const juce::MouseEvent&)
{
    m_wake();
}

// The wake: the hover goes with the pointer.
void CViewWake::mouseExit (const juce::MouseEvent&)
{
    m_wake();
}

// The wake.
void CViewWake::mouseDown (const juce::MouseEvent&)
{
    m_wake();
}

// The wake.
void CViewWake::mouseDrag (const juce::MouseEvent&)
{
    m_wake();
}

// The wake.
void CViewWake::mouseUp (const juce::MouseEvent&)
{
    m_wake();
}

// The wake.
void CViewWake::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    m_wake();
}
