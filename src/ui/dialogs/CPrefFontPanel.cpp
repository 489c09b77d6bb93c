#include "ui/dialogs/CPrefFontPanel.h"

#include "ui/dialogs/CPrefFontButton.h"

// A child of this pane, so its list opens here, under it.
void CPrefFontPanel::AddFontButton (CPrefFontButton& button, TFontInfo& font, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (button);
    button.setBounds (bounds);
    button.SetFont (&font);
    m_buttons.addIfNotAlreadyThere (&button);
}

// Each button reads its record again.
void CPrefFontPanel::ShowFonts()
{
    for (auto* button : m_buttons)
        button->SetFont (button->m_pFont);
}
