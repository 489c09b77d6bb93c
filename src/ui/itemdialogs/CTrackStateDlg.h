#pragma once

// "Hollywood Lines": per track whether the Hollywood meter is drawn on it,
// and the five Hollywood-line values of the measure (line thickness, x and
// y offset, top and bottom gap, in 1/4 points). Bound to a TMeterDisplay;
// Done copies the numbers into its first five values (the sixth, the
// measure's centerHPos, is left alone) and ends with 1. The last ticked
// "Show" box cannot be cleared.

#include "commands/TMeterDisplay.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>
#include <memory>
#include <vector>

class CScore;

class CTrackStateDlg : public CDialog
{
public:
    static constexpr int WIDTH = 396;
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int EXTRA_HEIGHT = 200;

    // Bound to the block; the controls are built at once for the score's
    // tracks (at most the block's).
    CTrackStateDlg (CScore& score, TMeterDisplay& display);

    // The track rows with their boxes, the note on units and the five
    // numbers, then Done and Cancel.
    void BuildControls() override;
    // A box writes its track's flag, unless it was the last one ticked
    // (ticked again, alert sound); Done copies the numbers and ends with 1,
    // Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    CScore& m_score;
    TMeterDisplay& m_display;
    int m_numTracks = 0;
    CLabel m_trackTitle, m_showTitle, m_units, m_thicknessLabel, m_offsetsLabel, m_gapsLabel;
    std::vector<std::unique_ptr<CLabel>> m_trackNames;
    std::vector<std::unique_ptr<CCheckBox>> m_showBoxes;
    std::array<CNumeric, 5> m_values;
};

// Runs the dialog on a block, titled "Hollywood Lines" (the entry of
// gMeterDialogLinks): 1 on Done, 0 when cancelled.
int RunTrackStateDlg (CScore& score, TMeterDisplay& display);
