#include "ui/controls/CArrowBtn.h"

#include "prefs/TPrefs.h"

// An unnamed button.
CArrowBtn::CArrowBtn() : juce::Button ({})
{
}

// The button gradient in a rounded rectangle, a black outline and the arrow.
void CArrowBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& theme = gPrefs.m_theme;
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());

    g.setGradientFill (juce::ColourGradient (TTheme::C (theme.buttonC1), 0.0f, 0.0f, TTheme::C (theme.buttonC2), 0.0f,
                                             height, false));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.0f, 0.0f, width, height, 3.0f, 1.0f);
    DrawUpArrow (g, width, height);
}

// From (W/2, H - 3) up to (W/2, 2): shaft 6, head 14 wide and 12 long.
void CArrowBtn::DrawUpArrow (juce::Graphics& g, float width, float height)
{
    juce::Path arrow;
    arrow.addArrow ({ width / 2.0f, height - 3.0f, width / 2.0f, 2.0f }, 6.0f, 14.0f, 12.0f);
    g.setColour (TTheme::C (gPrefs.m_theme.buttonTextC).darker (0.25f));
    g.fillPath (arrow);
}
