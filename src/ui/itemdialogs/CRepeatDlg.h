#pragma once

// "Edit Repeat": whether a repeat bar line is drawn winged and, for an end
// repeat with its jump, how many passes it plays (gRepeatCount, 1-99, kept
// as the field changes and at Done). The opener reads "Winged repeat" back.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

class CEditRepeatTask;

class CRepeatDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 240;
    static constexpr int FRAME_HEIGHT = 130;

    CRepeatDlg();

    // The frame, "Winged repeat" set from winged and, only with a jump, the
    // "Repeat" label and the passes field showing gRepeatCount.
    void SetupControls (bool hasJump, bool winged);

    // Done keeps the passes and ends with 1; Cancel ends with 0; the box
    // toggles itself.
    void buttonClicked (juce::Button* button) override;
    // The passes field's value into gRepeatCount.
    void labelTextChanged (juce::Label* label) override;

    CCheckBox m_winged;
    CLabel m_countLabel;
    CNumeric m_count;
    bool m_bHasJump = false;
};

// The repeat task's dialog at the repeat's bar line, titled "Edit Repeat";
// Done writes the winged choice into the task; true for Done.
bool RunRepeatDlg (CEditRepeatTask& task);
