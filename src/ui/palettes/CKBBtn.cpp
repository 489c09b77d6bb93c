/*
 * Paints the button from its toggle state alone, with no difference for hovering or pressing: the
 * shaded box, a faint outline, then the word on top.
 */
#include "ui/palettes/CKBBtn.h"

namespace
{
    constexpr float KB_CORNER = 3.0f;
    constexpr float KB_GRADIENT_END = 4.0f;      // above the bottom
    constexpr juce::uint32 KB_OUTLINE = 0xff555555;
    constexpr float KB_OUTLINE_ALPHA = 0.2f;
    // Half the outline's width, so that the stroke stays inside the button's bounds.
    constexpr float KB_OUTLINE_INSET = 0.75f;
    constexpr float KB_OUTLINE_WIDTH = 1.5f;
    constexpr float KB_TEXT_SIZE = 14.0f;
}

// A shaded box and the word instead of the picture.
void CKBBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const bool on = getToggleState();
    const auto bounds = getLocalBounds().toFloat();
    // Past the gradient's end its last colour goes on, so in a button 24 high the shading stops at
    // y = 20 and the bottom 4 pixels are solid.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colour (on ? ON_COLOUR : OFF_COLOUR), 0.0f,
                                             bounds.getHeight() - KB_GRADIENT_END, false));
    g.fillRoundedRectangle (bounds, KB_CORNER);
    g.setColour (juce::Colour (KB_OUTLINE).withAlpha (KB_OUTLINE_ALPHA));
    g.drawRoundedRectangle (bounds.reduced (KB_OUTLINE_INSET), KB_CORNER, KB_OUTLINE_WIDTH);

    juce::Font font (KB_TEXT_SIZE);
    // The flags are rebuilt from the typeface's style name; "Bold Italic" gives both.
    const juce::String style = font.getTypefaceStyle();
    int flags = juce::Font::plain;
    if (style.contains ("Bold"))
        flags |= juce::Font::bold;
    if (style.contains ("Italic") || style.contains ("Oblique"))
        flags |= juce::Font::italic;
    font.setStyleFlags (flags);
    g.setFont (font);
    g.setColour (on ? juce::Colours::black : juce::Colours::grey.withAlpha (0.5f));
    g.drawText ("MIDI", getLocalBounds(), juce::Justification::centred, false);
}
