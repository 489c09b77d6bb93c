#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>

struct TOffsetSettings;

// "Set Playback Time" (420 x 240 with Done and Cancel): for every symbol
// the playback offset and "Play"; for chord symbols and guitar frames the
// hold (quarters and units), the roll and the velocity. Every control
// writes its setting at once; the settings keep their changes after Cancel
// too.
class COffsetDlg : public CDialog
{
public:
    static constexpr int WIDTH = 420;
    static constexpr int HEIGHT = 240;
    static constexpr int CLOCKS_PER_QUARTER = 480;
    // The hold is kept in a signed 16-bit field.
    static constexpr int MAX_HOLD = 32767;

    explicit COffsetDlg (TOffsetSettings& settings);

    // The velocity made 80 while it is 0, the two groups from the
    // settings, then Done and Cancel.
    void BuildControls() override;
    // A box stores its state; Done 1, Cancel 0.
    void buttonClicked (juce::Button* button) override;
    // The changed field into its setting; the hold from both its fields,
    // at most MAX_HOLD; hold and velocity at least 1.
    void labelTextChanged (juce::Label* label) override;

    TOffsetSettings& m_settings;
    CGroupBox m_allBox;
    CGroupBox m_frameBox;
    CCheckBox m_offsetOn;
    CCheckBox m_play;
    CCheckBox m_holdOn;
    CCheckBox m_rollOn;
    CCheckBox m_velocityOn;
    CNumeric m_offset;
    CNumeric m_holdQuarters;
    CNumeric m_holdUnits;
    CNumeric m_rollStart;
    CNumeric m_rollEnd;
    CNumeric m_velocity;
    // "clocks" after the offset, "qtrs and", "clocks" after the hold, "to",
    // "clocks" after the roll.
    std::array<CLabel, 5> m_labels;
};

// Built, titled "Set Playback Time" and run; true for Done.
bool RunOffsetDlg (TOffsetSettings& settings);
