#include "ui/controls/CBubble.h"

#include "platform/NumberText.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

// Text, place, paint.
void CBubble::ShowText (const juce::String& text, juce::Component& target)
{
    m_text = text;
    setPosition (&target);
    repaint();
}

// One line: the text's width at 14 pixels + 2, at least 32, by
// 6 + 1.5 x 14 = 27. Several lines (the drag bubble's): the widest + 10 by
// 18 a line.
void CBubble::getContentSize (int& width, int& height)
{
    const juce::StringArray lines = juce::StringArray::fromLines (m_text);
    if (lines.size() <= 1)
    {
        width = std::max (MIN_WIDTH, juce::roundToInt (juce::Font (14.0f).getStringWidthFloat (m_text)) + 2);
        height = HEIGHT;
        return;
    }

    float widest = 0.0f;
    for (const juce::String& line : lines)
        widest = std::max (widest, juce::Font (13.0f).getStringWidthFloat (line));
    width = juce::roundToInt (widest) + 10;
    height = 18 * lines.size();
}

// Each line centred in the interface font at 13, squeezed to no less than
// 70 %, in the tooltip text colour (or one that contrasts with the outline
// when none is given).
void CBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setColour (isColourSpecified (juce::TooltipWindow::textColourId)
                     ? findColour (juce::TooltipWindow::textColourId)
                     : findColour (juce::BubbleComponent::outlineColourId).contrasting());
    g.setFont (InterfaceFont (13.0f));
    const juce::StringArray lines = juce::StringArray::fromLines (m_text);
    const int lineHeight = height / std::max (1, lines.size());
    for (int i = 0; i < std::max (1, lines.size()); ++i)
        g.drawFittedText (lines[i], 0, i * lineHeight, width, lineHeight, juce::Justification::centred, 1, 0.7f);
}

// "%g".
juce::String FormatGeneral (double value)
{
    return NumberText::General (value);
}
