/*
 * Paints a rotary knob from the slider's current value, keeping no drawing state between repaints.
 * The value becomes a proportion of the travel, AngleOf turns that into an angle, and both the
 * value arc and the pointer use it, so they agree. Layers go from back to front: shadow, face,
 * ring, arc, pointer.
 */
#include "ui/controls/CKnob.h"

#include "ui/controls/ControlColours.h"

// Over the framework's scale, clockwise from 12 o'clock.
float CKnob::AngleOf (double proportion)
{
    // Proportion 0 gives 216 degrees (lower left), 0.5 gives 360 (the top) and 1 gives 504, which
    // is 144 (lower right).
    return juce::MathConstants<float>::pi * (1.2f + static_cast<float> (proportion) * 1.6f);
}

// The drawing steps in order.
void CKnob::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // A 40 x 40 knob has radius 18, so the ring's box runs from 2 to 38.
    const auto r = static_cast<float> (std::min (h / 2, w / 2) - 2);
    const juce::Rectangle<float> box (static_cast<float> (w / 2) - r, static_cast<float> (h / 2) - r, 2 * r, 2 * r);
    const float pi = juce::MathConstants<float>::pi;
    const double p = valueToProportionOfLength (getValue());
    const float angle = AngleOf (p);

    juce::Path shadowShape;
    shadowShape.addEllipse (3.0f, 3.0f, static_cast<float> (w - 6), static_cast<float> (h - 6));
    juce::DropShadow (juce::Colour (0x90000000), 4, {}).drawForPath (g, shadowShape);

    const float faceW = static_cast<float> (std::max (w - 10, 0)), faceH = static_cast<float> (std::max (h - 10, 0));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff808080).darker (0.2f), 5.0f, 5.0f,
                                             juce::Colours::black.brighter (0.1f), 5.0f, 5.0f + faceH, false));
    g.fillEllipse (5.0f, 5.0f, faceW, faceH);

    const juce::Colour slider = ThemeColour (TThemeRole::slider);
    juce::Path ring;
    // The 0.85 cuts out the middle, leaving a band 15% of the radius wide.
    ring.addPieSegment (box, 1.2f * pi, 2.8f * pi, 0.85f);
    g.setColour (slider.darker (0.6f));
    g.fillPath (ring);
    g.setColour (juce::Colours::black);
    g.strokePath (ring, juce::PathStrokeType (0.5f));

    float from = 1.2f * pi, to = angle;
    bool arc = true;
    // The arc runs from the smaller angle to the larger, so the ends swap at the top: 0.25 fills
    // 1.6 pi to 2 pi.
    if (m_bCentred)
    {
        if (p < 0.5)
            from = angle, to = 2.0f * pi;
        else if (p > 0.5)
            from = 2.0f * pi, to = angle;
        else
            arc = false;
    }
    if (arc)
    {
        juce::Path value;
        value.addPieSegment (box, from, to, 0.85f);
        g.setColour (slider);
        g.fillPath (value);
    }

    // At 40 x 40 the pivot is 20 and the length 11; the line is built upright, then turned.
    const int c = (w - 12) / 2 + 6, L = (h - 12) / 3 + 2;
    const auto fc = static_cast<float> (c);
    juce::Path pointer;
    pointer.addLineSegment ({ fc, fc, fc, fc - static_cast<float> (L) }, 1.5f);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle, fc, fc));
}
