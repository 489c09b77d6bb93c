/*
 * Paints the mixer's section buttons as rounded gradient faces. The first three take their colours
 * from their toggle state and kind, while the fourth is split into a MIDI and an audio half and
 * follows the mixer view's mode instead.
 */
#include "ui/mixer/CMixerInfoBtn.h"

#include "ui/mixer/CMixerView.h"

namespace
{
    void PaintFace (juce::Graphics& g, juce::Rectangle<float> face, float height, juce::Colour colour)
    {
        // The gradient runs from 4 pixels above the top to 4 above the bottom, so pure white is
        // never reached: at height 26 it ends at y 22, and the rows below have the plain colour.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, -4.0f, colour, 0.0f, height - 4.0f, false));
        g.fillRoundedRectangle (face, 3.0f);
    }
}

// See the header.
juce::Colour CMixerInfoBtn::FaceColour (int kind)
{
    switch (kind)
    {
        case 1: return juce::Colour (0xff4682b4);
        case 2: return juce::Colour (0xff008000);
        default: return juce::Colours::darkgrey;
    }
}

// See the header.
void CMixerInfoBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto face = bounds.reduced (1.0f);
    const float h = bounds.getHeight();
    g.setFont (juce::Font (13.0f).boldened());

    if (m_kind == 3)
    {
        // Without a mixer view the MIDI half is shown as active.
        const bool midi = gMixerView == nullptr || gMixerView->m_bMidiMode;
        PaintFace (g, face, h, juce::Colours::darkgrey);
        g.saveState();
        const auto half = midi ? face.withWidth (face.getWidth() / 2.0f)
                               : face.withTrimmedLeft (face.getWidth() / 2.0f);
        // The full face is painted again in red through a clip of the active half, which keeps the
        // outer corners round and the middle edge straight. The state is restored before the text,
        // or the other label would be clipped away.
        g.reduceClipRegion (half.toNearestInt());
        PaintFace (g, face, h, juce::Colour (0xffff0000));
        g.restoreState();
        const auto whole = getLocalBounds();
        g.setColour (midi ? juce::Colours::black : juce::Colours::darkgrey);
        g.drawText ("MIDI", whole.withWidth (whole.getWidth() / 2), juce::Justification::centred, false);
        g.setColour (midi ? juce::Colours::darkgrey : juce::Colours::black);
        g.drawText ("Audio", whole.withTrimmedLeft (whole.getWidth() / 2), juce::Justification::centred, false);
    }
    else
    {
        const bool on = getToggleState();
        PaintFace (g, face, h, on ? FaceColour (m_kind) : juce::Colour (0xff808080));
        g.setColour (on ? juce::Colours::black : juce::Colours::darkgrey);
        g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (0xff555555).darker (0.2f));
    g.drawRoundedRectangle (bounds, 3.0f, 1.5f);
}
