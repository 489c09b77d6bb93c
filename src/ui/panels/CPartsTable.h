#pragma once

// The table at the top of the parts panel: "Master Score" in row 0, then
// every line of every part of the main score (PartRows), with the columns
// "Part Name", "Voice" and "Divisi". The part's first line shows the part's
// name, later lines their track's name indented. The table keeps no data of
// its own: every row is read from the parts list when it is painted or
// clicked. It paints its own frame, title and column heads (the list box's
// header is hidden). Selecting a row tells the owner and shows that score:
// row 0 the master score, another row the part holding the line; clicks on
// cells go to the owner.

#include "ui/controls/CPane.h"
#include "ui/controls/CScroLLBarLF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CPartsTable : public CPane, public juce::TableListBoxModel
{
public:
    static constexpr int ROW_HEIGHT = 16;
    static constexpr int LIST_X = 4;
    static constexpr int LIST_Y = 72;
    static constexpr int LIST_WIDTH = 275;
    // The table is this much taller than its list.
    static constexpr int FRAME_EXTRA = 76;
    static constexpr int NAME_COLUMN = 1;
    static constexpr int VOICE_COLUMN = 2;
    static constexpr int DIVISI_COLUMN = 3;

    CPartsTable();
    ~CPartsTable() override;

    // The list box as a child under the column heads, its look, 16-pixel
    // rows with several selectable, and the three columns.
    void SetupColumns();

    // 1 + the lines of all parts; 0 without a main score.
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    // To the owner.
    void cellClicked (int row, int column, const juce::MouseEvent& event) override;
    // The owner first, then the row's score shown (ShowRowScore).
    void selectedRowsChanged (int lastRowSelected) override;

    // The frame, the title "Active Part" and the column heads.
    void paint (juce::Graphics& g) override;

    // The text a cell shows ("Master Score" in row 0's name; a voice as
    // "All" or its number; "On" or "Off"), empty for none.
    static juce::String CellText (int row, int column);
    // Row 0: the master score shown (the part views closed, current part
    // -1); another row: its part extracted and shown again.
    static void ShowRowScore (int row);

    // The owner's answers (set by the panel).
    std::function<void (int row)> m_onSelectRow;
    std::function<void (int row, int column, const juce::MouseEvent& event)> m_onCellClicked;

    juce::TableListBox m_list;
    CScroLLBarLF m_look;
};
