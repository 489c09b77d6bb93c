#include "ui/controls/CBubble.h"

#include <algorithm>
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

// The widest line + 10 by 18 per line.
void CBubble::getContentSize (int& width, int& height)
{
    const juce::StringArray lines = juce::StringArray::fromLines (m_text);
    float widest = 0.0f;
    for (const juce::String& line : lines)
        widest = std::max (widest, BubbleFont().getStringWidthFloat (line));
    width = juce::roundToInt (widest) + 10;
    height = 18 * std::max (1, lines.size());
}

// Each line centred, in the text colour given to the bubble (the tooltip
// text colour) or else one that contrasts with its outline.
void CBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setColour (isColourSpecified (juce::TooltipWindow::textColourId)
                     ? findColour (juce::TooltipWindow::textColourId)
                     : findColour (juce::BubbleComponent::outlineColourId).contrasting());
    g.setFont (BubbleFont());
    const juce::StringArray lines = juce::StringArray::fromLines (m_text);
    const int lineHeight = height / std::max (1, lines.size());
    for (int i = 0; i < lines.size(); ++i)
        g.drawText (lines[i], 0, i * lineHeight, width, lineHeight, juce::Justification::centred, true);
}

// "%g".
juce::String FormatGeneral (double value)
{
    char text[48];
    std::snprintf (text, sizeof (text), "%g", value);
    return juce::String (text);
}
