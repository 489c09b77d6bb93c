#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"

#include <array>

// The palette key dialog: it waits for one key stroke that inserts a
// symbol of the dynamics-and-expressions palette (command 0x3600) or the
// articulations-and-ornaments palette (0x3601). "Edit Keys" turns it into
// the key editor of the palette's two groups: every symbol in a cell with
// its key, a selected cell taking the next key typed, backspace or delete
// clearing it, a key the group already uses refused with the alert sound.
class CGetMetaKeyDlg : public CDialog
{
public:
    static constexpr int DYNAMICS_COMMAND = 0x3600;
    static constexpr int ARTICULATIONS_COMMAND = 0x3601;
    // Groups: 0 dynamics, 1 expressions, 2 articulations, 3 ornaments.
    static constexpr int NUM_COLUMNS = 9;
    static constexpr int CELL_WIDTH = 80;

    // Capture mode, 340 x 150; preset 0 of a kind whose first map is empty.
    explicit CGetMetaKeyDlg (int command);

    // Escape ends with 0; in capture mode any other key is kept and ends
    // with 1; in edit mode it clears, refuses or sets the selected slot.
    // Every key is consumed.
    bool keyPressed (const juce::KeyPress& key) override;

    // "Edit Keys", the two tabs, "Default", "Finale", Done and Cancel.
    void buttonClicked (juce::Button* button) override;

    // In edit mode the cell under the press becomes the selected one.
    void mouseDown (const juce::MouseEvent& event) override;

    // The frame and grid of the current group's cells with their symbols
    // and keys (edit mode only).
    void paint (juce::Graphics& g) override;

    // Edit mode: 850 x 450, labels, tabs and preset buttons.
    void EnterEditMode();

    // The current group's map.
    juce::Array<juce::KeyPress>& CurrentMap() const;
    // Cells of the current group, and its rows and cell height.
    int CellCount() const;
    int RowCount() const;
    int CellHeight() const;
    // The rectangle of a cell.
    juce::Rectangle<int> CellBounds (int cell) const;

    int m_kind = 0;
    int m_group = 0;
    juce::Image m_icons;   // the icons of the group's symbols
    int m_selected = -1;
    bool m_editMode = false;
    juce::KeyPress m_key;

    // The buttons come first: "Edit Keys" and the two tabs, then the two
    // preset buttons; then the three labels.
    CButton m_editKeys;
    std::array<CButton, 2> m_tabs;
    CButton m_default, m_finale;
    CLabel m_prompt;
    CLabel m_clickHelp, m_clearHelp;

private:
    void SelectGroup (int group);
};
