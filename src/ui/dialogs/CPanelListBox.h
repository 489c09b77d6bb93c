#pragma once

#include "ui/controls/CListBox.h"

#include <vector>

// A list box of the instrument browser's columns: transparent, white text,
// each row tagged with its patch index (-1 for a menu row, drawn with an
// arrow; patch rows sky blue). A selection made by the user reaches the
// browser pane that holds the list; a double click ends the picker with 1.
class CPanelListBox : public CListBox
{
public:
    CPanelListBox();

    // A selected row on a light rounded background in dark grey; a menu
    // row's arrow at the right.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // The base list box's click.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    // The click, then the picker ends as by "Done" (without its bookkeeping).
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    // A selected row goes to the browser's RowSelected, unless a selection
    // is already being applied (gBrowseSelecting).
    void selectedRowsChanged (int lastRow) override;

    std::vector<int> m_tags;   // the rows' patch indices, -1 for menu rows
    int m_column = 0;          // the browser column the list shows
};

// Set while a browser row selection is applied, so that the selections of
// the rebuild it starts do not come back as new choices.
extern bool gBrowseSelecting;
