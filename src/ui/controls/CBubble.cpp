#include "ui/controls/CBubble.h"

#include <cstdio>

namespace
{
    // The bubble's font (made at use: a font kept in a static would outlive
    // the framework).
    juce::Font BubbleFont()
    {
        return juce::Font (13.0f);
    }
}

// Text, place, paint.
void CBubble::ShowText (const juce::String& text, juce::Component& target)
{
    m_text = text;
    setPosition (&target);
    repaint();
}

// The text width + 10 by 18.
void CBubble::getContentSize (int& width, int& height)
{
    width = juce::roundToInt (BubbleFont().getStringWidthFloat (m_text)) + 10;
    height = 18;
}

// In the bubble's text colour.
void CBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::BubbleComponent::outlineColourId).contrasting());
    g.setFont (BubbleFont());
    g.drawText (m_text, 0, 0, width, height, juce::Justification::centred, true);
}

// "%g".
juce::String FormatGeneral (double value)
{
    char text[48];
    std::snprintf (text, sizeof (text), "%g", value);
    return juce::String (text);
}
