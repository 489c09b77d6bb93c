#include "app/CInsDelBox.h"

#include "app/CommandAnswers.h"
#include "app/CommandIds.h"
#include "app/RoutingSeams.h"
#include "ui/controls/ControlColours.h"

namespace
{
    constexpr juce::uint32 IDLE_GREY = 0xff808080;
    // The symbol of a box that cannot act is drawn faint.
    constexpr float UNANSWERED_ALPHA = 0.35f;
}

// Named by its kind.
CInsDelBox::CInsDelBox (bool add) : m_bAdd (add)
{
    setName (add ? "Insert Track" : "Delete Track");
}

// See the header.
bool CInsDelBox::IsAnswered() const
{
    return ! m_bAdd || HasCommandAnswer (CMD_INSERT_TRACK);
}

// Pressed, the track inserted or deleted, released; nothing while the
// insert has no instrument chooser.
void CInsDelBox::mouseDown (const juce::MouseEvent&)
{
    if (! IsAnswered())
        return;
    setState (juce::Button::buttonDown);
    if (gRoutes.doTracksCommand)
        gRoutes.doTracksCommand (m_bAdd ? CMD_INSERT_TRACK : CMD_DELETE_TRACK, -1);
    setState (juce::Button::buttonNormal);
}

// The gradient face, the outline and the "-" (and "|" of the "+").
void CInsDelBox::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool answered = IsAnswered();
    const bool lit = answered && (isMouseOver || isButtonDown || getToggleState());
    const juce::Colour top = lit ? ThemeColour (TThemeRole::pressed1) : juce::Colours::white;
    const juce::Colour bottom = lit ? ThemeColour (TThemeRole::pressed2) : juce::Colour (IDLE_GREY);
    const juce::Colour symbol = lit ? ThemeColour (TThemeRole::btnTextOn)
                                    : juce::Colour (IDLE_GREY).withAlpha (answered ? 1.0f : UNANSWERED_ALPHA);

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, static_cast<float> (h), false));
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colour (IDLE_GREY));
    g.drawRect (0, 0, w, h, 1);
    g.setColour (symbol);
    g.drawLine (4.0f, h / 2.0f, w - 4.0f, h / 2.0f, 2.0f);

    if (m_bAdd)
        g.drawLine (w / 2.0f, 4.0f, w / 2.0f, h - 4.0f, 2.0f);
}
