#pragma once

// The expression dialog: one expression record (an expression item's
// settings, a new expression of the expression tool or an entry of the
// expression library) edited in a copy. Four groups: "Appearance" (font,
// size, style, text, extraction, opaque box, printing, line and end cap),
// "Multiple Parts Usage" (seven kinds), "Playback" (none or a tempo change
// with its span, the duration and velocity alterations, all voices) and
// "Send MIDI" (channel, bank, program, pitch change, key switch with its
// velocity and latch, controller and value). Done clears the factory mark
// and, when the text is not empty, copies the record back to the opener's;
// Return and the keypad Enter press Done, Escape cancels.

#include "devices/DeviceLookups.h"
#include "model/items/TExpressionDef.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CComboPopupBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CExprTextPane.h"

#include <array>

class CEditExprTask;
struct TExprAttributes;
namespace juce { class Component; }

class CEditExprDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 650;
    static constexpr int FRAME_HEIGHT = 574;
    static constexpr int NUM_UNISON_TYPES = 7;
    // The texts a text box shows for an expression without one.
    static constexpr const char* NEW_EXPRESSION_TEXT = "New Expression";
    enum { EXTRACT, OPAQUE, PRINT_TEXT, DURATION, VELOCITY, ALL_VOICES, LATCH, NUM_BOXES };
    enum { PLAY_NONE, PLAY_TEMPO, PLAY_SEND, NUM_PLAY_RADIOS };
    enum { VEL_ADD, VEL_SET, VEL_SCALE, NUM_VEL_RADIOS };
    enum { SEND_CHANNEL, SEND_BANK, SEND_PROGRAM, SEND_PITCH, SEND_KEY_SWITCH, SEND_VELOCITY, SEND_CONTROLLER,
           SEND_VALUE, NUM_SEND_LABELS };

    // On the opener's record, with the port, device and channel (0-15) whose
    // MIDI lists are offered, the voice's sound, and whether the tempo span
    // ("to", "for", "bars") is shown. The controls are built at once.
    CEditExprDlg (int port, int device, int channel, const TPatchContext& sound, TExpressionDef& record,
                  bool tempoSpan);

    // The frame sized, the base's buttons, the preview, the four groups,
    // then UpdateControls.
    void BuildControls() override;

    // The boxes, radios and the two alteration fields from the record; the
    // preview refreshed; Done enabled only with a text.
    void UpdateControls();

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    TExpressionDef m_expr;            // the working copy
    TExpressionDef& m_target;         // the opener's record
    int m_port;
    int m_device;
    int m_channel;                    // the channel of later program lists, 0-15
    TPatchContext m_sound;
    bool m_bTempoSpan;

    CExprTextPane m_preview;
    CGroupBox m_appearanceGroup, m_partsGroup, m_playbackGroup, m_sendGroup;
    CLabel m_fontLabel, m_sizeLabel, m_styleLabel, m_textLabel, m_lineLabel, m_capLabel;
    CLabel m_toLabel, m_forLabel, m_barsLabel, m_alterLabel, m_percentLabel;
    std::array<CLabel, NUM_SEND_LABELS> m_sendLabels;
    CMenuButton m_fontBtn;
    CNumeric m_size, m_startTempo, m_endTempo, m_bars, m_duration, m_velocity, m_ksVelocity, m_ctrlValue;
    CComboBox m_style, m_lineType, m_endCap;
    CEditBox m_text;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    std::array<CRadioBtn, NUM_UNISON_TYPES> m_unisonRadios;
    std::array<CRadioBtn, NUM_PLAY_RADIOS> m_playRadios;
    std::array<CRadioBtn, NUM_VEL_RADIOS> m_velRadios;
    CComboPopupBox m_channels, m_banks, m_programs, m_pitchChange, m_keySwitches, m_controllers;

private:
    // The value the device gives the record's bank (0 without one).
    int BankValue() const;
    // The program list for the record's bank.
    void FillPrograms();
};

// The expression settings of an expression item as the dialog's record, and
// back; nothing is lost on the way.
TExpressionDef ExpressionRecordOf (const TExprAttributes& attributes);
void ExpressionAttributesOf (const TExpressionDef& record, TExprAttributes& attributes);

// The edit task's dialog: the expression's voice's lists, the tempo span
// shown, titled "Edit Expression" at the expression; true for Done.
bool RunEditExprDlg (CEditExprTask& task);

// The expression tool's new expression: port, device and channel 0, the
// sound of the current voice of the current track, the tempo span shown, as
// a call-out at the screen rectangle; true for Done.
bool RunNewExpressionDlg (TExprAttributes& record, const juce::String& title, juce::Rectangle<int> screen);

// An entry of the expression library: port, device and channel 0, no sound,
// no tempo span, near the component that asked; 1 for Done, 0 otherwise.
int RunLibraryExpressionDlg (juce::Component* parent, const juce::String& title, TExpressionDef& entry);

// What a new expression starts from: the library's new-entry defaults (the
// factory mark, printing, tempos 120.00, key-switch velocity 80, the
// default text font).
void NewExpressionDefaults (TExprAttributes& record, int track, int staffRow);
