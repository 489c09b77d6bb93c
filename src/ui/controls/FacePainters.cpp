#include "ui/controls/FacePainters.h"

#include "prefs/TPrefs.h"

namespace
{
    constexpr float FACE_CORNER = 3.0f;

    // A rounded face filled top to bottom, outlined in the darker colour.
    void FillFace (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom,
                   juce::Colour outline)
    {
        g.setGradientFill (juce::ColourGradient (top, bounds.getX(), bounds.getY(), bottom, bounds.getX(),
                                                 bounds.getBottom(), false));
        g.fillRoundedRectangle (bounds.reduced (0.5f), FACE_CORNER);
        g.setColour (outline);
        g.drawRoundedRectangle (bounds.reduced (0.5f), FACE_CORNER, 1.0f);
    }

    // The grey face of a disabled control.
    void FillDisabledFace (juce::Graphics& g, juce::Rectangle<float> bounds)
    {
        FillFace (g, bounds, juce::Colour (0xff808080).brighter (0.4f), juce::Colour (0xff808080), juce::Colours::dimgrey);
    }
}

// The button gradient; pressed colours when highlighted, greys when disabled.
void DrawButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool highlighted)
{
    const auto& theme = gPrefs.m_theme;

    if (! enabled)
        FillDisabledFace (g, bounds);
    else if (highlighted)
        FillFace (g, bounds, TTheme::C (theme.buttonC1).brighter (0.2f), TTheme::C (theme.buttonC2).brighter (0.2f),
                  juce::Colours::black);
    else
        FillFace (g, bounds, TTheme::C (theme.buttonC1), TTheme::C (theme.buttonC2), juce::Colours::black);
}

// The face, then a small arrow pointing down at the right.
void DrawComboFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool hasComponentId, bool enabled)
{
    const auto& theme = gPrefs.m_theme;

    if (! enabled)
        FillDisabledFace (g, bounds);
    else if (hasComponentId)
        FillFace (g, bounds, TTheme::C (theme.buttonAltC1), TTheme::C (theme.buttonAltC2), juce::Colours::black);
    else
        FillFace (g, bounds, TTheme::C (theme.buttonC1), TTheme::C (theme.buttonC2), juce::Colours::black);

    g.setColour (TTheme::C (theme.buttonTextC).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    FillArrow (g, static_cast<int> (bounds.getRight()) - 12, static_cast<int> (bounds.getCentreY()) - 2, 8, 5, false);
}

// Pressed colours while pressed, brightened under the mouse.
void DrawMainButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool mouseOver, bool pressed)
{
    const auto& theme = gPrefs.m_theme;

    if (! enabled)
        FillDisabledFace (g, bounds);
    else if (pressed)
        FillFace (g, bounds, TTheme::C (theme.buttonOnC1), TTheme::C (theme.buttonOnC2), juce::Colours::black);
    else
    {
        const float lift = mouseOver ? 0.2f : 0.0f;
        FillFace (g, bounds, TTheme::C (theme.buttonC1).brighter (lift), TTheme::C (theme.buttonC2).brighter (lift),
                  juce::Colours::black);
    }
}

// Three corners, the halves in integer division.
void FillArrow (juce::Graphics& g, int x, int y, int width, int height, bool horizontal)
{
    juce::Path arrow;

    if (horizontal)
        arrow.addTriangle (static_cast<float> (x), static_cast<float> (y - height / 2),
                           static_cast<float> (x), static_cast<float> (y + height / 2),
                           static_cast<float> (x + width), static_cast<float> (y));
    else
        arrow.addTriangle (static_cast<float> (x - width / 2), static_cast<float> (y),
                           static_cast<float> (x + width / 2), static_cast<float> (y),
                           static_cast<float> (x), static_cast<float> (y + height));

    g.fillPath (arrow);
}
