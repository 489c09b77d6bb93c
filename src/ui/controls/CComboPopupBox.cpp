/*
 * Replaces the combo box's own list with a modal menu. A press builds the menu from the items,
 * counts its entries to pick the number of columns, waits for the choice and selects that item.
 * The menu's IDs are item positions + 1, not the items' own IDs, and mouseDown undoes that shift.
 */
#include "ui/controls/CComboPopupBox.h"

#include <cmath>

// Separators and entries in item order.
juce::PopupMenu CComboPopupBox::BuildMenu() const
{
    juce::PopupMenu menu;
    // Starts true so that a separator item at the top adds nothing.
    bool lastWasSeparator = true;

    for (int i = 0; i < getNumItems(); ++i)
    {
        const juce::String text = getItemText (i);

        if (text == "/n" || text.startsWithChar ('\n') || text.startsWithChar ('\r'))
        {
            if (! lastWasSeparator)
                menu.addSeparator();
            lastWasSeparator = true;
            continue;
        }

        juce::PopupMenu::Item item (text);
        // Separators use up positions too: "A", "/n", "B" give IDs 1 and 3. A result of 0 means
        // the menu closed without a choice.
        item.itemID = i + 1;
        item.colour = juce::Colours::black;
        item.isEnabled = true;
        item.isTicked = i == getSelectedItemIndex();
        menu.addItem (item);
        lastWasSeparator = false;
    }

    return menu;
}

// By the rule of 32.
int CComboPopupBox::ColumnsFor (int entries)
{
    if (entries % 32 == 0)
        return entries / 32;

    // 40 entries give 3 (6.32 x 0.5 = 3.16), 130 give 5 - 1 = 4, and 1 to 3 give 0.
    const int columns = static_cast<int> (std::sqrt (static_cast<double> (entries)) * 0.5);
    return entries > 128 ? columns - 1 : columns;
}

// Shown modally at the box; the main view takes the focus afterwards.
void CComboPopupBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    juce::PopupMenu menu = BuildMenu();
    int entries = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            ++entries;

    const int result = menu.showMenu (juce::PopupMenu::Options().withTargetComponent (this)
                                          .withMaximumNumColumns (ColumnsFor (entries)));
    if (result > 0)
        setSelectedId (getItemId (result - 1), juce::sendNotificationAsync);

    if (gComboFocusTarget != nullptr && gComboFocusTarget->isShowing())
        gComboFocusTarget->grabKeyboardFocus();
}
