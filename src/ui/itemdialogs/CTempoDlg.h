#pragma once

// "Set Tempo": the tempo task's mark and the measures it governs. The mark's
// note value and tempo (hundredths, 10.00 to 300.00), its texts, what it
// shows (text, metronome, parentheses, swing eighths, and after "=": the
// number with its hundredths, the whole number, a second note or a second
// text) and its fonts. Every change is written into the task's mark and,
// when the task edits a mark of the score, shown there at once; the task
// puts that mark back on Cancel. Done needs "Measure" not past "through"
// (otherwise the alert sounds and "through" becomes "Measure").

#include "items/CTempo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/dialogs/CTempoBtns.h"

#include <array>

class CTempoTask;

class CTempoDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 410;
    static constexpr int FRAME_HEIGHT = 420;
    static constexpr int NUM_DISPLAYS = 4;
    // The number display of each button, in the order they stand.
    static constexpr int DISPLAY_OF_BUTTON[NUM_DISPLAYS] = { CTempo::SHOW_TEMPO, CTempo::SHOW_WHOLE_TEMPO,
                                                             CTempo::SHOW_END_NOTE, CTempo::SHOW_VALUE_TEXT };
    // The note rows' first note value (a whole note) and their buttons
    // (six notes and the dot).
    static constexpr int FIRST_NOTE_VALUE = 1;
    static constexpr int NOTE_BUTTONS = 7;

    explicit CTempoDlg (CTempoTask& task);

    // The frame, the base's buttons and the controls showing the mark and
    // the range.
    void BuildControls() override;

    // The check boxes, the display buttons, the note rows, the font
    // buttons, "End of score", Done and Cancel.
    void buttonClicked (juce::Button* button) override;
    // The tempo, the texts and the range fields.
    void labelTextChanged (juce::Label* label) override;

    // The controls from the mark.
    void ShowMark();
    // The mark shown in the score (a mark being edited only).
    void ShowLive();

    // The captions of the first two display buttons for a tempo in
    // hundredths: "= 120(.00)" or "= 120.50", and "= 120".
    static juce::String DecimalCaption (int tempo);
    static juce::String WholeCaption (int tempo);

    CTempoTask& m_task;
    CTempo& m_tempo;
    int m_numBars = 1;

    CGroupBox m_regionGroup, m_playbackGroup, m_showGroup, m_fontsGroup;
    CLabel m_measureLabel, m_throughLabel, m_equalsLabel;
    CNumeric m_fromBar, m_throughBar, m_tempoField;
    CImageBtn m_endOfScore;
    CTempoBtns m_metroNote, m_secondNote;
    CCheckBox m_showText, m_showMetro, m_parentheses, m_swing;
    std::array<CRadioBtn, NUM_DISPLAYS> m_displays;
    CEditBox m_text, m_valueText;
    CButton m_textFont, m_metroFont;
};

// The tempo task's dialog: at the edited mark, or at the cursor's measure
// 20 pixels above its staff for a new mark; titled "Set Tempo". Done keeps
// the range in the task and answers true.
bool RunTempoDlg (CTempoTask& task);
