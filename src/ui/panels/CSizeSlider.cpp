#include "ui/panels/CSizeSlider.h"

#include "prefs/TPrefs.h"
#include "ui/controls/ControlFonts.h"

// The text box set once, the numbers centred on their track positions.
void CSizeSlider::paint (juce::Graphics& g)
{
    if (getTextBoxPosition() != juce::Slider::TextBoxBelow || isTextBoxEditable()
        || getTextBoxWidth() != TEXT_BOX_WIDTH || getTextBoxHeight() != TEXT_BOX_HEIGHT)
        setTextBoxStyle (juce::Slider::TextBoxBelow, true, TEXT_BOX_WIDTH, TEXT_BOX_HEIGHT);

    juce::Slider::paint (g);

    g.setFont (InterfaceFont (10.0f));
    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    for (const int value : TickValues())
    {
        const int x = juce::roundToInt (getPositionOfValue (value));
        g.drawSingleLineText (juce::String (value), x, TICK_BASELINE, juce::Justification::horizontallyCentred);
    }
}

// At 100: "Score Size = 100%".
juce::String CSizeSlider::getTextFromValue (double value)
{
    juce::ignoreUnused (value);
    return TRANS ("Score Size") + " = " + juce::String (static_cast<int> (getValue())) + "%";
}

// A step of at least one, so that a slider without interval ends.
std::vector<int> CSizeSlider::TickValues() const
{
    std::vector<int> values;
    const double maximum = getMaximum();
    const int step = juce::jmax (1, static_cast<int> (TICK_EVERY * getInterval()));
    for (int value = static_cast<int> (getMinimum()); value <= maximum; value += step)
        values.push_back (value);
    return values;
}
