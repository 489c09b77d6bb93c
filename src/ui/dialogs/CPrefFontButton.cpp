/*
 * Edits a font record held elsewhere, writing the chosen id straight into it and showing its name.
 */
#include "ui/dialogs/CPrefFontButton.h"

#include "render/FontTable.h"
#include "ui/controls/CFontListBox.h"

// See the header.
void CPrefFontButton::SetFont (TFontInfo* font)
{
    m_pFont = font;
    setButtonText (font != nullptr ? gFontNames[font->m_id] : juce::String());
}

// See the header.
void CPrefFontButton::clicked()
{
    if (m_pFont == nullptr)
        return;
    const int chosen = CFontListBox::RunBelow (*this, m_pFont->m_id);
    // Zero is a valid id; a negative answer leaves record and text unchanged.
    if (chosen >= 0)
    {
        m_pFont->m_id = static_cast<std::int16_t> (chosen);
        setButtonText (gFontNames[chosen]);
    }
    // Also reached when nothing was chosen.
    setToggleState (false, juce::dontSendNotification);
}
