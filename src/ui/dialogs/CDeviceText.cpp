/*
 * Paints a stored string in theme-dependent colours; SetText replaces the string and its style
 * together and requests the repaint that shows them.
 */
#include "ui/dialogs/CDeviceText.h"

#include "prefs/TPrefs.h"
#include "ui/controls/ControlFonts.h"

namespace
{
    constexpr juce::uint32 DEVICE_TEXT_BLUE_BACK = 0xff2e5678;    // steel blue darkened by half
    constexpr juce::uint32 DEVICE_TEXT_DARK_FRAME = 0xff5b5b5b;   // grey darkened by 0.4
    constexpr juce::uint32 DEVICE_TEXT_LIGHT_FRAME = 0xffc0c0c0;  // silver
}

// See the header.
void CDeviceText::paint (juce::Graphics& g)
{
    const bool firstTheme = gPrefs.m_themeIndex == 0;
    // Theme index 0 takes its background from the editable theme record, any other index the fixed
    // blue; the text colour comes from the record in both cases.
    g.fillAll (juce::Colour (firstTheme ? gPrefs.m_theme.editC[0] : DEVICE_TEXT_BLUE_BACK));
    g.setColour (juce::Colour (firstTheme ? DEVICE_TEXT_DARK_FRAME : DEVICE_TEXT_LIGHT_FRAME));
    g.drawRect (getLocalBounds(), 1);
    g.setFont (InterfaceFont (14.0f, m_fontStyle));
    g.setColour (juce::Colour (gPrefs.m_theme.editC[1]));
    g.drawFittedText (m_text, getLocalBounds(), juce::Justification::centred, 1, 0.7f);
}

// See the header.
void CDeviceText::SetText (const juce::String& text, int fontStyle)
{
    m_text = text;
    m_fontStyle = fontStyle;
    repaint();
}
