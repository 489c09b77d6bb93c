#pragma once

// "Edit Barre": the look of a guitar barre, over the program-wide last-used
// settings (gBarreSettings of the barre task). Every control writes the
// settings at once, so Cancel keeps what the user chose for the next barre;
// the task itself is dropped on Cancel and the score stays. The letter
// style, the strings barred and the fret belong to barres of a kind above
// 0: for kind 0 they are greyed.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

struct TBarreSettings;

class CBarreDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 440;
    static constexpr int FRAME_HEIGHT = 220;
    static constexpr int NUM_STYLES = 3;       // "II", "1/2 BII", "1/2 CII"
    static constexpr int NUM_LINES = 3;        // solid, dashed, dotted
    static constexpr int NUM_AMOUNTS = 6;      // "All", "1/6" ... "5/6"
    static constexpr int MIN_FRET = 1;
    static constexpr int MAX_FRET = 31;

    // Over the settings; kindAbove0 enables the kind-bound controls.
    CBarreDlg (TBarreSettings& settings, bool kindAbove0);

    // The three groups ("Type", "Show", "Strings Barred") and the fret
    // field, from the settings.
    void BuildControls() override;
    // Done ends with 1, Cancel with 0; a radio or "Brackets" writes its
    // setting and shows it.
    void buttonClicked (juce::Button* button) override;
    // The fret field writes the fret (1-31).
    void labelTextChanged (juce::Label* label) override;

    TBarreSettings* m_pSettings;
    bool m_bKindAbove0;
    CCheckBox m_brackets;
    std::array<CRadioBtn, NUM_STYLES> m_styles;
    std::array<CRadioBtn, NUM_LINES> m_lines;
    std::array<CRadioBtn, NUM_AMOUNTS> m_amounts;
    CNumeric m_fret;
    CLabel m_fretLabel;
    CGroupBox m_typeGroup;
    CGroupBox m_showGroup;
    CGroupBox m_amountGroup;

private:
    // Exactly the radios of the settings on.
    void ShowRadios();
};

// The barre task's dialog, titled "Edit Barre", run without a pointer;
// true for Done.
bool RunBarreDlg (TBarreSettings& settings, bool kindAbove0);
