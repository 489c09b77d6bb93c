#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CSectionPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

// The "Expressions" section of the text page: every entry of the
// expression library as a cell of a three-column grid, the factory entries
// first and the user's below a separator line. A press selects the entry a
// click into the score inserts; a drag of more than ten pixels drops it onto
// the page ("ExprDrop"); "Insert", "Edit", "Delete" and a double click
// change the library; typed letters select an entry by its name. While
// the text tool waits (InsertToolRefused) the cells are dimmed and take no
// press, and so no drag; the library's buttons stay.
class CExprPanel : public CSectionPane, public juce::DragAndDropContainer
{
public:
    // The description of the expression drags the page view accepts.
    static inline const juce::String DRAG_DESCRIPTION { "ExprDrop" };
    // A drag starts once the mouse is more than this far from the press.
    static constexpr int DRAG_THRESHOLD = 10;
    // Typed letters go on one search while they come this close together.
    static constexpr int TYPE_AHEAD_MS = 750;
    // The grid's top.
    static constexpr int GRID_TOP = 50;

    CExprPanel();

    // The cell of row j (the j-th cell drawn).
    juce::Rectangle<int> GetCellRect (int row) const;
    // "Delete" only for a selected user entry.
    void UpdateDeleteButton();
    // Whether a press on a cell would do something now.
    bool CellsAnswered() const;
    // Selects by typed letters; true when the key was used.
    bool TypeAhead (const juce::KeyPress& key);
    bool TypeAhead (const juce::KeyPress& key, juce::int64 nowMs);
    // The y of the separator line of the last paint; -1 when none was drawn.
    int GetSeparatorY() const { return m_separatorY; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;

    // A cell as the expression list and the part-extraction texts draw it,
    // dimmed when its press waits.
    static void PaintCell (juce::Graphics& g, juce::Rectangle<int> cell, bool selected, const juce::String& text,
                           const TFontInfo& font, bool answered = true);
    // The bounds of a drag pane at the score's zoom; without a score as
    // given (zoom 100).
    static juce::Rectangle<int> DragBounds (juce::Rectangle<int> bounds);
    // The event's modifier keys as the page view's.
    static void TakeModifiers (const juce::MouseEvent& event);

    CButton m_editButton, m_deleteButton, m_insertButton;
    // The drawn name of each library entry, by library index.
    juce::StringArray m_names;
    // (row, library index) of each cell of the last paint.
    std::vector<std::pair<int, int>> m_rows;
    int m_selected = -1;
    int m_rowHeight = 20;
    int m_columnWidth = 0;
    // The text page's layout after the library changed.
    std::function<void()> m_onLibraryChanged;

private:
    // The rows and names of the library, as paint fills them.
    void LayOutRows();

    int m_separatorY = -1;
    juce::String m_typed;
    juce::int64 m_typedDeadline = 0;
};
