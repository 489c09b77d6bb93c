#include "ui/controls/CTickSlider.h"

namespace
{
    constexpr juce::uint32 TICK_POINTER_COLOUR = 0xFFC0C0C0;
    constexpr float TICK_POINTER_DIAMETER = 16.0f;
    constexpr int TICK_POINTER_DOWN = 4;   // the glass pointer's direction code
}

// An empty range would divide by zero in the framework's proportion.
float CTickSlider::GetTickPosition (double value) const
{
    if (getMaximum() <= getMinimum())
        return static_cast<float> (getWidth()) * 0.5f;
    return getPositionOfValue (juce::jlimit (getMinimum(), getMaximum(), value));
}

// The track 8 high across the bottom, the ticks along the top, the pointer
// between them.
void CTickSlider::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float position = GetTickPosition (getValue());

    getLookAndFeel().drawLinearSliderBackground (g, 4, h - 18, w - 8, 8, position, GetTickPosition (getMinimum()),
                                                  GetTickPosition (getMaximum()), juce::Slider::LinearHorizontal,
                                                  *this);

    g.setColour (juce::Colours::white);
    for (int value = 0; value < NUM_TICKS; ++value)
        g.fillRect (juce::roundToInt (GetTickPosition (value)), 0, 1, 6);

    juce::LookAndFeel_V2::drawGlassPointer (g, position - TICK_POINTER_DIAMETER * 0.5f, 8.0f, TICK_POINTER_DIAMETER,
                                            juce::Colour (TICK_POINTER_COLOUR), 1.0f, TICK_POINTER_DOWN);
}
