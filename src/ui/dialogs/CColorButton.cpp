/*
 * Edits one ARGB value in place through m_pColor, which the button neither owns nor copies. A
 * click hands a new selector to a call-out; the selector's change messages come back to
 * changeListenerCallback, which writes the value, repaints and then runs the hooks that are set.
 * m_pSelector only watches the selector, so the listener can be taken off while it still exists.
 */
#include "ui/dialogs/CColorButton.h"

#include "prefs/TPrefs.h"
#include "ui/dialogs/CPrefDlg.h"

// See the header.
CColorButton::~CColorButton()
{
    // The call-out owns the selector and may have deleted it already; the SafePointer is null by
    // then.
    if (m_pSelector != nullptr)
        m_pSelector->removeChangeListener (this);
}

// See the header.
juce::Colour CColorButton::GetColour() const
{
    return m_pColor != nullptr ? juce::Colour (*m_pColor) : juce::Colours::black;
}

// See the header.
void CColorButton::paintButton (juce::Graphics& g, bool, bool)
{
    const juce::Colour fill = GetColour();
    g.fillAll (fill);
    g.setColour (fill.contrasting (1.0f));
    g.setFont (static_cast<float> (m_fontHeight));
    const juce::String text = getButtonText();
    const float width = g.getCurrentFont().getStringWidthFloat (text);
    // A 100-pixel button with 40-pixel text starts it at x 30.
    g.drawSingleLineText (text, juce::roundToInt ((static_cast<float> (getWidth()) - width) / 2.0f), 12);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

// See the header.
void CColorButton::clicked()
{
    auto selector = std::make_unique<juce::ColourSelector>();
    selector->setName ("background");
    selector->setCurrentColour (GetColour(), juce::dontSendNotification);
    selector->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (gPrefs.m_theme.dlgBackC));
    selector->setColour (juce::ColourSelector::labelTextColourId, juce::Colours::white);
    selector->setSize (SELECTOR_WIDTH, SELECTOR_HEIGHT);
    // A selector from an earlier click would otherwise keep reporting here after m_pSelector has
    // moved on to the new one.
    if (m_pSelector != nullptr)
        m_pSelector->removeChangeListener (this);
    selector->addChangeListener (this);
    // Taken before the move below, which leaves the unique_ptr empty.
    m_pSelector = selector.get();
    juce::CallOutBox::launchAsynchronously (std::move (selector), getScreenBounds(), nullptr);
}

// See the header.
void CColorButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);
    if (selector == nullptr || m_pColor == nullptr)
        return;
    *m_pColor = selector->getCurrentColour().getARGB();
    repaint();
    if (gThemeLinks.applyToMainWindow)
        gThemeLinks.applyToMainWindow();
    if (gThemeLinks.applyToMainView)
        gThemeLinks.applyToMainView();
    if (gPrefDialogLinks.repaintMainWindow)
        gPrefDialogLinks.repaintMainWindow();
}
