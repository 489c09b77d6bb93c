/*
 * Closes the open score through gCloseScoreLink and draws the round button for it. The press acts
 * at once, without the mouse handling of CButton, so it is not recorded in the press fields.
 */
#include "ui/controls/CCloseBox.h"

#include "model/score/CScore.h"
#include "ui/controls/ControlColours.h"

std::function<void (CScore&)> gCloseScoreLink;

// The open score, closed.
void CCloseBox::mouseDown (const juce::MouseEvent&)
{
    // Calling an empty std::function throws, so the link is tested as well as the score.
    if (gScore != nullptr && gCloseScoreLink)
        gCloseScoreLink (*gScore);
}

// White to grey, or the pressed colours under the mouse, held or on.
void CCloseBox::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    juce::Colour top = juce::Colours::white, bottom (0xff808080), mark (0xff808080);

    if (isMouseOver || isButtonDown || getToggleState())
    {
        top = ThemeColour (TThemeRole::pressed1);
        bottom = ThemeColour (TThemeRole::pressed2);
        mark = ThemeColour (TThemeRole::btnTextOn);
    }

    // Inset by 1 so that the outline stays inside the button: 16 x 16 gives a 14 x 14 disc.
    const juce::Rectangle<float> disc (1.0f, 1.0f, static_cast<float> (getWidth() - 2),
                                       static_cast<float> (getHeight() - 2));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, static_cast<float> (getHeight()), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff808080));
    g.drawEllipse (disc, 1.0f);
    g.setColour (mark);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::bold));
    g.drawSingleLineText ("X", 4, 12);
}
