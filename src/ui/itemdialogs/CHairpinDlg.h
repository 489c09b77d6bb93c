#pragma once

// "Edit Hairpin": the hairpin task's copy of a hairpin. The seven levels
// are typed into their fields or set on the level graph; a dynamic chosen
// for the start, middle (double hairpins) or end takes the track's level for
// that dynamic and the levels between are spread again by the hairpin's own
// ramp. A hairpin shown as text has its text, font and dashes here too.
// Done writes the fields into the copy and the three "Change all of this
// type" choices, which every build sets to off, off and on; the channel and
// the font are written as they are chosen.

#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CDataPane.h"
#include "ui/itemdialogs/CDynamicBtn.h"

#include <array>

class CHairpinTask;
struct CHairpin;

class CHairpinDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 460;
    static constexpr int FRAME_HEIGHT = 504;
    static constexpr int NUM_DYNAMIC_LEVELS = 16;
    enum { START, MIDDLE, END, NUM_DYNAMIC_BTNS };
    enum { VELOCITY, CONTROLLER, NUM_PLAY_RADIOS };
    enum { PLAY, ALL_VOICES, IN_TRACK, IN_SCORE, INCLUDE_VALUES, SHOW_DASHES, NUM_BOXES };

    // On a copy of a hairpin, the sound of its voice and the track's levels
    // of the sixteen dynamics (null: a chosen dynamic leaves its field).
    CHairpinDlg (CHairpin& hairpin, const TItemVoiceSound& sound, const std::int32_t* dynamicLevels);

    // The frame sized, the base's buttons, the change-all choices reset, the
    // controls built and set from the copy.
    void BuildControls() override;

    // Done, Cancel, "Font", the dynamic buttons and the play radios.
    void buttonClicked (juce::Button* button) override;
    // The channel list writes the copy; the controller list is read at Done.
    void comboBoxChanged (juce::ComboBox* box) override;

    // A dynamic chosen on button k: its field takes the track's level for
    // it and the seven levels are spread again from the start, middle and
    // end fields.
    void DynamicChosen (int k);

    CHairpin& m_hairpin;
    TItemVoiceSound m_sound;
    const std::int32_t* m_pDynamicLevels;
    std::array<CNumeric, CDataPane::NUM_LEVELS> m_levels;
    CDataPane m_graph { m_levels };
    std::array<CDynamicBtn, NUM_DYNAMIC_BTNS> m_dynamicBtns;
    std::array<CRadioBtn, NUM_PLAY_RADIOS> m_playRadios;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    CComboBox m_controllers;
    CComboBox m_channels;
    CGroupBox m_playbackGroup, m_changeGroup, m_textGroup;
    CLabel m_valuesLabel, m_shiftLabel, m_channelLabel;
    CEditBox m_text;
    CButton m_font;

private:
    void ShowPlayType (int playType);
};

// The hairpin task's dialog: the copy edited, titled "Edit Hairpin" at the
// hairpin's screen rectangle; true for Done.
bool RunHairpinDlg (CHairpinTask& task);
