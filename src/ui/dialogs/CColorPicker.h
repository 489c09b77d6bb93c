#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPopover.h"

#include <array>

// The palette colour picker, run as a call-out: a preview bar, 122 swatches
// in rows of 16, "Done" and optionally "Cancel". The run returns the chosen
// index + 1, or 0 when cancelled.
class CColorPicker : public CPopover
{
public:
    CColorPicker (int initialIndex, bool withCancel);

    // The preview and the swatches (their cells kept for the presses).
    void PaintContents (juce::Graphics& g) override;

    // A swatch selects; a double click ends the run with it. Elsewhere the
    // press starts a drag of the bubble.
    void mouseDown (const juce::MouseEvent& event) override;

    // Return takes the selected colour, as "Done" does.
    int ReturnResult() const override { return m_selected + 1; }

    // "Done" ends with selected + 1, "Cancel" with 0.
    void buttonClicked (juce::Button* button) override;

    // The cell of swatch i.
    static juce::Rectangle<int> SwatchBounds (int index);

    static constexpr int SWATCHES = 122;

    CButton m_done;
    CButton m_cancel;
    int m_selected = 0;
    std::array<juce::Rectangle<int>, 128> m_cells {};
};

// The picker for "Set Color": with Cancel, 350 x 220, centred on the main
// display and run in place; the chosen index + 1, or 0 (or -1 when closed
// by Escape or a click outside) when nothing was chosen.
int RunSetColorPicker (int initialIndex);
