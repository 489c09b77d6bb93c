#include "ui/controls/CGroupBox.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

// Title at (6, 9), frame in the bounds below the top 13 pixels (2 in from
// the sides, 2 short of the bottom), in the plain or dialog colours; a frame
// of no height is not drawn.
void CGroupBox::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> frame (2.0f, 13.0f, static_cast<float> (std::max (getWidth() - 4, 0)),
                                        static_cast<float> (std::max (getHeight() - 13, 0) - 2));
    const bool enabled = isEnabled();

    if (m_dlgStyle == 0)
    {
        g.setColour (ThemeColour (TThemeRole::groupText));
        g.drawSingleLineText (m_title, 6, 9);
        if (frame.getHeight() <= 0.0f)
            return;
        g.setColour (ThemeColour (TThemeRole::groupBack));
        g.fillRoundedRectangle (frame, 5.0f);
        g.setColour (juce::Colour (0xff808080));
        g.drawRoundedRectangle (frame, 5.0f, 1.0f);
        return;
    }

    const juce::Colour text = ThemeColour (TThemeRole::dlgGroupText);
    const juce::Colour back = ThemeColour (TThemeRole::dlgGroupBack);
    g.setColour (enabled ? text : AlphaOf (text, 0.5f));
    g.setFont (InterfaceFont (14.0f, juce::Font::bold));
    g.drawSingleLineText (m_title, 6, 9);
    if (frame.getHeight() <= 0.0f)
        return;
    g.setColour (enabled ? back : AlphaOf (back, 0.3f));
    g.fillRoundedRectangle (frame, 5.0f);
    g.setColour (enabled ? ThemeColour (TThemeRole::title1) : juce::Colour (0xffe0e0e0));
    g.drawRoundedRectangle (frame, 5.0f, 1.0f);
}
