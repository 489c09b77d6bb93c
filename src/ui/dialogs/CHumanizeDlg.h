#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CNumeric.h"

#include <array>

struct THumanizeAmounts;

// "Humanize" (360 x 150 with Done and Cancel): four rows, each a box and
// its random amount (start times, end times, velocities, tempos). A box is
// on while its amount is not 0. Done stores each row's amount, or 0 for a
// box that is off; Cancel changes nothing.
class CHumanizeDlg : public CDialog
{
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 150;
    static constexpr int NUM_ROWS = 4;
    static constexpr int MAX_AMOUNT = 1000;

    explicit CHumanizeDlg (THumanizeAmounts& amounts);

    // The four rows from the amounts, then Done and Cancel.
    void BuildControls() override;
    // Done stores the rows and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    THumanizeAmounts& m_amounts;
    std::array<CCheckBox, NUM_ROWS> m_boxes;
    std::array<CNumeric, NUM_ROWS> m_fields;
};

// Built, titled "Humanize" and run over the program-wide amounts; true for
// Done.
bool RunHumanizeDlg (THumanizeAmounts& amounts);
