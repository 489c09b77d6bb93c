/*
 * Paints a button as a vertical two-colour gradient with a rounded black outline and an up arrow,
 * taking its colours afresh on each paint from the theme and from the parent component.
 */
#include "app/CBrowserArrowBtn.h"

#include "ui/controls/CArrowBtn.h"
#include "prefs/TPrefs.h"

// An unnamed button.
CBrowserArrowBtn::CBrowserArrowBtn() : juce::Button ({})
{
}

// The face by the browser's state, the outline and the arrow.
void CBrowserArrowBtn::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto& theme = gPrefs.m_theme;
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    auto top = TTheme::C (theme.buttonC1);
    auto bottom = TTheme::C (theme.buttonC2);

    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (getParentComponent()))
    {
        // An empty root counts as no folder, so the button colours stay and the mouse changes
        // nothing.
        if (browser->getRoot() != juce::File())
        {
            const float lift = (isMouseOver || isButtonDown) ? 0.1f : 0.0f;
            top = TTheme::C (theme.panelBackC).withAlpha (0.5f).brighter (lift);
            bottom = TTheme::C (theme.panelBack2C).withAlpha (0.75f).brighter (lift);
        }
    }

    // The half-pixel inset keeps the one-pixel outline, which straddles its path, inside the
    // bounds.
    const juce::Rectangle<float> face (0.5f, 0.5f, width - 1.0f, height - 1.0f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, height, false));
    g.fillRoundedRectangle (face, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (face, 3.0f, 1.0f);
    CArrowBtn::DrawUpArrow (g, width, height);
}
