#include "ui/itemdialogs/CExprTextPane.h"

#include "render/FontTable.h"

// An entry as the library starts one.
CExprTextPane::CExprTextPane()
{
    m_expression.Init();
}

// See the header.
void CExprTextPane::SetExpression (const TExpressionDef& expression)
{
    m_expression = expression;
    repaint();
}

// See the header.
void CExprTextPane::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (getLocalBounds());
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::black, juce::Colours::white,
                                     true, true);
    // The bevel leaves its own last colour set: the name is dark grey again,
    // which reads on the light ground.
    g.setColour (juce::Colour (0xff555555));
    g.setFont (MakeFont (m_expression.m_font));
    g.drawFittedText (m_expression.GetName(), 2, 0, getWidth() - 4, getHeight(), juce::Justification::centred, 1, 0.7f);
}
