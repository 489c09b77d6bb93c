#pragma once

#include "model/score/TTimeCodeSettings.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"

#include <array>

// The working copy of the current score's time-code record that the "Time
// Code" page edits; every change writes it whole into the score.
extern TTimeCodeSettings gTimeCodeSettings;

// gTimeCodeSettings back to a new score's record.
void ResetTimeCodeGlobals();

// The frames a second an entered frame count is taken at, by frame-rate
// kind 0-4: 24, 24, 25, 30, 30 (30 beyond).
int TimeCodeFramesPerSecond (int kind);

// The "Time Code" page of the score panel: where the score view shows the
// time codes, a total at the end, film cues and their tempi, the frame
// rate, the time code of the score's start and the video's offsets. While
// it is the page shown, the score view draws the time codes: its
// visibility becomes the current score's time-code display flag. Changes
// take effect at once (no undo) and mark the score changed.
class CTimeCodeView : public CSectionPane
{
public:
    static constexpr int NUM_POSITIONS = 3;
    static constexpr int NUM_RATES = 5;
    static constexpr int NUM_START_FIELDS = 4;
    enum EStartField { HOURS, MINUTES, SECONDS, FRAMES };

    CTimeCodeView();

    // The working copy taken from the current score (kept without one) and
    // shown.
    void UpdateFromScore();
    // The working copy's start in the four start fields.
    void ShowStartTime();

    // A check box, radio button or the font button: the working copy
    // changes and is written into the score. Nothing without a score.
    void buttonClicked (juce::Button* button) override;
    // An edited field: only that field's value is written (the start from
    // the four start fields, or one video offset). Nothing without a score.
    void labelTextChanged (juce::Label* label) override;

    // The current score's time-code display follows the page's visibility,
    // and the main view is repainted; nothing without a current score.
    void visibilityChanged() override;

    CGroupBox m_displayGroup;
    std::array<CRadioBtn, NUM_POSITIONS> m_posRadios;
    CCheckBox m_atEnd, m_hideFirst, m_drawGrid, m_drawTempo, m_centerText;
    CButton m_fontButton;
    CGroupBox m_rateGroup;
    std::array<CRadioBtn, NUM_RATES> m_rateRadios;
    CGroupBox m_startGroup;
    std::array<CLabel, NUM_START_FIELDS> m_startCaptions;
    std::array<CNumeric, NUM_START_FIELDS> m_startFields;
    CLabel m_videoAtLabel, m_videoAtUnit, m_videoFromLabel, m_videoFromUnit;
    CNumeric m_videoAtField, m_videoFromField;

private:
    // The radio buttons and check boxes show the working copy; the frames
    // field's range follows the rate.
    void ShowSettings();
    // The working copy into the current score, marked changed; the main
    // view repainted.
    void StoreInScore();
};
