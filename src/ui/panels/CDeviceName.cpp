#include "ui/panels/CDeviceName.h"

#include "prefs/TPrefs.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

namespace
{
    constexpr juce::uint32 DEVICENAME_STEEL_FILL = 0xff2e5678;   // steel blue darkened by 0.5
    constexpr juce::uint32 DEVICENAME_SILVER = 0xffc0c0c0;
    constexpr juce::uint32 DEVICENAME_GREY = 0xff5b5b5b;        // grey darkened by 0.4
    constexpr float DEVICENAME_TEXT_HEIGHT = 14.0f;
    constexpr float DEVICENAME_SQUEEZE = 0.7f;
}

// See the header.
void CDeviceName::SetText (const juce::String& text, int fontStyle)
{
    m_text = text;
    m_fontStyle = fontStyle;
    repaint();
}

// The first theme has the panel colour and a grey outline, the others a
// steel-blue box with a silver one.
void CDeviceName::paint (juce::Graphics& g)
{
    const bool firstTheme = ThemeIndex() == 0;
    g.fillAll (juce::Colour (firstTheme ? gPrefs.m_theme.panelBackC : DEVICENAME_STEEL_FILL));
    g.setColour (juce::Colour (firstTheme ? DEVICENAME_GREY : DEVICENAME_SILVER));
    g.drawRect (getLocalBounds(), 1);
    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    g.setFont (InterfaceFont (DEVICENAME_TEXT_HEIGHT, m_fontStyle));
    g.drawFittedText (m_text, getLocalBounds(), juce::Justification::centred, 1, DEVICENAME_SQUEEZE);
}
