#pragma once

// "Edit Trill": how a trill mark plays, on a copy of its ornament words:
// the interval, whether it starts on the auxiliary note, the rate (or none)
// with the clocks of one trill note, the acceleration, and the MIDI sent at
// the note's start and at its end (program, key switch, controller and its
// value for each end; the channel shared by both). The two change-all boxes
// give the scope, the last click deciding. Done hands the copy back.

#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/TOrnamentEdit.h"

#include <array>

class CEditMarkTask;

class CTrillDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 420;
    static constexpr int FRAME_HEIGHT = 410;
    static constexpr int NUM_INTERVALS = 3;
    static constexpr int NUM_RATES = 5;
    static constexpr int NUM_ACCELERATIONS = 4;
    static constexpr int MIN_CLOCKS = 15;
    static constexpr int MAX_CLOCKS = 240;
    enum { START_END, FINISH_END };
    enum { LIST_CHANNEL, LIST_PROGRAM, LIST_KEY_SWITCH, LIST_CONTROLLER, NUM_LISTS };

    CTrillDlg();

    // The frame, the base's buttons, the start end shown, the scope 0, the
    // controls from the words; then the lists filled for the voice.
    void BuildControls() override;

    // Done, Cancel, the radios and boxes.
    void buttonClicked (juce::Button* button) override;
    // The clocks and the controller value stored as typed.
    void labelTextChanged (juce::Label* label) override;
    // The focus given up.
    void comboBoxChanged (juce::ComboBox* box) override;

    // The four lists filled for the voice and the shown end's values
    // selected; the value field shows that end's controller value.
    void FillMidiLists();
    // The lists and the value field read into the shown end's values and
    // the channel.
    void ReadMidiLists();

    TOrnamentEdit m_edit {};
    int m_track = -1;
    int m_voice = 0;
    TItemVoiceSound m_sound;
    int m_patch = 0;               // the voice's program word
    int m_end = START_END;
    int m_scope = 0;

    CGroupBox m_intervalGroup, m_rateGroup, m_sendGroup;
    std::array<CRadioBtn, NUM_INTERVALS> m_intervals;
    std::array<CRadioBtn, NUM_RATES> m_rates;
    std::array<CRadioBtn, NUM_ACCELERATIONS> m_accelerations;
    CCheckBox m_auxFirst;
    CNumeric m_clocks, m_value;
    CLabel m_clocksLabel, m_accelerationLabel, m_valueLabel;
    std::array<CRadioBtn, 2> m_ends;
    std::array<CLabel, NUM_LISTS> m_listLabels;
    std::array<CComboBox, NUM_LISTS> m_lists;
    CCheckBox m_changeInTrack, m_changeInScore;

private:
    void ShowRadios();
};

// The width of the widest of the four list captions (without their colons)
// in a 15-point interface font: where the trill and mordent lists start.
int OrnamentListCaptionWidth (const juce::StringArray& captions);

// The scope after a click on one of the change-all boxes (1 the track's, 2
// the score's): that box's scope, or 0 when it was already the scope.
int OrnamentScopeAfterClick (int scope, int clicked);

// The words copied in; the track (-1: the current one) and voice give the
// lists (a library index above 1000 is reset to 0 in the track first); run
// titled "Edit Trill" without a pointer. Done copies the words back with
// the scope and answers true; otherwise the record is left alone.
bool RunTrillDlg (CTrillDlg& dialog, TOrnamentEdit& record, int track, int voice);

// The mark edit's trill: its record through the words and back on Done.
bool RunTrillDlgForTask (CEditMarkTask& task);
