/*
 * Paints a rotary slider whose ticks and pointer take their angles from the same CKnob function,
 * so the pointer lines up with the scale.
 */
#include "ui/controls/CAEKnob.h"

#include "ui/controls/CKnob.h"

// Rotary, dragged vertically.
CAEKnob::CAEKnob()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

// The drawing steps in order.
void CAEKnob::paint (juce::Graphics& g)
{
    // Sizes follow the width alone: at 40 wide, W is 36 and the centre c is 20 on both axes.
    const float W = static_cast<float> (getWidth() - 4);
    const float c = W / 2.0f + 2.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc0c0c0).darker (0.2f), 0.0f, 0.0f, juce::Colours::black,
                                             0.0f, static_cast<float> (getHeight() - 4), false));
    g.fillEllipse (1.0f, 2.0f, W + 1.0f, W + 1.0f);

    g.setColour (juce::Colour (0xff4682b4).brighter (0.5f));
    g.drawEllipse (4.0f, 4.0f, W - 4.0f, W - 4.0f, 2.0f);
    g.setColour (juce::Colour (0x7f000000));
    g.drawEllipse (2.0f, 2.0f, W, W, 1.5f);

    g.setColour (juce::Colour (0xff808080).darker (0.2f));
    const float tickX = std::trunc (c);
    for (double t = 0.0; t < 1.1; t += 0.1)
    {
        juce::Path tick;
        tick.addRectangle (tickX, -0.5f, 1.0f, 1.5f);
        g.fillPath (tick, juce::AffineTransform::rotation (CKnob::AngleOf (t), c, c));
    }

    juce::Path pointer;
    // Drawn upright and then turned about the centre; the division is an integer one, so at width
    // 40 the tip lies 13 + 2 above the centre, at y = 5.
    pointer.addLineSegment ({ c, c, c, c - static_cast<float> (getWidth() / 3) - 2.0f }, 2.0f);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.fillPath (pointer, juce::AffineTransform::rotation (CKnob::AngleOf (valueToProportionOfLength (getValue())), c, c));
}
