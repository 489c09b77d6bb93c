#pragma once

#include "model/items/TExpressionDef.h"
#include "model/items/TPlayback.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboPopupBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CDynamicPane.h"
#include "ui/panels/CExprRadioBtn.h"
#include "ui/panels/CHLine.h"

#include <array>

struct CExpression;
struct CTrack;

// The inspector's "Expressions" page: how the current track plays its
// sixteen playing techniques (slots 0-5 "marcato", "staccato", "arco",
// "pizz", "legato", "slur", slots 6-15 custom), the velocities of its
// sixteen dynamic marks and its volume controller.
//
// The page keeps a copy of the track's sixteen technique records; the
// technique buttons choose the one shown, and every change of a check box,
// field or list is stored at once into the current track (no undo). A
// right-click or double-click on a custom slot's button offers "Remove" and
// the expression library: the choice fills the slot as one "Copy
// expression" step. "Apply" rewrites the playback of the track's
// expressions named like a technique ("Add Mark"); the page's context menu
// copies the dynamics or the techniques to every track ("Copy settings to
// all tracks"). Holding Ctrl while clicking a dynamics field or choosing the
// volume controller changes every track; Ctrl on a technique button sends
// its MIDI messages at once. A technique button dragged onto the page view
// inserts that expression there. Without tracks or measures every control
// is disabled and the records read zero.
class CExpressionPanel : public CChildPanel
{
public:
    static constexpr int NUM_SLOTS = 16;
    static constexpr int NUM_BUILT_IN = 6;
    static constexpr int NUM_DYNAMICS = CDynamicPane::NUM_DYNAMICS;
    // Ranges of the fields.
    static constexpr int MAX_DURATION = 200;
    static constexpr int MAX_VELOCITY = 127;
    static constexpr int MAX_OFFSET = 127;
    static constexpr int MAX_MIDI_VALUE = 127;
    // The slot expression menu: "Remove", then library entry i at 2 + i.
    static constexpr int MENU_REMOVE = 1;
    static constexpr int MENU_FIRST_ENTRY = 2;
    // The page's context menu.
    static constexpr int MENU_COPY_DYNAMICS = 1;
    static constexpr int MENU_COPY_TECHNIQUES = 2;

    CExpressionPanel();

    // Shows the current track (see the class comment); nothing without a
    // current score.
    void UpdateFromTrack();
    // Makes a slot (0-15) the one shown: its lists filled, its record shown
    // and stored.
    void SelectTechnique (int slot);
    // The current record on the controls, then (with tracks and measures)
    // stored into the current track's slot. "Velocity with" off sets the
    // velocity mode to "Add to velocity".
    void ShowTechnique();
    // The MIDI lists for the current track's first voice, choosing the
    // current record's start-side values and the track's volume controller.
    void FillMidiLists();

    // Technique buttons, "Apply", the check boxes and velocity radios.
    void buttonClicked (juce::Button* button) override;
    // A number clamped into its field's range and stored.
    void labelTextChanged (juce::Label* label) override;
    // A list's choice stored (item id - 1; the volume controller id - 2).
    void comboBoxChanged (juce::ComboBox* box) override;
    // The right button's context menu, on a main score of two tracks or more.
    void mouseDown (const juce::MouseEvent& event) override;

    // "Apply": the playback of every expression of the current track (only
    // the selected ones while the score has a selection) whose text names a
    // technique is rewritten from that technique, as one "Add Mark" step.
    // Answers whether any expression changed (nothing is filed otherwise).
    bool ApplyToExpressions();
    // The dynamics fields and volume controller, or the technique records,
    // copied into every track as one "Copy settings to all tracks" step.
    void CopySettingsToAllTracks (bool techniques, bool dynamics);
    // A custom slot's menu at a screen point; a choice fills the slot as one
    // "Copy expression" step and the page shows it.
    void ChooseSlotExpression (int slot, juce::Point<int> screen);

    // "Remove" and the library's entries, the built-in techniques' names
    // disabled.
    static juce::PopupMenu MakeSlotMenu();
    // What "Remove" puts into a slot: an entry without text in the default
    // text font.
    static TExpressionDef BlankTechnique();
    // Rewrites an expression's playback from a technique record; false
    // (nothing changed) when the record neither sends a channel, program,
    // bank or key switch nor changes the duration or velocity.
    static bool ApplyTechnique (const TPlayback& technique, CExpression& expression);

    int GetCurrentSlot() const { return m_curSlot; }
    const TPlayback& GetRecord (int slot) const { return m_records[static_cast<std::size_t> (slot)]; }

    CSectionPane m_editSection;
    CGroupBox m_techniqueGroup, m_alterGroup, m_sendGroup;
    std::array<CExprRadioBtn, NUM_SLOTS> m_techniqueBtns;
    CHLine m_line;
    CButton m_applyBtn;
    CCheckBox m_durationBox, m_velocityBox;
    std::array<CRadioBtn, 3> m_velocityModes;   // add, set, scale
    CNumeric m_duration, m_velocity, m_offset, m_ctrlValue;
    CLabel m_percentLabel, m_offsetLabel, m_clocksLabel, m_channelLabel, m_bankLabel, m_programLabel,
        m_keySwitchLabel, m_controllerLabel, m_ctrlValueLabel, m_volumeLabel;
    CComboPopupBox m_channelList, m_bankList, m_programList, m_keySwitchList, m_controllerList, m_volumeList;
    CDynamicPane m_dynamicPane;
    std::array<CNumeric, NUM_DYNAMICS> m_dynamicFields;

private:
    // The current track when the score has tracks and measures, else null.
    static CTrack* ShownTrack();
    // The programs of the record's bank, its program chosen.
    void FillProgramList();
    // The buttons, fields and lists placed in the section.
    void BuildTechniques();
    void BuildAlterNotes();
    void BuildSendMidi();
    void BuildDynamics();

    std::array<TPlayback, NUM_SLOTS> m_records {};
    int m_curSlot = 0;
    // The voice whose device fills the lists.
    int m_deviceId = 0;
    int m_library = 0;
    int m_channel = 0;
    juce::String m_voiceName;
};
