#include "ui/palettes/CTextFontPanel.h"

#include "commands/PanelItemCommands.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>
#include <cmath>

// Both buttons as wide as the wider text in the interface font at 15.
CTextFontPanel::CTextFontPanel()
    : CFontSectionPane (160, 2)
{
    SetTitle ("Text Font");
    const juce::Font font = InterfaceFont (15.0f);
    const juce::String makeDefault = TRANS ("Make default");
    const juce::String replace = TRANS ("Replace in score");
    const int width = ButtonWidthFor (static_cast<int> (std::ceil (font.getStringWidthFloat (makeDefault))),
                                      static_cast<int> (std::ceil (font.getStringWidthFloat (replace))));
    AddButton (m_defaultButton, this, { 10, 154, width, 21 }, 0, makeDefault);
    AddButton (m_replaceButton, this, { 10, 178, width, 21 }, 0, replace);
    ShowFont (gTextFont);
}

// The larger + 4.
int CTextFontPanel::ButtonWidthFor (int makeDefaultWidth, int replaceWidth)
{
    return std::max (makeDefaultWidth, replaceWidth) + 4;
}

// Centred, one under the other.
void CTextFontPanel::resized()
{
    CFontSectionPane::resized();
    const int x = (getWidth() - m_defaultButton.getWidth()) / 2;
    m_defaultButton.setTopLeftPosition (x, m_defaultButton.getY());
    m_replaceButton.setBounds (x, m_defaultButton.getY() + 24, m_defaultButton.getWidth(), 21);
}

// "Make default" to the page; "Replace in score" for the page's type.
void CTextFontPanel::ButtonPressed (juce::Button* button)
{
    if (button == &m_defaultButton && m_onMakeDefault)
        m_onMakeDefault();
    else if (button == &m_replaceButton && m_textType)
        ChangeTextFont (m_textType(), m_font);
}
