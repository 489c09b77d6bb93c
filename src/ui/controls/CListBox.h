#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list box of text rows that is its own model, with a caption label kept
// 20 pixels above it: a click shows the row in the caption and posts the
// row index as a command message (panes derived from it answer it in
// handleCommandMessage); typing a row's exact text into the caption
// selects that row.
class CListBox : public juce::ListBox, public juce::ListBoxModel, public juce::Label::Listener
{
public:
    CListBox();

    // The framework's layout, then the caption above the list.
    void resized() override;
    int getNumRows() override;
    // The selected row on a gradient while enabled; the text indented.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // The caption shows the row; the row index is posted.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    // The caption shows the last selected row.
    void selectedRowsChanged (int lastRow) override;
    // Every row whose text equals the caption's exactly is selected.
    void labelTextChanged (juce::Label* label) override;
    // Empties the row texts and the second list, releasing their storage;
    // the caller refreshes the list (updateContent) afterwards.
    void Clear();

    juce::Label m_caption;
    int m_textIndent = 4;
    juce::StringArray m_rows;
    juce::StringArray m_extra;    // a second list for derived panes
};
