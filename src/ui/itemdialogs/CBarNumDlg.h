#pragma once

// "Set Measure Numbers": how measure numbers are shown from the current
// measure on, over the measure-number task's record (every control writes
// it at once): the number the measure starts with (1-999), enclosure,
// whether the section's first number shows, the staves that always show
// it, font, colour, the tracks that show numbers, the interval (page,
// system, every n measures with n 1-99, none), the position on a small
// staff drawing, and the prefix, justification and letters. A part score's
// dialog is shorter: no start number, staves, tracks, text or letters.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/dialogs/CPickColor.h"
#include "ui/itemdialogs/CPositionPane.h"

#include <array>

class CBarNumberTask;

class CBarNumDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 450;
    static constexpr int FRAME_HEIGHT = 458;
    static constexpr int PART_FRAME_HEIGHT = 276;
    static constexpr int NUM_INTERVALS = 4;
    static constexpr int NUM_JUSTIFICATIONS = 3;
    enum { START_LABEL, MEASURES_LABEL, PREFIX_LABEL, JUSTIFY_LABEL, COLOR_LABEL, NUM_LABELS };

    explicit CBarNumDlg (CBarNumberTask& task);

    // The frame sized for a main or part score, the base's buttons, the
    // controls from the record.
    void BuildControls() override;
    // Toggle and enabled states from the record.
    void UpdateControls();

    // Done (the colour taken), Cancel, the boxes, radios, "Font..." and
    // "Tracks..."; every other button then updates the controls.
    void buttonClicked (juce::Button* button) override;
    // The start number, interval, prefix and start letter.
    void labelTextChanged (juce::Label* label) override;

    bool IsPartScore() const { return m_bPart; }

    CBarNumberTask& m_task;
    std::array<CLabel, NUM_LABELS> m_labels;
    CNumeric m_start, m_interval;
    CCheckBox m_enclosure, m_showAtStart, m_startWith, m_onTop, m_onBottom;
    CEditBox m_prefix, m_startLetter;
    CButton m_fontBtn, m_tracks;
    CGroupBox m_display, m_intervalGroup, m_position, m_text, m_characters;
    std::array<CRadioBtn, NUM_INTERVALS> m_intervals;
    std::array<CRadioBtn, NUM_JUSTIFICATIONS> m_justifications;
    std::array<CRadioBtn, 2> m_letterStyles;
    CPositionPane m_pane;
    CPickColor m_colour;

private:
    bool m_bPart = false;
};

// The measure-number task's dialog, pointing at the current measure's start
// on its staff; true for Done.
bool RunBarNumDlg (CBarNumberTask& task);
