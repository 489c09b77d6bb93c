#pragma once

// The controls that edit how one articulation plays: one TPlayback record
// edited in place (attack, duration, velocity, pause, tremolo, and the MIDI
// sent at the note's start and end: channel, bank, program, key switch and
// controller). Three forms: the full form of the inspector's articulation
// page, the dialog form of the articulation dialog (with the two change-all
// boxes) and the short form of the playback dialog (no attack, pause or
// tremolo rows). The start and end sides share the channel; the other
// lists, the offset, the controller value and the key-switch velocity are
// per side. List choices are stored as their item id - 1.

#include "model/items/TPlayback.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboPopupBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CMarkPlaybackPane : public CPane
{
public:
    static constexpr int FIELD_WIDTH = 30;
    static constexpr int FIELD_HEIGHT = 19;
    static constexpr int GROUP_WIDTH = 268;
    // The pane's bounds outside dialogs.
    static constexpr int PANEL_X = 6;
    static constexpr int PANEL_WIDTH = 285;
    static constexpr int PANEL_HEIGHT = 482;
    // The field ranges.
    static constexpr int MAX_ATTACK = 480;
    static constexpr int MIN_DURATION = 1;
    static constexpr int MAX_DURATION = 200;
    static constexpr int MAX_VELOCITY = 127;
    static constexpr int MIN_PAUSE = 1;
    static constexpr int MAX_PAUSE = 255;
    static constexpr int MAX_REPETITIONS = 5;
    static constexpr int MAX_OFFSET = 127;
    static constexpr int MAX_MIDI_VALUE = 127;
    // Flag bits of the record.
    static constexpr std::uint8_t ATTACK_BIT = 1;
    static constexpr std::uint8_t DURATION_BIT = 2;
    static constexpr std::uint8_t VELOCITY_BIT = 4;
    static constexpr std::uint8_t PAUSE_BIT = 0x20;
    // The change-all scopes.
    static constexpr int SCOPE_MARK = 0;
    static constexpr int SCOPE_TRACK = 1;
    static constexpr int SCOPE_SCORE = 2;
    // The interface languages that place the side buttons or the fields
    // otherwise.
    static constexpr int LANGUAGE_FRENCH = 1;
    static constexpr int LANGUAGE_SPANISH = 8;
    static constexpr int LANGUAGE_RUSSIAN = 9;

    // Creates and places the controls: inside a dialog (dialog colours, the
    // "Send MIDI" group beside "Playback", the change-all boxes) or not
    // (the pane's own bounds (6, 0, 285, 482), "Send MIDI" below), in the
    // short form or the full one, with or without the start and end
    // buttons.
    void BuildControls (bool inDialog, bool shortForm, bool withSwitch);

    // Edits this record from now on (not owned; null shows nothing) and
    // shows it on the start side. The lists are not filled.
    void SetPlayback (TPlayback* record);
    TPlayback* GetPlayback() const { return m_pRecord; }

    // Fills the five lists from a track's voice (track -1: the current
    // track of the current score; a voice below 0 is voice 0) and selects
    // the record's values of the side shown.
    void FillMidiLists (int track, int voice);

    // 1 with "Change all in track" on, else 2 with "Change all in score"
    // on, else 0.
    int GetChangeAllScope() const;

    // Outside dialogs, with a current score that has tracks and measures:
    // the record copied into the current track's articulation slot set by
    // SetTrackSlot (none while it is -1). No task is filed.
    void ApplyToTrack();
    void SetTrackSlot (int slot) { m_trackSlot = slot; }

    // The repetitions "Tremolo" starts with for a record's index: 1 to 4
    // for the indexes 19 to 22, else 2.
    static int DefaultTremolo (int index);

    // The check boxes, radio buttons and side buttons (see the class
    // comment); the track copy after each.
    void buttonClicked (juce::Button* button) override;
    // A typed number clamped into its field's range, shown and stored.
    void labelTextChanged (juce::Label* label) override;
    // A list choice stored for the side shown.
    void comboBoxChanged (juce::ComboBox* box) override;

    // The lists' choices written into the record for the side shown; the
    // program list refilled for the chosen bank.
    void ReadMidiLists();

    int GetSide() const { return m_side; }
    // The track and voice the lists were last filled for.
    int GetListTrack() const { return m_listTrack; }
    int GetListVoice() const { return m_listVoice; }
    bool IsInDialog() const { return m_bInDialog; }

    CGroupBox m_playbackGroup, m_sendGroup;
    CLabel m_changeLabel, m_toLabel, m_percentLabel, m_tenthsLabel, m_repetitionsLabel;
    CLabel m_offsetLabel, m_clocksLabel, m_channelLabel, m_bankLabel, m_programLabel, m_keySwitchLabel,
        m_keySwitchVelLabel, m_controllerLabel, m_ctrlValueLabel;
    CCheckBox m_attackBox, m_durationBox, m_velocityBox, m_pauseBox, m_tremoloBox, m_changeInTrack, m_changeInScore;
    std::array<CRadioBtn, 3> m_velocityModes;     // add, set, scale
    CRadioBtn m_measured, m_unmeasured;
    CButton m_startBtn, m_endBtn;
    CNumeric m_attackFrom, m_attackTo, m_duration, m_velocity, m_pause, m_repetitions, m_offset, m_keySwitchVel,
        m_ctrlValue;
    CComboPopupBox m_channelList, m_bankList, m_programList, m_keySwitchList, m_controllerList;

private:
    // The fields of the side shown, from the record.
    void ShowSideFields();
    // The velocity radios showing the record's velocity type.
    void ShowVelocityType();
    // The tremolo from the repetitions field and the kind chosen.
    void StoreTremolo();
    // The device patch of the side's bank (the voice's own without one),
    // low byte cleared.
    int PatchOfBank (int bankIndex) const;
    // The program list for the side's bank, the record's program selected.
    void FillProgramList();
    void SelectSide (int side);

    TPlayback* m_pRecord = nullptr;
    bool m_bInDialog = false;
    bool m_bShortForm = false;
    bool m_bWithSwitch = false;
    int m_side = 0;
    int m_trackSlot = -1;
    // The voice whose device fills the lists.
    int m_listTrack = -1;
    int m_listVoice = 0;
    int m_deviceId = 0;
    int m_library = 0;
    int m_channel = 0;
    int m_patch = 0;
    juce::String m_voiceName;
};
