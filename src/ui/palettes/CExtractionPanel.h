#pragma once

#include "ui/controls/CSectionPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Part Extraction Text" section of the text page: the eight words part
// extraction understands ("divisi", "unison", "tutti", "solo", "a1" ...
// "a4") in rows of three. A press selects one for the text tool (the tool
// record's m_sub the cell, m_extractKind its kind) and readies its drag;
// any movement then drags it onto the page as an "ExprDrop". While the
// text tool waits (InsertToolRefused) the cells are dimmed and take no
// press, and so no drag.
class CExtractionPanel : public CSectionPane, public juce::DragAndDropContainer
{
public:
    static constexpr int NUM_CELLS = 8;
    static constexpr int NUM_KINDS = 7;

    // The kind of a cell: the cell, less 1 from "tutti" on ("unison" and
    // "tutti" share kind 1).
    static int KindOfCell (int cell);
    // The cell of a kind (0 0, 1 1, 2 3 ... 6 7); -1 outside 0-6.
    static int CellOfKind (int kind);
    // The word of a cell; empty outside the eight.
    static juce::String CellText (int cell);

    // (column width x (i mod 3) + (width - 3 column width) / 2, row height x
    // (i div 3) + 30, column width, row height).
    juce::Rectangle<int> GetCellRect (int cell) const;
    // The selected cell's word (the text tool's text).
    juce::String GetSelectedText() const { return CellText (m_selectedCell); }
    // Whether a press on a cell would do something now.
    bool CellsAnswered() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    int m_selectedCell = -1;
    int m_rowHeight = 20;
    int m_columnWidth = 0;
};
