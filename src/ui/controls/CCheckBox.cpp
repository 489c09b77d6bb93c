/*
 * Draws a check box whose state the framework flips on a click. The class overrides paint rather
 * than paintButton, so the faces of CButton are not used and hovering or holding the mouse changes
 * nothing in the picture. The box has a fixed place at the top left, whatever the control's
 * height.
 */
#include "ui/controls/CCheckBox.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

// Toggles on click.
CCheckBox::CCheckBox()
{
    setClickingTogglesState (true);
}

// Outline, inner fill and frame, the mark and the text by style and state.
void CCheckBox::paint (juce::Graphics& g)
{
    const bool enabled = IsEnabledWithParent();
    const juce::Rectangle<float> box (0.0f, 1.0f, 13.0f, 13.0f);
    const juce::Colour disabledGrey = juce::Colour (0xff808080).brighter (0.2f);
    juce::Colour mark;

    // Disabled wins over both styles, so a box in a disabled parent turns grey too.
    if (! enabled)
        mark = disabledGrey;
    else
        mark = m_bDlgStyle ? juce::Colours::white : ThemeColour (TThemeRole::text);

    g.setColour (mark);
    g.drawRect (box, 1.0f);

    if (enabled)
    {
        // The outline covers x = 0 to 1 and the fill starts at x = 2, which leaves a one-pixel gap
        // all round.
        const juce::Rectangle<float> inner (2.0f, 3.0f, 9.0f, 9.0f);
        const juce::Colour from = m_bDlgStyle ? AlphaOf (ThemeColour (TThemeRole::title2), 0.25f)
                                              : juce::Colour (0x4c808080);
        const juce::Colour to = m_bDlgStyle ? AlphaOf (ThemeColour (TThemeRole::title1), 0.5f)
                                            : juce::Colour (0x7fe0e0e0);
        g.setGradientFill (juce::ColourGradient (from, inner.getX(), inner.getY(), to, inner.getRight(),
                                                 inner.getBottom(), false));
        g.fillRect (inner);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xbfe0e0e0), inner.getX(), inner.getY(),
                                                 juce::Colour (0x19e0e0e0), inner.getRight(), inner.getBottom(),
                                                 false));
        g.drawRect (inner, 1.0f);
    }
    else
    {
        g.setColour (juce::Colours::transparentBlack);
        g.drawRect (box, 1.0f);
    }

    // Set again because the drawing above replaced the colour; the mark and the text share it.
    g.setColour (mark);
    if (getToggleState())
    {
        g.drawLine (3.0f, 8.0f, 6.0f, 11.0f, 1.5f);
        g.drawLine (6.0f, 11.0f, 10.0f, 4.0f, 1.5f);
    }

    g.setFont (InterfaceFont (15.0f));
    g.drawFittedText (getButtonText(), 16, 0, getWidth() - 16, getHeight(), juce::Justification::centredLeft, 1,
                      0.7f);
}
