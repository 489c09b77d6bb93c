/*
 * Replaces the framework's header painting with one pass: a gradient strip behind the header, then
 * face, left-hand line and name for each visible column in display order.
 */
#include "ui/controls/CTableHeaderComponent.h"

#include "ui/controls/ControlFonts.h"

// The gradient runs over the header's whole height; each column repaints
// it under its own name, so a dragged column keeps its face.
void CTableHeaderComponent::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const juce::ColourGradient gradient (juce::Colour (GRADIENT_TOP), 0.0f, 0.0f, juce::Colour (GRADIENT_BOTTOM), 0.0f,
                                         (float) height, false);

    g.setGradientFill (gradient);
    g.fillRect (0, 0, width - 1, height);
    g.setFont (InterfaceFont (12.0f, juce::Font::bold));

    const int columns = getNumColumns (true);
    for (int i = 0; i < columns; ++i)
    {
        const juce::Rectangle<int> cell = getColumnPosition (i);
        // Set again on every turn, because the line and name colours of the previous column have
        // replaced the gradient as the current fill.
        g.setGradientFill (gradient);
        g.fillRect (cell);
        if (i > 0 && height > 0)
        {
            g.setColour (juce::Colour (LINE_COLOUR));
            g.drawVerticalLine (cell.getX(), 0.0f, (float) height);
        }
        g.setColour (juce::Colour (NAME_COLOUR));
        g.drawText (getColumnName (getColumnIdOfIndex (i, true)), cell, juce::Justification::centred, true);
        if (i == columns - 1)
        {
            g.setColour (juce::Colour (LINE_COLOUR));
            // getRight() is one past the cell, so a cell at x 100 and 50 wide gets its closing
            // line at 149.
            g.drawVerticalLine (cell.getRight() - 1, 0.0f, (float) height);
        }
    }
}
