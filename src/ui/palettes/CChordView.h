#pragma once

#include "ui/controls/CPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

struct CGuitarFrame;

// The chord page's frame grid: four columns and five rows of cells showing
// the chord library's guitar frames of the page's chord, in library order.
// A press chooses a frame (and applies it to the selected chord symbol), a
// double click or the right button's "Edit Frame" edits it in the frame
// editor, "Remove Frame" takes a user frame out of the library, a drop of a
// frame dragged from this grid onto another cell moves it there in the
// library, and a drag of more than ten pixels carries the frame to the page
// as "FrameDrop" (through gDragFramePane). While the grid is disabled (the
// chord entry waits for the full score) it is drawn dimmed and takes no
// press.
//
// The grid also holds the page's chord (tuning, root, suffix, bass) and its
// matches, which the chord page reads and writes.
class CChordView : public CPane,
                   public juce::DragAndDropContainer,
                   public juce::DragAndDropTarget
{
public:
    // The cells shown: four columns of five rows.
    static constexpr int NUM_CELLS = 20;
    static constexpr int GRID_COLUMNS = 4;
    static constexpr int GRID_ROWS = NUM_CELLS / GRID_COLUMNS;
    static constexpr int START_CELL_PIXELS = 50;
    // The pop-up menu's items.
    static constexpr int EDIT_FRAME_ITEM = 1;
    static constexpr int REMOVE_FRAME_ITEM = 2;

    CChordView();
    ~CChordView() override;

    // Cell i (0-19): ((i mod columns) x cell + 3, (i div columns) x cell + 3,
    // cell - 1, cell - 1).
    juce::Rectangle<int> GetCellRect (int cell) const;
    // The cell under a point of the view, -1 outside all twenty.
    int FindCell (juce::Point<int> point) const;
    // The library index of the frame a cell shows, -1 for an empty cell.
    int GetCellFrame (int cell) const;

    // The bevelled box and the one-pixel separators between the cells.
    void DrawGrid (juce::Graphics& g);
    // Edits a library frame in the frame editor pointing at a cell
    // rectangle (view coordinates). Accepted: the frame loses its factory
    // mark, is added again when no frame of the chord was chosen, and the
    // user library is saved when any of its bytes changed. False when the
    // index names no frame or the editor was cancelled.
    bool EditLibraryFrame (int libraryIndex, juce::Rectangle<int> cellRect);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // Side of one cell, pixels: 50, then the page width / 4 - 10.
    std::int32_t m_cellPixels = START_CELL_PIXELS;
    std::int32_t m_gridColumns = GRID_COLUMNS;
    // Which of the chord's frames is chosen (0 the first), -1 none.
    std::int32_t m_chosenFrame = 0;
    // The number of library frames of the chord (m_matchIndices' size).
    std::int32_t m_matchCount = 0;
    // The page's chord: the library tuning, root and bass (pitch classes
    // 0-11, C 0) and suffix (0-83).
    std::int32_t m_chordTuning = 0;
    std::int32_t m_chordRoot = 0;
    std::int32_t m_chordSuffix = 0;
    std::int32_t m_chordBass = 0;
    // The library indices of the chord's frames in library order. It grows
    // with the library; only the first twenty are shown.
    std::vector<int> m_matchIndices;

private:
    // A new default frame of the page's chord (no fingering, the tuning's
    // strings, four frets).
    void MakeDefaultFrame (CGuitarFrame& frame) const;
    // The drag pane takes a cell's rectangle and, for a filled cell, a copy
    // of its frame.
    void LoadDragPane (int cell);
    // "Edit Frame" or a double click on a cell.
    void EditCell (int cell);
    // "Remove Frame": a user frame comes out of the library; true when one
    // did.
    bool RemoveCellFrame();
    // After a choice: the matches again, repaints, and with applyToScore
    // the chosen frame applied to the selected chord symbol.
    void FinishChoice (bool applyToScore);
};
