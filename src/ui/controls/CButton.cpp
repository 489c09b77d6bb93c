/*
 * Draws a push button with a dialog or a panel face and remembers its last press. Both mouseDown
 * and paintButton ask IsEnabledWithParent, so a button in a disabled parent is drawn disabled and
 * records no press. The public fields are plain state that the owner sets and the next paint
 * reads.
 */
#include "ui/controls/CButton.h"

#include "platform/AsciiCase.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/FacePainters.h"

#include <algorithm>

// Keyboard focus off.
CButton::CButton()
{
    setWantsKeyboardFocus (false);
    // Still holds when a dialog turns keyboard focus on for its buttons: Tab reaches them, but a
    // click does not move the focus.
    setMouseClickGrabsKeyboardFocus (false);
}

// The button and its parent.
bool CButton::IsEnabledWithParent() const
{
    const auto* parent = getParentComponent();
    return isEnabled() && (parent == nullptr || parent->isEnabled());
}

// The press position, modifiers and click count, then the framework's press.
void CButton::mouseDown (const juce::MouseEvent& event)
{
    if (IsEnabledWithParent())
    {
        m_pressX = event.x;
        m_pressY = event.y;
        m_pressMods = event.mods.getRawFlags();
        // Adds 0x100 to the click count when the event reports a drag, so a still double click is
        // stored as 2.
        m_pressClicks = event.getNumberOfClicks() | (event.mouseWasDraggedSinceMouseDown() ? 0x100 : 0);
    }

    juce::TextButton::mouseDown (event);
}

// Replaces each token, matched ignoring case.
juce::String CButton::BlankTokens (const juce::String& text)
{
    juce::String result = text;

    for (const char* token : { "[#]", "[b]", "[n]" })
        for (int at = AsciiCase::IndexOf (result, token); at >= 0; at = AsciiCase::IndexOf (result, token, at + 1))
            result = result.replaceSection (at, 3, " ");

    return result;
}

// Dialog face with the focus frame, or panel face and fitted text.
void CButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const bool down = getToggleState() || isButtonDown;
    const bool enabled = IsEnabledWithParent();
    const int w = getWidth(), h = getHeight();

    // This face returns early, so m_bOn, m_bRounded, m_bTokens and m_fontHeight affect only the
    // panel face below.
    if (m_bDlgStyle)
    {
        g.setFont (InterfaceFont (15.0f));
        DrawDlgButton (g, m_bDefault, w, h, getButtonText(), m_justify, enabled, isMouseOver, down);
        if (hasKeyboardFocus (false))
        {
            g.setColour (juce::Colour (0x99c0c0c0));
            g.drawRect (getLocalBounds(), 1);
        }
        return;
    }

    DrawPanelBox (g, 0, 0, w, h, enabled, m_bOn, down, HasDropArrow(), m_bRounded,
                  isConnectedOnLeft(), isConnectedOnRight(), false);

    if (! enabled)
        g.setColour (juce::Colour (0x7fd3d3d3));
    else
        g.setColour (ThemeColour (m_bOn || down ? TThemeRole::btnTextOn : TThemeRole::btnText));

    const juce::String text = m_bTokens ? BlankTokens (getButtonText()) : getButtonText();
    // Keeps the font height positive: 0 or less becomes 0.1.
    g.setFont (InterfaceFont (std::clamp (static_cast<float> (m_fontHeight), 0.1f, 10000.0f)));
    const auto justification = m_justify == 1 ? juce::Justification::left
                             : m_justify == 2 ? juce::Justification::right
                                              : juce::Justification::horizontallyCentred;
    g.drawFittedText (text, 0, 2, w, h - 4, justification, 2, 0.7f);
}
