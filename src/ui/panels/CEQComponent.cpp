/*
 * Edits the equalizer's parameters with knobs and draws a schematic picture of them. Parameters
 * are numbered band x 3 + row, and the constructor, paint and sliderValueChanged all count on that
 * order. A turned knob writes to the processor and asks for a repaint, and paint reads the values
 * back from the processor. This class sets the knobs from the processor just once, in the
 * constructor.
 */
#include "ui/panels/CEQComponent.h"

#include "audio/CEQProcessor.h"
#include "platform/NumberText.h"

namespace
{
    constexpr int kEqKnobSize = 30;
    constexpr std::array<int, 3> kEqKnobRowY { 210, 246, 282 };
    constexpr std::array<const char*, 3> kEqRowLabels { "Freq", "Q", "Gain" };
    constexpr juce::uint32 kEqSilver = 0xffc0c0c0;
    constexpr float kEqCurveBase = 111.0f;
}

// Fifteen rotary knobs in three rows of five, each at its parameter.
CEQComponent::CEQComponent (CEQProcessor& processor) : juce::AudioProcessorEditor (processor), m_processor (processor)
{
    for (int i = 0; i < CEQProcessor::NUM_PARAMETERS; ++i)
    {
        auto& knob = m_knobs[(size_t) i];
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Knobs work on the raw parameter, 0 to 1 in 200 steps; hertz appear only in the label.
        knob.setRange (0.0, 1.0, 0.005);
        // Set silently and before the editor listens, so that opening it writes nothing back to
        // the processor.
        knob.setValue (m_processor.GetParameter (i), juce::dontSendNotification);
        // Parameter 7 is band 2, row 1, so its knob stands at x 26 + 168 = 194, y 246. The 84
        // equals the column width paint derives from a width of 460.
        knob.setBounds (26 + 84 * (i / 3), kEqKnobRowY[(size_t) (i % 3)], kEqKnobSize, kEqKnobSize);
        knob.addListener (this);
        addAndMakeVisible (knob);
    }

    setSize (WIDTH, HEIGHT);
}

// The knobs stop listening before they go.
CEQComponent::~CEQComponent()
{
    for (auto& knob : m_knobs)
        knob.removeListener (this);
}

// Title strip, background, curve panel, band columns with their labels, and
// the schematic curve of the knob settings.
void CEQComponent::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto centre = getLocalBounds().getCentre().toFloat();

    g.setColour (juce::Colour (kEqSilver));
    g.fillRect (0, 0, width, 30);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff09091d), centre, juce::Colour (0xff1d1d2d), centre, true));
    g.fillRect (0, 30, width, height - 30);

    g.setColour (juce::Colour (0xff87ceeb));
    g.drawRect (20, 46, width - 40, 130, 1);
    g.fillRect (20, (int) kEqCurveBase, width - 40, 1);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::bold));
    const int column = (width - 40) / 5;
    const auto columnColour = juce::Colour (kEqSilver).withAlpha (0.75f);

    juce::Path curve;
    curve.startNewSubPath (21.0f, kEqCurveBase);
    std::array<juce::Point<float>, CEQProcessor::NUM_BANDS> apexes;

    for (int band = 0; band < CEQProcessor::NUM_BANDS; ++band)
    {
        const int x = 20 + band * column;
        g.setColour (columnColour);
        // One pixel wider than the column, so neighbouring frames share a line.
        g.drawRect (x, 190, column + 1, 130, 1);
        g.setColour (juce::Colours::white);
        g.drawText (CEQProcessor::KindName (band), x, 196, column, 12, juce::Justification::centred, false);

        for (int row = 0; row < 3; ++row)
        {
            const float value = m_processor.GetParameter (band * 3 + row);
            const juce::String text = row == 0 ? FrequencyLabel (CEQProcessor::FrequencyOfValue (value))
                                               : NumberText::Fixed ((double) value, 1);
            // Label and value fill the 48 pixels from the knob to the column's right edge: 20 + 84
            // - 56 in band 0.
            const int knobRight = 26 + 84 * band + kEqKnobSize;
            const int top = kEqKnobRowY[(size_t) row];
            const int space = x + column - knobRight;
            g.drawText (kEqRowLabels[(size_t) row], knobRight, top + 10 - 6, space, 12, juce::Justification::centred, false);
            g.drawText (text, knobRight, top + 24 - 6, space, 12, juce::Justification::centred, false);
        }

        // Frequency shifts the peak up to 15 pixels from the column's middle, Q sets the half
        // width of its foot, up to 30, and gain raises or lowers it by up to 25. With all three at
        // 0.5, band 0 has its middle at 62, its feet at 47 and 77, and a flat line.
        const float m = (float) x + (float) column / 2.0f + (m_processor.GetParameter (band * 3) - 0.5f) * 30.0f;
        const float w = m_processor.GetParameter (band * 3 + 1) * 30.0f;
        const float h = (m_processor.GetParameter (band * 3 + 2) - 0.5f) * 50.0f;
        curve.lineTo (m - w, kEqCurveBase);
        curve.lineTo (m, kEqCurveBase - h);
        curve.lineTo (m + w, kEqCurveBase);
        apexes[(size_t) band] = { m, kEqCurveBase - h };
    }

    curve.lineTo ((float) width - 21.0f, kEqCurveBase);
    g.setColour (juce::Colours::white);
    g.strokePath (curve, juce::PathStrokeType (1.0f));

    // The dots wait until the curve is stroked so that they cover its line; the apexes were stored
    // for this.
    g.setColour (columnColour);
    for (const auto& apex : apexes)
        g.fillEllipse (apex.x - 3.0f, apex.y - 3.0f, 6.0f, 6.0f);
}

// The knob's parameter on the processor, then a fresh picture.
void CEQComponent::sliderValueChanged (juce::Slider* slider)
{
    // The knob's place in the array is its parameter number, so its address is enough to find the
    // parameter.
    for (int i = 0; i < CEQProcessor::NUM_PARAMETERS; ++i)
        if (slider == &m_knobs[(size_t) i])
            m_processor.SetParameter (i, (float) slider->getValue());
    repaint();
}

// The editor has no combo box of its own.
void CEQComponent::comboBoxChanged (juce::ComboBox*)
{
}

// "1.0kHz" at 1000 Hz, "79.9Hz" below.
juce::String CEQComponent::FrequencyLabel (float hertz)
{
    // The unit is chosen before rounding: 12500 gives "12.5kHz", while 999.97 still counts as
    // hertz.
    if (hertz >= 1000.0f)
        return NumberText::Fixed ((double) hertz / 1000.0, 1) + "kHz";
    return NumberText::Fixed ((double) hertz, 1) + "Hz";
}
