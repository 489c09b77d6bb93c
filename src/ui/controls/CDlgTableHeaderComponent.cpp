#include "ui/controls/CDlgTableHeaderComponent.h"

// Gradient, 3-pixel bevel, then the names and right edges of the columns by
// id, each placed after the widths of the columns before it.
void CDlgTableHeaderComponent::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colours::grey, 0.0f,
                                             (float) height, false));
    g.fillAll();
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height, 3, juce::Colours::grey, juce::Colours::white, true, true);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (12.0f));
    int x = 0;
    for (int id = 1; id <= getNumColumns (false); ++id)
    {
        const int columnWidth = getColumnWidth (id);
        g.drawText (getColumnName (id), x, 0, columnWidth, height - 6, juce::Justification::centredBottom, true);
        x += columnWidth;
        g.fillRect (x - 1, 0, 1, height);
    }
}
