#pragma once

// "Edit Dynamic": the dynamic task's copy of a dynamic mark, worked on in
// place. The dynamic, the controller and the channel lists and the
// "Opaque" and "Parentheses" boxes write the copy at once; the value, the
// play type, "Play", "On all voices" and the three "Change all of this
// type" boxes on Done. Every build sets those three to off, off and on.

#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CDynamicBtn.h"

#include <array>

class CDynamicTask;
struct CDynamic;

class CDynamicDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 420;
    static constexpr int FRAME_HEIGHT = 366;
    enum { VELOCITY, CONTROLLER, NUM_PLAY_RADIOS };
    enum { PLAY, ALL_VOICES, OPAQUE, PARENTHESES, IN_TRACK, IN_SCORE, INCLUDE_VALUES, NUM_BOXES };

    // On a copy of a dynamic and the sound of the voice it plays on.
    CDynamicDlg (CDynamic& dynamic, const TItemVoiceSound& sound);

    // The frame sized, the base's buttons, the three change-all settings
    // reset, the controls built and set from the copy.
    void BuildControls() override;

    // Done, Cancel, the play radios, the dynamic button and the boxes.
    void buttonClicked (juce::Button* button) override;
    // The controller list turns "Controller" on; both lists write the copy.
    void comboBoxChanged (juce::ComboBox* box) override;

    CDynamic& m_dynamic;
    TItemVoiceSound m_sound;
    CDynamicBtn m_dynamicBtn;
    CNumeric m_value;
    std::array<CRadioBtn, NUM_PLAY_RADIOS> m_playRadios;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    CComboBox m_controllers;
    CComboBox m_channels;
    CGroupBox m_displayGroup, m_playbackGroup, m_changeGroup;
    CLabel m_dynamicLabel, m_channelLabel, m_valueLabel;

private:
    void ShowPlayType (int playType);
};

// The dynamic task's dialog: the copy edited, titled "Edit Dynamic" at the
// dynamic's screen rectangle; true for Done.
bool RunDynamicDlg (CDynamicTask& task);
