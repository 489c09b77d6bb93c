#pragma once

// "Set Mordent/Turn": the form of a mordent (two pictures) or of a turn
// (four), whether it plays and its lower form, and the MIDI sent at the
// note's start (channel, key switch, program, controller and value), on a
// copy of its ornament words. The change-all boxes give the scope, the last
// click deciding. Done hands the copy back.

#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/itemdialogs/CMordentBtn.h"
#include "ui/itemdialogs/TOrnamentEdit.h"

#include <array>

class CEditMarkTask;

class CMordentDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 380;
    static constexpr int FRAME_HEIGHT = 430;
    static constexpr int NUM_BUTTONS = 5;
    enum { LIST_CHANNEL, LIST_KEY_SWITCH, LIST_PROGRAM, LIST_CONTROLLER, NUM_LISTS };

    CMordentDlg();

    // The frame, the base's buttons, the controls (a mordent's kind cut to
    // its lowest bit, its buttons 3 and 4 hidden), then the voice of the
    // score's context filling the lists with the start values.
    void BuildControls() override;

    // Done, Cancel, "Play", "Lower Mordent/Turn" and the scope boxes.
    void buttonClicked (juce::Button* button) override;
    // The focus given up.
    void comboBoxChanged (juce::ComboBox* box) override;

    // The five buttons repainted (the preview follows the choice).
    void RepaintButtons();

    TOrnamentEdit m_edit {};
    TItemVoiceSound m_sound;
    int m_patch = 0;
    int m_scope = 0;

    CGroupBox m_playbackGroup, m_sendGroup;
    std::array<CMordentBtn, NUM_BUTTONS> m_buttons;
    CLabel m_equalsLabel, m_valueLabel;
    CCheckBox m_play, m_lower, m_changeInTrack, m_changeInScore;
    std::array<CLabel, NUM_LISTS> m_listLabels;
    std::array<CComboBox, NUM_LISTS> m_lists;
    CNumeric m_value;
};

// The words copied in; run as a call-out at the square around the context's
// page point (half a side of twice the staff's font size), titled "Set
// Mordent/Turn". Done copies the words back with the scope and answers
// true.
bool RunMordentDlg (CMordentDlg& dialog, TOrnamentEdit& record);

// The mark edit's mordent or turn: its record through the words and back.
bool RunMordentDlgForTask (CEditMarkTask& task);
