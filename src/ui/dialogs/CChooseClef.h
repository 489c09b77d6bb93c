#pragma once

#include "ui/controls/CDialog.h"

#include <array>

// The clef chooser ("Choose Clef"): the fourteen clefs of the clef table on
// small staves in two rows of seven; a click selects a clef, a double click
// takes it at once, "Done" takes the selected one. Without the allow-all
// flag (drum tracks) only the two percussion clefs can be chosen; the others
// are drawn grey.
class CChooseClef : public CDialog
{
public:
    static constexpr int NUM_CELLS = 14;
    static constexpr int CELL_WIDTH = 50;
    static constexpr int CELL_HEIGHT = 64;
    static constexpr juce::uint32 CELL_COLOUR = 0xffe0e0e0;
    static constexpr juce::uint32 GREY_CLEF_COLOUR = 0xffb0b0b0;
    static constexpr int FIRST_PERCUSSION_CLEF = 11;
    static constexpr int LAST_PERCUSSION_CLEF = 12;

    // The frame 470 x 230 with "Done".
    CChooseClef();

    // Whether a clef can be chosen under the allow-all flag.
    bool MayChoose (int clef) const;
    // The cell of a clef (dialog coordinates): left 10 + 50 x (i mod 7), top 30 or 94.
    static juce::Rectangle<int> CellBounds (int clef);

    // The cells, their staves and clefs.
    void paint (juce::Graphics& g) override;
    // A press on a clef that can be chosen selects it; a double click ends the run with it.
    void mouseDown (const juce::MouseEvent& event) override;
    // "Done" ends the run with the selected clef + 1.
    void buttonClicked (juce::Button* button) override;

    bool m_allowAll = true;
    int m_clef = 0;
    // The cells' rectangles as painted (room for 128).
    std::array<juce::Rectangle<int>, 128> m_cells {};
};

// Runs the chooser as a call-out at the point with the clef selected;
// true with the chosen clef stored, false when it was closed otherwise.
bool RunChooseClefDlg (juce::Point<int> anchor, int& clef, bool allowAll);
