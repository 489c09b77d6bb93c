#pragma once

#include "ui/controls/CSectionPane.h"

#include <functional>

// The "Text Type" section of the text page: six rows ("Measure",
// "System", "Rehearsal", "Page", "Expression", "Part Extraction"), the
// selected one drawn highlighted. A press on a row hands it to the page.
// A row chooses what the text tool puts in: while that tool waits
// (InsertToolRefused) the rows are dimmed and take no press.
class CTextSection : public CSectionPane
{
public:
    static constexpr int NUM_ROWS = 6;

    // Row i: (10, 28 + 25 i, width - 20, 21).
    static juce::Rectangle<int> RowBounds (int row, int sectionWidth);
    // The row under a point; -1 outside the six rows.
    int RowAt (juce::Point<int> point) const;
    // The row texts, untranslated.
    static const char* RowText (int row);
    // Whether a press on a row would do something now.
    bool RowsAnswered() const;

    // The rows, dimmed while they wait.
    void paint (juce::Graphics& g) override;
    // The row pressed to the page; nothing while the rows wait.
    void mouseDown (const juce::MouseEvent& event) override;

    int m_selectedRow = 0;
    // The page's choice of a row.
    std::function<void (int row)> m_onSelect;
};
