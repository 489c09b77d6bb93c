/*
 * Paints a two-state button in one pass, where the toggle state alone decides both the face fill
 * and the text colour.
 */
#include "ui/itemdialogs/CFontButton.h"

#include "ui/controls/ControlFonts.h"

namespace
{
    constexpr float FONTBTN_CORNER = 4.0f;
}

// See the header.
void CFontButton::paint (juce::Graphics& g)
{
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is drawn sharp and
    // stays inside the bounds.
    const juce::Rectangle<float> face = getLocalBounds().toFloat().reduced (0.5f);
    const bool on = getToggleState();
    if (on)
    {
        const juce::Colour highlight = findColour (juce::TextEditor::highlightColourId, true);
        // The gradient spans the full height, lighter at the top and darker at the bottom.
        g.setGradientFill (juce::ColourGradient (highlight.brighter (0.3f), 0.0f, 0.0f, highlight.darker (0.3f), 0.0f,
                                                 static_cast<float> (getHeight()), false));
    }
    else
        g.setColour (findColour (juce::TextButton::buttonColourId, true));
    g.fillRoundedRectangle (face, FONTBTN_CORNER);
    g.setColour (findColour (juce::TextButton::textColourOffId, true).withAlpha (0.6f));
    g.drawRoundedRectangle (face, FONTBTN_CORNER, 1.0f);
    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId, true));
    g.setFont (InterfaceFont (13.0f, juce::Font::bold));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
