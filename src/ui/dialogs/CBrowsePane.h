#pragma once

#include "ui/controls/CPane.h"
#include "ui/controls/CScroLLBarLF.h"
#include "ui/dialogs/CPanelListBox.h"
#include "ui/dialogs/TBrowseColumn.h"

#include <array>

// The instrument browser of the instrument picker: the menu tree of the
// picker's device definition in up to five side-by-side columns (the top
// level, then the contents of the chosen menu, submenu, section and group).
// Each column lists the sub-entries of its level, then the patches that sit
// directly there. The selection lives in the picker (gPickInstrument).
class CBrowsePane : public CPane
{
public:
    static constexpr int MAX_COLUMNS = 5;

    // The five lists as hidden children, with the pane's scroll-bar look.
    CBrowsePane();
    ~CBrowsePane() override;

    // Rebuilds every column from the picker's selection and shows them in
    // the lists; levels that have nothing to show lose their selection.
    void BuildColumns();
    // Applies a chosen row of a column to the picker's selection; a chosen
    // sub-entry rebuilds the columns.
    void RowSelected (int column, int row);
    // The rectangle of a column: an equal share of the inner width (the
    // bounds less 3 on every side), one pixel narrower. Only while at least
    // one column exists.
    juce::Rectangle<int> ColumnRect (int column) const;

    // The columns' frames, or the empty-state message without columns.
    void paint (juce::Graphics& g) override;

    // The message shown when the port has no definition to browse.
    static juce::String EmptyMessage() { return "There was no definition file found!"; }

    int m_columnCount = 0;
    int m_menuCount = 0;
    int m_subMenuCount = 0;
    int m_sectionCount = 0;
    int m_groupCount = 0;
    int m_instrumentCount = 0;
    std::array<TBrowseColumn, MAX_COLUMNS> m_columns;
    CScroLLBarLF m_scrollBarLF;
    std::array<CPanelListBox, MAX_COLUMNS> m_lists;

private:
    // One column of sub-entries and the patches at a level path; added when
    // it has rows, else the level's selection is cleared. The count of
    // sub-entries is returned.
    int AddLevelColumn (int kind, int& selection, const std::array<int, 4>& path);
    // The lists follow the columns.
    void FillLists();
};
