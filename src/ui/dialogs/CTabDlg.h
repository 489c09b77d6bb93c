#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CTablatureTask;

// "Tablature Settings" (410 x 260, 300 with the instrument choice of a new
// tablature track): the open-string pitches of the task's strings, a
// floating or fixed hand position, the finger span, the capo, and whether
// stems, beams, glissandos, slurs and ties come along. Done writes the task
// and the program-wide settings; Cancel leaves them.
class CTabDlg : public CDialog
{
public:
    static constexpr int WIDTH = 410;
    static constexpr int HEIGHT = 260;
    static constexpr int HEIGHT_WITH_INSTRUMENT = 300;
    static constexpr int MAX_STRINGS = 8;
    static constexpr int NUM_OFFERED_TUNINGS = 29;
    static constexpr int ROW_STEP = 24;

    explicit CTabDlg (CTablatureTask& task);

    // The instrument choice when a track is to be made, the strings, the
    // fret position, span and capo, the two boxes; Done and Cancel.
    void BuildControls() override;
    // The radios exclude each other; Done stores, Cancel does not.
    void buttonClicked (juce::Button* button) override;
    // An instrument chosen: its strings into the task and the rows.
    void comboBoxChanged (juce::ComboBox* box) override;
    // The "String" and "Pitch" headings over the rows.
    void paint (juce::Graphics& g) override;

    // The rows of the task's strings shown with their pitches, the others
    // hidden; the "Tuning" group as high as the rows.
    void ShowStrings();

    CTablatureTask& m_task;
    CLabel m_instrumentLabel;
    CComboBox m_instrument;
    CGroupBox m_tuningBox;
    std::array<CLabel, MAX_STRINGS> m_stringNumbers;
    std::array<CNumeric, MAX_STRINGS> m_pitches;
    CGroupBox m_fretBox;
    CRadioBtn m_floating, m_fixed;
    CNumeric m_fixedFret;
    CLabel m_spanLabel, m_capoLabel;
    CNumeric m_span, m_capo;
    CCheckBox m_showStems, m_includeSpanners;

private:
    int m_top = 10;
};

// The dialog built over the task and run titled "Tablature Settings"; true
// on Done.
bool RunTabDlg (CTabDlg& dialog);

// The dialog on the stack (the tablature task's link).
bool RunTabDialog (CTablatureTask& task);
