#include "ui/controls/CCallOutBox.h"

#include "platform/CWindowEvents.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CComboBox.h"

// The framework's box, and the timer for close requests; a box of its own
// on the desktop hands out the waiting events once it has gone.
CCallOutBox::CCallOutBox (juce::Component& content, juce::Rectangle<int> area, juce::Component* parent)
    : juce::CallOutBox (content, area, parent), m_target (area)
{
    m_closeTimer.startTimer (50);
    if (parent == nullptr)
        CWindowEvents::WatchWindow (*this);
}

// The main window takes the keys again once the box is gone.
CCallOutBox::~CCallOutBox()
{
    m_closeTimer.stopTimer();
    if (gComboFocusTarget != nullptr && gComboFocusTarget->isShowing())
        gComboFocusTarget->grabKeyboardFocus();
}

// Only a plain Return confirms, so Shift+Return in the field is not taken
// as the end of the edit.
bool CCallOutBox::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const bool plain = ! modifiers.isShiftDown() && ! modifiers.isCtrlDown() && ! modifiers.isAltDown();
    if (plain && key.getKeyCode() == juce::KeyPress::returnKey)
        exitModalState (m_returnResult);
    else if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
        exitModalState (-1);
    return true;
}

// Events for other components bring the box forward instead.
bool CCallOutBox::canModalEventBeSentToComponent (const juce::Component*)
{
    toFront (true);
    return false;
}

// The close itself waits for the timer.
void CCallOutBox::inputAttemptWhenModal()
{
    if (m_closeOnOutsideClick)
        m_closeRequested = true;
}

// Restarted at the new rate.
void CCallOutBox::StartCloseTimer (int intervalMs)
{
    m_closeTimer.startTimer (intervalMs);
}

// A requested close ends the modal state once.
void CCallOutBox::CheckCloseRequest()
{
    if (! m_closeRequested)
        return;
    m_closeTimer.stopTimer();
    exitModalState (-1);
}

// A rounded bar at (20, 20) as wide as the box less 40, shaded between the
// theme's two highlight colours, with the name in white bold at y = 33.
void CCallOutBox::paint (juce::Graphics& g)
{
    juce::CallOutBox::paint (g);

    const auto& theme = gPrefs.m_theme;
    g.setGradientFill (juce::ColourGradient (juce::Colour (theme.buttonOnC1), 20.0f, 20.0f,
                                             juce::Colour (theme.buttonOnC2), 20.0f, 30.0f, false));
    g.fillRoundedRectangle (20.0f, 20.0f, (float) (getWidth() - 40), 20.0f, 6.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
    g.drawSingleLineText (getName(), getWidth() / 2, 33, juce::Justification::horizontallyCentred);
}
