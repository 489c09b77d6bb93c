/*
 * Draws a small M or S button whose colours depend on its kind and toggle state. A click does not
 * change that state; the owner sets it, and painting reads it afresh each time.
 */
#include "ui/mixer/CMuteBtn.h"

// Kind from the flag; no self-toggling.
CMuteBtn::CMuteBtn (bool mute) : m_kind (mute ? 1 : 0)
{
    setClickingTogglesState (false);
    setButtonText (mute ? "M" : "S");
}

// See the header.
std::pair<juce::Colour, juce::Colour> CMuteBtn::FaceColours (bool mute, bool on)
{
    if (! on)
        return { juce::Colour (0xffd3d3d3), juce::Colour (0xff808080) };

    if (mute)
        return { juce::Colour (0xffffffe0), juce::Colour (0xffffff00) };

    return { juce::Colour (0xff90ee90), juce::Colour (0xff32cd32) };
}

// See the header.
void CMuteBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto [top, bottom] = FaceColours (m_kind == 1, getToggleState());
    // Both gradient points have x at 0, so the colour changes only from top to bottom.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, bounds.getHeight(), false));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (juce::Colour (0xff555555).darker (0.95f));
    // Drawn half a pixel in, so the one-pixel line is not clipped at the edges.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (juce::Colours::black);
    g.setFont (12.0f);
    g.drawText (m_kind == 1 ? "M" : "S", getLocalBounds(), juce::Justification::centred, false);
}
