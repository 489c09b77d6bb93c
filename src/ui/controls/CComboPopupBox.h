#pragma once

#include "ui/controls/CComboBox.h"

// A combo box whose list opens as a pop-up menu of several columns.
class CComboPopupBox : public CComboBox
{
public:
    // Builds the menu and shows it at the box; a choice selects its item.
    void mouseDown (const juce::MouseEvent& event) override;

    // The menu of the items: separators for "/n" or line-break items (never
    // first, never two in a row), ticks on the selected item.
    juce::PopupMenu BuildMenu() const;

    // The columns for n entries: n / 32 for a multiple of 32, else
    // trunc(sqrt(n) x 0.5), one fewer beyond 128 (0 lets the menu choose).
    static int ColumnsFor (int entries);
};
