#pragma once

#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <cstdint>

// "Set Stem Height": the default stem or a height in spaces (two
// decimals). The height it edits is in quarter spaces; 14 is the default.
class CStemDlg : public CDialog
{
public:
    static constexpr int DEFAULT_HEIGHT = 14;
    // The field's range, hundredths of a space.
    static constexpr int MIN_HUNDREDTHS = 0;
    static constexpr int MAX_HUNDREDTHS = 1925;

    // Bound to the height it edits; the controls are built at once.
    explicit CStemDlg (std::int32_t& height);

    // 280 x 140 (310 wide for interface language 1): the two choices, the
    // field and "spaces", then Done and Cancel.
    void BuildControls() override;

    // Done stores the height and ends with 1; Cancel ends with 0; each
    // choice turns the other off.
    void buttonClicked (juce::Button* button) override;

    // Quarter spaces shown as hundredths of a space, and back (rounded).
    static int HundredthsOfHeight (int height) { return (height * 100 + 1) / 4; }
    static int HeightOfHundredths (int hundredths) { return (hundredths * 4 + 49) / 100; }

    std::int32_t& m_height;
    CRadioBtn m_default;
    CRadioBtn m_setTo;
    CNumeric m_value;
    CLabel m_spaces;
};

// Runs the dialog on a height: 1 when done (the height stored), 0 when
// cancelled.
int RunStemDialog (std::int32_t& height);
