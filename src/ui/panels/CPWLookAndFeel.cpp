/*
 * Paints a document window's title bar in layers that cover one another, so the order of the calls
 * matters.
 */
#include "ui/panels/CPWLookAndFeel.h"

// Gradient, bottom line, centred name.
void CPWLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int,
                                                 int, const juce::Image*, bool)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colour (192, 192, 192), 0.0f,
                                             (float) h, false));
    g.fillRect (0, 0, w, h);
    if (w > 0)
    {
        g.setColour (juce::Colours::black);
        // The line takes the bar's last pixel row, which the gradient has filled too, so it has to
        // come after it.
        g.fillRect (0, h - 1, w, 1);
    }
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ((float) h * 0.65f, juce::Font::bold));
    g.drawFittedText (window.getName(), 0, 0, w, h, juce::Justification::centred, 1, 0.7f);
}
