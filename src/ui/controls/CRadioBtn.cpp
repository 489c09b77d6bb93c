/*
 * Paints a radio button from colours chosen once by dialog style and enabled state. One mark
 * colour serves the ring, the on-state disc and the text, so they change together.
 */
#include "ui/controls/CRadioBtn.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

// The interface font.
juce::Font CRadioBtn::GetFont() const
{
    return InterfaceFont (15.0f);
}

// Colours by style and state, then ring, disc and text.
void CRadioBtn::paint (juce::Graphics& g)
{
    const bool enabled = IsEnabledWithParent();
    const juce::Colour title1 = ThemeColour (TThemeRole::title1);
    juce::Colour fillFrom, fillTo, lineFrom (0xbfe0e0e0), lineTo (0x19e0e0e0), mark;

    if (m_bDlgStyle && enabled)
        fillFrom = AlphaOf (ThemeColour (TThemeRole::title2), 0.25f), fillTo = AlphaOf (title1, 0.5f),
        mark = juce::Colours::white;
    else if (enabled)
        fillFrom = juce::Colour (0x4c808080), fillTo = juce::Colour (0x7fe0e0e0), mark = ThemeColour (TThemeRole::text);
    else
    {
        fillFrom = AlphaOf (title1, 0.25f), fillTo = title1;
        // Both rim ends are fully transparent, so a disabled button shows no rim.
        lineFrom = lineTo = juce::Colour (0x00ffffff);
        mark = m_bDlgStyle ? juce::Colour (0xffe0e0e0) : juce::Colour (0xffe0e0e0).darker (0.5f);
    }

    g.setFont (GetFont());
    g.setColour (mark);
    g.drawEllipse (0.5f, 1.5f, 12.0f, 12.0f, 1.0f);

    const juce::Rectangle<float> disc (2.5f, 3.5f, 8.0f, 8.0f);
    // The gradient spans the disc's box corner to corner (2.5 + 8 = 10.5, 3.5 + 8 = 11.5), so
    // these ends must move with the disc.
    g.setGradientFill (juce::ColourGradient (fillFrom, 2.5f, 3.5f, fillTo, 10.5f, 11.5f, false));
    g.fillEllipse (disc);
    g.setGradientFill (juce::ColourGradient (lineFrom, 2.5f, 3.5f, lineTo, 10.5f, 11.5f, false));
    g.drawEllipse (disc, 1.0f);

    // Replaces the gradient, which would otherwise colour the text too.
    g.setColour (mark);
    if (getToggleState())
        g.fillEllipse (disc);

    // The baseline follows the height (16 gives 13), while the ring stays at the top.
    g.drawSingleLineText (getButtonText(), 16, getHeight() - 3);

    if (m_bDlgStyle && hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (0x99c0c0c0));
        g.drawRect (getLocalBounds(), 1);
    }
}
