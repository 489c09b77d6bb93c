#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPopover.h"

#include <vector>

// The track picture chooser, run as a call-out titled "Choose Track Image":
// a grid of the built-in instrument pictures, one cell per distinct picture
// (known by the instrument-table row that first uses it), a "None" cell,
// "Done" and "Cancel". The run ends with 1 for a choice (Done, Return, a
// double-click on a cell) and 0 or -1 when cancelled (Cancel, Escape, a
// click outside).
class CPickImage : public CPopover
{
public:
    // The grid: 8 rows of 10 cells of 60 x 60 pixels, cell (r, c) at
    // (2 + 60c, 2 + 60r), the pictures in list order row by row, then the
    // "None" cell.
    class CImagePane : public CPane
    {
    public:
        static constexpr int CELL = 60;
        static constexpr int ROWS = 8;
        static constexpr int COLUMNS = 10;

        CImagePane();

        // The cell of a place in the grid.
        static juce::Rectangle<int> CellBounds (int row, int column);
        // The cell of the n-th listed picture.
        juce::Rectangle<int> PictureCell (int n) const;
        // The "None" cell: in the last row, right after the last picture
        // when the pictures reach that row, else at its start.
        juce::Rectangle<int> NoneCell() const;

        // The light rounded ground, the pictures with their shadows, the
        // frame around the selection and the "None" cell.
        void paint (juce::Graphics& g) override;
        // A picture's cell selects it, the "None" cell selects nothing (-1).
        void mouseDown (const juce::MouseEvent& event) override;
        // The release of a double-click chooses the cell at once.
        void mouseUp (const juce::MouseEvent& event) override;
        // Over a picture the tooltip names its instrument; elsewhere it stays.
        void mouseMove (const juce::MouseEvent& event) override;

        std::vector<int> m_pictures;   // instrument-table rows, in grid order
        int m_selected = -1;           // an instrument-table row, -1 for "None"

    private:
        // The listed picture at a point, -1 for none.
        int PictureAt (juce::Point<int> point) const;

        std::vector<juce::Image> m_images;   // decoded once, null where a picture cannot be
    };

    static constexpr int WIDTH = 608;
    static constexpr int HEIGHT = 566;

    // The grid with the initial row (-1 for "None") selected, the buttons.
    explicit CPickImage (int initialIndex);

    // Return or the keypad Enter end with 1, Escape with 0 (without Shift,
    // Ctrl or Alt); every key is taken.
    bool keyPressed (const juce::KeyPress& key) override;
    // Done ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    CImagePane m_pane;
    CButton m_done;
    CButton m_cancel;
};

// Runs the chooser pointing at a screen point with the track's picture row
// (-1 for none): -1 when cancelled, 0 for "None", the chosen row + 1.
int ChooseTrackImage (int currentIndex, juce::Point<int> screenPoint);
