#pragma once

// "Set Meter": the time-signature dialog of "Set Time Signature". It edits
// gEditMeter in place with the range of measures, the pickup flag, the
// preset strip, the main and composite numbers, the beaming, the colour
// and the display options, and runs the Hollywood-lines dialog from its
// "Settings" button. Done checks the numbers (ReadMeterFields) and keeps
// the dialog open with the alert sound on a refused one.

#include "commands/MeterFields.h"
#include "commands/TMeterDisplay.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/dialogs/CMeterBtns.h"
#include "ui/dialogs/CPickColor.h"

#include <array>
#include <cstdint>

class CScore;

class CMeterDlg : public CDialog
{
public:
    static constexpr int WIDTH = 420;
    static constexpr int WIDE_WIDTH = 460;     // interface languages 1 and 8
    static constexpr int HEIGHT = 530;
    // The opaque flag of the meter's first flag byte.
    static constexpr std::uint8_t OPAQUE_FLAG = 0x08;

    // Bound to the task's pickup flag, range (fourteen values, measures
    // 1-based at 4 and 11), the meter in effect before the current measure
    // and the display block; the controls are built at once from gEditMeter.
    CMeterDlg (CScore& score, std::uint8_t& pickup, std::int32_t* range, const TMeter& previous, TMeterDisplay& display);

    // The groups and controls, the strip's selection and the shown values.
    void BuildControls() override;
    // Right and Left step through the presets (with wrap) and apply them;
    // other keys go to the base.
    bool keyPressed (const juce::KeyPress& key) override;
    // Check boxes write their bits at once; Done checks and stores; the
    // end-of-score, font and Hollywood buttons do their part.
    void buttonClicked (juce::Button* button) override;
    // A number changed: "Pulses" follows the top number.
    void labelTextChanged (juce::Label* label) override;

    // The strip selects a preset and the controls show it.
    void ApplyPreset (int index);
    // The controls show gEditMeter (numbers and check boxes).
    void RefreshMeterControls();
    // What the numbers hold.
    TMeterFields ReadFields() const;
    // Done's checks; on success the range and gEditMeter are stored and the
    // dialog ends with 1, else the offending number takes the focus, the
    // alert sounds and "through" is set to "Measure".
    void TryDone();

    CScore& m_score;
    std::uint8_t& m_pickup;
    std::int32_t* m_range;
    TMeter m_previous;
    TMeterDisplay& m_display;
    int m_numBars = 1;

    CGroupBox m_regionBox, m_presetBox, m_mainBox, m_compositeBox, m_beamingBox, m_displayBox;
    CLabel m_measureLabel, m_throughLabel, m_slashLabel, m_pulsesLabel, m_primaryLabel, m_colourLabel;
    std::array<CLabel, 2> m_compositePlus;
    std::array<CLabel, 3> m_beamPlus;
    CNumeric m_first, m_last, m_top, m_bottom, m_pulses, m_secondary, m_secondary32;
    std::array<CNumeric, 3> m_compTop, m_compBot;
    std::array<CNumeric, 4> m_beamPat;
    CButton m_endOfScore, m_fontButton, m_hollywoodButton;
    CCheckBox m_pickupBox, m_showMain, m_mainParen, m_showComp, m_compParen, m_breakSecondary, m_breakSecondary32,
        m_opaque, m_showAtBreaks, m_alternateFont, m_hollywood;
    CMeterBtns m_presets;
    CPickColor m_colour;
    bool m_refreshing = false;
};

// Runs the dialog for the time-signature task (the entry of
// gMeterDialogLinks): gEditMeter holds the meter; true on Done.
bool RunMeterDlg (CScore& score, std::uint8_t& pickup, std::int32_t* range, const TMeter& previous, TMeterDisplay& display);
