#pragma once

#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CKSPane.h"

#include <array>

// The key chooser ("Choose Key"): the sixteen key choices as key pictures
// in two rows of eight (C major and the flats above, "No Key" and the
// sharps below), each with its name under it. A click on a picture takes
// its key at once; the arrow keys move the highlight and Done (or Return)
// takes the highlighted one. The result of the run is the chosen index + 1
// (0: closed without a choice).
class CChooseKeyDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 830;
    static constexpr int FRAME_HEIGHT = 290;
    static constexpr int PANE_WIDTH = 88;
    static constexpr int PANE_HEIGHT = 90;
    static constexpr int PANE_STAFF_SPACE = 6;

    CChooseKeyDlg();

    // The frame, Done alone, the sixteen pictures with the index highlighted.
    void BuildKeyGrid (int chooserIndex);

    // Every picture's key name under it, on one line, squeezed to 0.7 at most.
    void paint (juce::Graphics& g) override;

    // A release on a picture (handed up by it) takes that picture's key.
    void mouseUp (const juce::MouseEvent& event) override;

    // The arrows without modifiers move the highlight (left and right by
    // one within 0-15, up and down between the rows); other keys go to the
    // dialog base (Return presses Done, Escape closes with 0).
    bool keyPressed (const juce::KeyPress& key) override;

    // Done takes the highlighted key.
    void buttonClicked (juce::Button* button) override;

    // The pictures' highlights from the index, and repainted.
    void ShowSelection();

    // The rectangle of picture i (dialog coordinates): x 10 + 90 per column,
    // y 10 for 0-7 and 130 for 8-15.
    static juce::Rectangle<int> PaneBounds (int index);

    std::int32_t m_selected = 0;
    std::array<CKSPane, 16> m_panes;
};

// Runs the chooser as a call-out pointing at a 10 x 10 rectangle at the
// screen point with the index highlighted; the chosen index (0-15), or -1
// when it was closed without a choice.
int RunChooseKeyDlg (juce::Point<int> screenPoint, int chooserIndex);
