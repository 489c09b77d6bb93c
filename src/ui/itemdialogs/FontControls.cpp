/*
 * Moves a font record out to its row of controls and brings a newly picked font back into the
 * record and the button.
 */
#include "ui/itemdialogs/FontControls.h"

#include "render/FontTable.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CFontListBox.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"

#include <algorithm>

// See the header.
void ShowFontInControls (const TFontInfo& font, CMenuButton& button, CNumeric& size, CComboBox& style)
{
    button.setButtonText (GetFontName (font.m_id));
    size.SetRange (ITEM_FONT_MIN_SIZE, ITEM_FONT_MAX_SIZE, font.m_size);
    // Item ids start at 1 because JUCE keeps 0 for no selection: style 2 selects id 3, and a stray
    // 7 is clamped to 3.
    style.setSelectedId (std::clamp<int> (font.m_style, 0, 3) + 1, juce::dontSendNotification);
}

// See the header.
bool ChooseFontBelow (CMenuButton& button, TFontInfo& font, int listHeight)
{
    const int chosen = CFontListBox::RunBelow (button, font.m_id, listHeight);
    // Released before the test, so a cancelled list leaves the button up too.
    button.setToggleState (false, juce::dontSendNotification);
    if (chosen < 0)
        return false;
    font.m_id = static_cast<std::int16_t> (chosen);
    button.setButtonText (GetFontName (chosen));
    return true;
}
