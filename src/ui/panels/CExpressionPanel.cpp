/*
 * Builds a page that edits the playback techniques and dynamic values of the current track, with
 * one working record per technique slot between controls and track. UpdateFromTrack reads the
 * slots into m_records; a handler then changes the record at m_curSlot and calls ShowTechnique,
 * which refreshes the controls and also stores that record in the track. Dynamic values and the
 * volume controller bypass the records and go straight to the tracks. Filling a slot from the
 * library and copying to the other tracks first file a CTrackExpressionTask, while
 * ApplyToExpressions rewrites matching expressions of the main score under a CScoreTask of its
 * own.
 */
#include "ui/panels/CExpressionPanel.h"

#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "platform/AsciiCase.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CTrackExpressionTask.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // Places of the page (the section's boxes in section coordinates).
    const juce::Rectangle<int> EXPR_PANEL_SECTION { 8, 8, 280, 530 };
    const juce::Rectangle<int> EXPR_PANEL_TECHNIQUE_GROUP { 6, 18, 268, 170 };
    constexpr int EXPR_PANEL_BUTTON_WIDTH = 116;
    constexpr int EXPR_PANEL_BUTTON_HEIGHT = 16;
    constexpr int EXPR_PANEL_LEFT_COLUMN = 16;
    constexpr int EXPR_PANEL_RIGHT_COLUMN = 146;
    constexpr int EXPR_PANEL_ROW_STEP = 18;
    constexpr int EXPR_PANEL_FIRST_ROW = 40;
    // The last built-in row ends at 40 + 2 x 18 + 16 = 92 and the first custom row starts at 110,
    // so the line at 102 lies between the two blocks. Moving a row means moving this too.
    constexpr int EXPR_PANEL_LINE_Y = 102;
    constexpr int EXPR_PANEL_CUSTOM_ROW = 110;
    constexpr int EXPR_PANEL_CUSTOM_ROWS = 5;
    constexpr int EXPR_PANEL_APPLY_WIDTH = 60;
    constexpr int EXPR_PANEL_APPLY_HEIGHT = 21;
    constexpr int EXPR_PANEL_GROUP_WIDTH = 268;
    constexpr int EXPR_PANEL_FIELD_WIDTH = 30;
    constexpr int EXPR_PANEL_FIELD_HEIGHT = 19;
    constexpr int EXPR_PANEL_CHECK_WIDTH = 120;
    constexpr int EXPR_PANEL_LIST_WIDTH = 160;
    constexpr int EXPR_PANEL_LIST_STEP = 22;
    constexpr int EXPR_PANEL_DYNAMICS_HEIGHT = 160;
    constexpr int EXPR_PANEL_RUSSIAN = 9;
    // No program: the bank bytes of "none".
    constexpr int EXPR_PANEL_NO_PATCH = -256;

    // The built-in techniques' names, slots 0-5.
    const char* const EXPR_PANEL_BUILT_IN[CExpressionPanel::NUM_BUILT_IN] = { "marcato", "staccato", "arco",
                                                                            "pizz",    "legato",   "slur" };

    // The width of a text in the interface font at 15 points, rounded up.
    int ExprPanelTextWidth (const juce::String& text)
    {
        // The cast alone would cut the fraction off and leave a text one pixel short: 71.2 has to
        // become 72, not 71.
        return static_cast<int> (std::ceil (InterfaceFont (15.0f).getStringWidthFloat (text)));
    }

    // A list's item id - 1, or the old value while nothing is chosen.
    std::uint8_t ExprPanelChoice (const juce::ComboBox& list, std::uint8_t old)
    {
        // JUCE reports id 0 for a list with no selection, so real entries start at 1: id 1 stores
        // 0 and id 61 stores 60. Keeping the old value stops an empty list from wiping the record.
        const int id = list.getSelectedId();
        return id > 0 ? static_cast<std::uint8_t> (id - 1) : old;
    }

    // Whether the Ctrl (command) key was down at a press.
    bool ExprPanelCtrl (int pressMods)
    {
        // The int is the raw modifier word a control kept from its press, so the answer is about
        // that moment and not about the keys held when the handler runs.
        return juce::ModifierKeys (pressMods).isCommandDown();
    }
}

// The section with its technique buttons and groups, "Apply" beside the
// technique group, and the dynamics box below the section.
CExpressionPanel::CExpressionPanel()
{
    setName ("CExpressionPanel");
    m_editSection.SetTitle (TRANS ("Edit Expressions"));
    addAndMakeVisible (m_editSection);
    m_editSection.setBounds (EXPR_PANEL_SECTION);
    BuildTechniques();
    // This must run before BuildSendMidi, which takes its top edge from the bottom of
    // m_alterGroup.
    BuildAlterNotes();
    BuildSendMidi();
    BuildDynamics();
    // Comes last because it writes into controls of both note groups and the technique buttons,
    // which need their ranges and texts first.
    ShowTechnique();
}

// Slots 0-5 in two columns of three, the line, slots 6-9 and 10-15.
void CExpressionPanel::BuildTechniques()
{
    CSectionPane& s = m_editSection;
    s.AddGroupBox (m_techniqueGroup, EXPR_PANEL_TECHNIQUE_GROUP, 0, {});
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
    {
        int x = EXPR_PANEL_LEFT_COLUMN, y = 0;
        juce::String text;
        if (slot < NUM_BUILT_IN)
        {
            // Slots 0-2 fill the left column and 3-5 the right: slot 4 goes to x 146 and y 40 + 18
            // x 1 = 58.
            x = slot < 3 ? EXPR_PANEL_LEFT_COLUMN : EXPR_PANEL_RIGHT_COLUMN;
            y = EXPR_PANEL_FIRST_ROW + EXPR_PANEL_ROW_STEP * (slot % 3);
            text = EXPR_PANEL_BUILT_IN[slot];
        }
        else
        {
            // Five rows of two: six rows in the right column would run
            // under "Apply".
            const int custom = slot - NUM_BUILT_IN;
            // Slot 12 is custom 6, so it goes to the right column in row 6 % 5 = 1, at y 110 + 18
            // = 128, with the text "custom 7". The text holds until UpdateFromTrack puts the
            // track's own technique name on the button.
            x = custom < EXPR_PANEL_CUSTOM_ROWS ? EXPR_PANEL_LEFT_COLUMN : EXPR_PANEL_RIGHT_COLUMN;
            y = EXPR_PANEL_CUSTOM_ROW + EXPR_PANEL_ROW_STEP * (custom % EXPR_PANEL_CUSTOM_ROWS);
            text = "custom " + juce::String (custom + 1);
        }
        CExprRadioBtn& button = m_techniqueBtns[static_cast<std::size_t> (slot)];
        // The button looks up its font and fills its drag record by this number, so it must agree
        // with the button's place in m_techniqueBtns.
        button.m_slot = slot;
        s.AddButton (button, this, { x, y, EXPR_PANEL_BUTTON_WIDTH, EXPR_PANEL_BUTTON_HEIGHT }, 0, text);
        // A click must not switch the button by itself: ShowTechnique sets the state of the whole
        // row from m_curSlot, which keeps exactly one button on.
        button.setClickingTogglesState (false);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (gPrefs.m_theme.panelTextC));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (gPrefs.m_theme.panelTextC));
    }
    s.AddChild (&m_line, EXPR_PANEL_LEFT_COLUMN, EXPR_PANEL_LINE_Y, EXPR_PANEL_SECTION.getWidth() - 32, 1);

    // "Apply" belongs to the page, placed by the group's section coordinates.
    const auto group = m_techniqueGroup.getBounds();
    // The button is aligned by its text, not by its full width: with a text 40 wide it starts at x
    // 274 - 40 - 14 = 220, and at y 188 + 11 = 199.
    AddButton (m_applyBtn, this,
               { group.getRight() - ExprPanelTextWidth (TRANS ("Apply")) - 14, group.getBottom() + 11,
                 EXPR_PANEL_APPLY_WIDTH, EXPR_PANEL_APPLY_HEIGHT },
               0, TRANS ("Apply"));
}

// "Duration to" and "Velocity with" with their fields, the three modes.
void CExpressionPanel::BuildAlterNotes()
{
    CSectionPane& s = m_editSection;
    s.AddGroupBox (m_alterGroup, { 6, 204, EXPR_PANEL_GROUP_WIDTH, 120 }, 0, TRANS ("Alter Notes"));
    const int widest = std::max ({ ExprPanelTextWidth (TRANS ("Attack from")), ExprPanelTextWidth (TRANS ("Duration to")),
                                   ExprPanelTextWidth (TRANS ("Velocity with")) });
    // The x of both number fields, clear of the longest translated text. With a widest text of 90
    // the fields start at 124, or at 100 in the Russian interface, which gets the smaller gap.
    const int o = widest + (gLanguage == EXPR_PANEL_RUSSIAN ? 10 : 34);
    const auto left = juce::Justification::centredLeft;
    s.AddButton (m_durationBox, this, { 16, 224, EXPR_PANEL_CHECK_WIDTH, EXPR_PANEL_BUTTON_HEIGHT }, 0,
                 TRANS ("Duration to"));
    s.AddNumeric (m_duration, this, { o, 224, EXPR_PANEL_FIELD_WIDTH, EXPR_PANEL_FIELD_HEIGHT }, false, 0);
    s.AddLabel (m_percentLabel, { o + 36, 224, 94, EXPR_PANEL_FIELD_HEIGHT }, false, TRANS ("% of note value"), left);
    s.AddButton (m_velocityBox, this, { 16, 244, EXPR_PANEL_CHECK_WIDTH, EXPR_PANEL_BUTTON_HEIGHT }, 0,
                 TRANS ("Velocity with"));
    s.AddNumeric (m_velocity, this, { o, 244, EXPR_PANEL_FIELD_WIDTH, EXPR_PANEL_FIELD_HEIGHT }, false, 0);
    const juce::String modes[3] = { TRANS ("Add to velocity"), TRANS ("Set velocity"), TRANS ("Scale velocity by") };
    for (int i = 0; i < 3; ++i)
    {
        CRadioBtn& radio = m_velocityModes[static_cast<std::size_t> (i)];
        s.AddButton (radio, this, { 32, 264 + EXPR_PANEL_ROW_STEP * i, 150, EXPR_PANEL_BUTTON_HEIGHT }, 0, modes[i]);
        radio.setClickingTogglesState (false);
    }
    // Unlike the three mode buttons, the check boxes toggle themselves, because buttonClicked
    // reads their new state to set or clear the flag.
    m_durationBox.setClickingTogglesState (true);
    m_velocityBox.setClickingTogglesState (true);
    m_duration.SetRange (0, MAX_DURATION, 0);
    // The amount may be negative so that "Add to velocity" can also lower a note; the duration has
    // no negative range.
    m_velocity.SetRange (-MAX_VELOCITY, MAX_VELOCITY, 0);
}

// "Offset by", then the five lists with "Value" under "Controller".
void CExpressionPanel::BuildSendMidi()
{
    CSectionPane& s = m_editSection;
    const juce::Rectangle<int> box { 6, m_alterGroup.getBottom() + 10, EXPR_PANEL_GROUP_WIDTH, 190 };
    s.AddGroupBox (m_sendGroup, box, 0, TRANS ("Send MIDI"));
    // These texts and the labels and lists arrays below are matched by index, so a new row has to
    // be put at the same place in all three.
    const juce::String listTexts[5] = { TRANS ("Use Channel") + ":", TRANS ("Bank Change") + ":",
                                        TRANS ("Prg Change") + ":", TRANS ("Key Switch") + ":",
                                        TRANS ("Controller") + ":" };
    int q = 0;
    for (const auto& text : listTexts)
        q = std::max (q, ExprPanelTextWidth (text));
    const auto right = juce::Justification::centredRight;
    // Labels start at 8 and are q + 18 wide, so they end at q + 26, two pixels before the lists.
    // With q = 100 the lists start at 128 and get min (160, 274 - 10 - 128) = 136, which keeps
    // them inside the box.
    const int labelX = 8, listX = q + 28;
    const int listWidth = std::min (EXPR_PANEL_LIST_WIDTH, box.getRight() - 10 - listX);
    int y = box.getY() + 26;
    s.AddLabel (m_offsetLabel, { labelX, y, q + 18, EXPR_PANEL_FIELD_HEIGHT }, false, TRANS ("Offset by") + ":", right);
    s.AddNumeric (m_offset, this, { listX, y, EXPR_PANEL_FIELD_WIDTH, EXPR_PANEL_FIELD_HEIGHT }, false, 0);
    s.AddLabel (m_clocksLabel, { listX + EXPR_PANEL_FIELD_WIDTH + 4, y, 100, EXPR_PANEL_FIELD_HEIGHT }, false,
                TRANS ("clocks"), juce::Justification::centredLeft);

    CLabel* labels[5] = { &m_channelLabel, &m_bankLabel, &m_programLabel, &m_keySwitchLabel, &m_controllerLabel };
    CComboPopupBox* lists[5] = { &m_channelList, &m_bankList, &m_programList, &m_keySwitchList, &m_controllerList };
    y += 24;
    for (int row = 0; row < 5; ++row, y += EXPR_PANEL_LIST_STEP)
    {
        s.AddLabel (*labels[row], { labelX, y, q + 18, EXPR_PANEL_FIELD_HEIGHT }, false, listTexts[row], right);
        s.AddComboBox (*lists[row], this, { listX, y, listWidth, EXPR_PANEL_FIELD_HEIGHT + 1 }, false);
    }
    // The loop leaves y one step below the last list, at 384 + 5 x 22 = 494 for a box that starts
    // at 334. Two pixels back puts the "Value" row at 492, close under the controller it belongs
    // to.
    y -= 2;
    s.AddLabel (m_ctrlValueLabel, { listX, y, 60, EXPR_PANEL_FIELD_HEIGHT }, false, TRANS ("Value") + ":",
                juce::Justification::centredLeft);
    s.AddNumeric (m_ctrlValue, this, { listX + 62, y, EXPR_PANEL_FIELD_WIDTH, EXPR_PANEL_FIELD_HEIGHT }, false, 0);
    // labelTextChanged narrows the offset to a signed byte, so MAX_OFFSET must not go beyond 127.
    m_offset.SetRange (-MAX_OFFSET, MAX_OFFSET, 0);
    m_ctrlValue.SetRange (0, MAX_MIDI_VALUE, 0);
}

// The sixteen fields and "Volume controller" in the dynamics box.
void CExpressionPanel::BuildDynamics()
{
    m_dynamicPane.SetTitle (TRANS ("Edit Dynamics"));
    AddChild (&m_dynamicPane, EXPR_PANEL_SECTION.getX(), EXPR_PANEL_SECTION.getBottom() + 8,
              EXPR_PANEL_SECTION.getWidth(), EXPR_PANEL_DYNAMICS_HEIGHT);
    for (int i = 0; i < NUM_DYNAMICS; ++i)
    {
        CNumeric& field = m_dynamicFields[static_cast<std::size_t> (i)];
        m_dynamicPane.AddNumeric (field, this, CDynamicPane::FieldBounds (i), false, 0);
        // The lowest dynamic value is 1, not 0. The range is set again with the track's own value
        // at each UpdateFromTrack.
        field.SetRange (1, MAX_MIDI_VALUE, 1);
    }
    m_dynamicPane.AddLabel (m_volumeLabel, { 10, 130, 96, EXPR_PANEL_FIELD_HEIGHT }, false,
                            TRANS ("Volume controller") + ":", juce::Justification::centredLeft);
    // The list takes what the label leaves: the label ends at 106, so the list starts at 109 and
    // is 280 - 10 - 109 = 161 wide.
    const int listX = m_volumeLabel.getRight() + 3;
    m_dynamicPane.AddComboBox (m_volumeList, this, { listX, 130, EXPR_PANEL_SECTION.getWidth() - 10 - listX, 20 }, false);
}

// gScore's current track, with tracks and measures.
CTrack* CExpressionPanel::ShownTrack()
{
    // Callers read null as "nothing to edit": the handlers return at once, and ShowTechnique still
    // fills the controls but stores nothing.
    if (gScore == nullptr || gScore->IsEmpty())
        return nullptr;
    return CTrackInfoPanel::CurrentTrack();
}

// The current track's slots and dynamics; all zero without tracks.
void CExpressionPanel::UpdateFromTrack()
{
    if (gScore == nullptr)
        return;
    CTrack* track = ShownTrack();
    // Disabling the direct children is enough, since JUCE treats a component inside a disabled
    // parent as disabled too.
    for (auto* child : getChildren())
        child->setEnabled (track != nullptr);
    if (track == nullptr)
    {
        // Without this the page would go on showing the techniques of the track that was current
        // before.
        m_records = {};
        ShowTechnique();
        return;
    }
    CTrackNames::GetVoiceNameRefreshed (*track, 0);
    for (int i = 0; i < NUM_DYNAMICS; ++i)
        m_dynamicFields[static_cast<std::size_t> (i)].SetRange (1, MAX_MIDI_VALUE, track->m_dynamicValues[i]);
    // The records must be read before ShowTechnique runs, because that call writes the current one
    // back. With the previous track's record still in place, it would overwrite the same slot of
    // the new track.
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
    {
        CExprRadioBtn& button = m_techniqueBtns[static_cast<std::size_t> (slot)];
        const juce::String name = CTrackNames::GetTechniqueName (*track, slot);
        if (button.getButtonText() != name)
            button.setButtonText (name);
        track->GetExpressionEvent (slot, m_records[static_cast<std::size_t> (slot)]);
    }
    // The lists pick their items from the current record, so they are filled after the records are
    // read. They are also rebuilt here because another track can have another device.
    FillMidiLists();
    ShowTechnique();
}

// The slot, its lists, its record.
void CExpressionPanel::SelectTechnique (int slot)
{
    // m_curSlot indexes m_records without further checks, so it is kept in range here: 20 becomes
    // 15 and -1 becomes 0. The two calls below both work on the slot just set.
    m_curSlot = std::clamp (slot, 0, NUM_SLOTS - 1);
    FillMidiLists();
    ShowTechnique();
}

// The controls from the record; stored back into the track.
void CExpressionPanel::ShowTechnique()
{
    TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    // With a notification, JUCE would report a changed state as a click, and buttonClicked would
    // call this method again while it is still filling the controls.
    m_durationBox.setToggleState ((r.m_flags & TPlayback::DURATION_FLAG) != 0, juce::dontSendNotification);
    const bool velocity = (r.m_flags & TPlayback::VELOCITY_FLAG) != 0;
    m_velocityBox.setToggleState (velocity, juce::dontSendNotification);
    // This changes the record, not just the display: switching "Velocity with" off forgets the
    // chosen mode, and clicking a mode while it is off falls back to the first one. The amount is
    // kept.
    if (! velocity)
        r.m_velocityType = 0;
    m_duration.SetValue (r.m_durValue);
    m_velocity.SetValue (r.m_velValue);
    for (int i = 0; i < 3; ++i)
        m_velocityModes[static_cast<std::size_t> (i)].setToggleState (i == r.m_velocityType, juce::dontSendNotification);
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
        m_techniqueBtns[static_cast<std::size_t> (slot)].setToggleState (slot == m_curSlot, juce::dontSendNotification);
    m_offset.SetValue (r.m_offsetClock[0]);
    m_ctrlValue.SetValue (r.m_ctrlValue[0]);

    if (CTrack* track = ShownTrack())
    {
        CTrackNames::GetVoiceNameRefreshed (*track, 0);
        // Edits of the playback record reach the track here, as a whole record and without an undo
        // task. A handler that changes m_records and skips this method leaves the track as it was.
        track->SetExpressionEvent (m_curSlot, r);
    }
}

// The device of the track's first voice; the record's start side chosen.
void CExpressionPanel::FillMidiLists()
{
    // Cleared first, so that without a track the lists are built for device 0 and no voice name,
    // not for the device of the last track.
    m_deviceId = m_library = m_channel = 0;
    m_voiceName.clear();
    CTrack* track = ShownTrack();
    if (track != nullptr)
    {
        const TItemVoiceSound sound = TItemVoiceSound::Of (*track, 0);
        m_deviceId = sound.deviceId;
        m_library = sound.libraryIndex;
        m_channel = sound.channel;
        m_voiceName = sound.voiceName;
    }
    const bool showAll = gPrefs.m_showAllPopupNames;
    const TPatchContext patch { m_voiceName, {} };
    FillChannelCombo (m_channelList);
    FillBankCombo (m_bankList, m_deviceId, m_library);
    FillKeySwitchCombo (m_keySwitchList, m_deviceId, m_library, patch, showAll);
    FillControllerCombo (m_controllerList, m_deviceId, m_library, patch, showAll, TRANS ("None"));
    FillControllerCombo (m_volumeList, m_deviceId, m_library, patch, showAll, TRANS ("Default"));
    const TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    // Each list has to be filled before its value is chosen. A value v stands for the item with id
    // v + 1, the reverse of ExprPanelChoice.
    SelectComboValue (m_channelList, r.m_channel);
    SelectComboValue (m_bankList, r.m_bankIndex[0]);
    SelectComboValue (m_keySwitchList, r.m_keySwitch[0]);
    SelectComboValue (m_controllerList, r.m_ctrlNum[0]);
    // "Default" (id 1) is -1, controller c is id c + 2.
    if (track != nullptr)
        SelectComboValue (m_volumeList, track->GetVolumeControllerNumber() + 1);
    // Must follow the bank list, whose m_values give the patch the programs are looked up for.
    FillProgramList();
}

// The programs of the bank's patch (none without a bank).
void CExpressionPanel::FillProgramList()
{
    const TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    const int bank = r.m_bankIndex[0];
    // The bank index counts from 1, with 0 for none: index 3 reads m_values[2]. For index 0 the
    // subtraction wraps to a huge number, which does no harm because bank > 0 is tested before n
    // is used. Clearing the low byte turns 0x1205 into 0x1200, and EXPR_PANEL_NO_PATCH has an
    // empty low byte as well.
    const auto n = static_cast<std::size_t> (bank - 1);
    const int patch = bank > 0 && n < m_bankList.m_values.size() ? (m_bankList.m_values[n] & ~0xFF) : EXPR_PANEL_NO_PATCH;
    FillPatchCombo (m_programList, m_deviceId, m_library, m_channel, patch, TPatchContext { m_voiceName, {} },
                    gPrefs.m_showAllPopupNames);
    SelectComboValue (m_programList, r.m_prgSwitch[0]);
}

// See the class comment; nothing without tracks and measures.
void CExpressionPanel::buttonClicked (juce::Button* button)
{
    CTrack* track = ShownTrack();
    if (track == nullptr)
        return;
    // Refers to the slot that was current before the click. The technique branch below changes
    // m_curSlot and returns, so r is not used after it has become the wrong slot.
    TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
    {
        CExprRadioBtn& technique = m_techniqueBtns[static_cast<std::size_t> (slot)];
        if (button != &technique)
            continue;
        SelectTechnique (slot);
        // The click arrives on release, so the keys, the click count and the position are those
        // the button kept from its press. The slot is selected before they are looked at, so a
        // right click or double click also shows the technique.
        const juce::ModifierKeys mods (technique.m_pressMods);
        const bool doubleClick = (technique.m_pressClicks & 0xFF) >= 2;
        // The built-in slots 0-5 have no menu, since their techniques are fixed. A right click or
        // double click there goes on to the Ctrl test, as a plain click does.
        if ((mods.isPopupMenu() || doubleClick) && slot >= NUM_BUILT_IN)
            ChooseSlotExpression (slot, technique.localPointToGlobal (juce::Point<int> (technique.m_pressX,
                                                                                        technique.m_pressY)));
        else if (ExprPanelCtrl (technique.m_pressMods))
            track->SendArticulationSwitches (slot, nullptr);
        return;
    }

    if (button == &m_applyBtn)
    {
        ApplyToExpressions();
        return;
    }
    // Changes one bit from the button's state and keeps the others, so the duration and velocity
    // switches do not disturb each other.
    const auto flag = [&r, button] (std::uint8_t bit) {
        r.m_flags = static_cast<std::uint8_t> (button->getToggleState() ? (r.m_flags | bit) : (r.m_flags & ~bit));
    };
    if (button == &m_durationBox)
        flag (TPlayback::DURATION_FLAG);
    else if (button == &m_velocityBox)
        flag (TPlayback::VELOCITY_FLAG);
    else
        for (int i = 0; i < 3; ++i)
            if (button == &m_velocityModes[static_cast<std::size_t> (i)])
                r.m_velocityType = static_cast<std::uint8_t> (i);
    // Stores the changed record and sets the mode buttons, which do not toggle by themselves.
    ShowTechnique();
}

// Playback fields into the record, dynamics into the track (or every track
// with Ctrl at the field's press).
void CExpressionPanel::labelTextChanged (juce::Label* label)
{
    auto* field = dynamic_cast<CNumeric*> (label);
    CTrack* track = ShownTrack();
    if (field == nullptr || track == nullptr)
        return;
    const int value = field->GetValue();
    // Writing the number back replaces the typed text, so the field shows the value that is
    // stored.
    field->SetValue (value);
    TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    if (field == &m_duration)
        r.m_durValue = static_cast<std::int16_t> (value);
    else if (field == &m_velocity)
        r.m_velValue = static_cast<std::int16_t> (value);
    else if (field == &m_offset)
        r.m_offsetClock[0] = static_cast<std::int8_t> (value);
    else if (field == &m_ctrlValue)
        r.m_ctrlValue[0] = static_cast<std::uint8_t> (value);
    else
        for (int i = 0; i < NUM_DYNAMICS; ++i)
        {
            if (field != &m_dynamicFields[static_cast<std::size_t> (i)])
                continue;
            // An edit can end long after the click that began it, so the Ctrl key is taken from
            // the press on the field. Without Ctrl the loop changes just the current track.
            const bool all = ExprPanelCtrl (field->m_pressMods);
            for (int t = 0; t < gScore->GetNumTracks(); ++t)
                if (CTrack* each = gScore->GetTrack (t); each != nullptr && (all || each == track))
                    each->m_dynamicValues[i] = value;
        }
    ShowTechnique();
}

// The volume controller for the track (or every track with Ctrl held);
// the other lists into the record, whose MIDI belongs to the current
// track's device alone.
void CExpressionPanel::comboBoxChanged (juce::ComboBox* box)
{
    // A combo box that keeps the focus goes on taking the arrow keys and would change its choice
    // again. This happens before the track test, so it also holds when there is nothing to edit.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    CTrack* track = ShownTrack();
    if (track == nullptr || box == nullptr)
        return;
    if (box == &m_volumeList)
    {
        const int id = m_volumeList.getSelectedId();
        if (id <= 0)
            return;
        const bool all = juce::ModifierKeys::getCurrentModifiers().isCommandDown();
        // Id 1 gives -1 for "Default" and id 9 gives controller 7. Here Ctrl counts if it is down
        // at the moment of choosing, not at the press.
        for (int t = 0; t < gScore->GetNumTracks(); ++t)
            if (CTrack* each = gScore->GetTrack (t); each != nullptr && (all || each == track))
                each->SetVolumeControllerNumber (id - 2);
        // The playback record is untouched on this path, so there is nothing for ShowTechnique to
        // store.
        return;
    }
    TPlayback& r = m_records[static_cast<std::size_t> (m_curSlot)];
    if (box == &m_channelList && m_channelList.getSelectedId() > 0)
        r.m_channel = static_cast<std::int8_t> (m_channelList.getSelectedId() - 1);
    else if (box == &m_bankList)
    {
        r.m_bankIndex[0] = ExprPanelChoice (m_bankList, r.m_bankIndex[0]);
        // The programs depend on the bank, so their list is rebuilt at once. The record keeps its
        // program number, which is looked up again in the new list.
        FillProgramList();
    }
    else if (box == &m_programList)
        r.m_prgSwitch[0] = ExprPanelChoice (m_programList, r.m_prgSwitch[0]);
    else if (box == &m_keySwitchList)
        r.m_keySwitch[0] = ExprPanelChoice (m_keySwitchList, r.m_keySwitch[0]);
    else if (box == &m_controllerList)
        r.m_ctrlNum[0] = ExprPanelChoice (m_controllerList, r.m_ctrlNum[0]);
    ShowTechnique();
}

// The copy menu of the right button.
void CExpressionPanel::mouseDown (const juce::MouseEvent& event)
{
    // Copying needs a second track to copy to, and the menu is not offered on a part score.
    if (gScore == nullptr || gScore->IsPartScore() || ! event.mods.isPopupMenu() || gScore->GetNumTracks() <= 1)
        return;
    juce::PopupMenu menu;
    menu.addItem (MENU_COPY_DYNAMICS, TRANS ("Copy dynamic settings to all tracks"));
    menu.addItem (MENU_COPY_TECHNIQUES, TRANS ("Copy expression settings to all tracks"));
    // A menu closed without a choice matches neither id, so nothing is copied.
    const int chosen = RunToolMenu (menu);
    if (chosen == MENU_COPY_DYNAMICS)
        CopySettingsToAllTracks (false, true);
    else if (chosen == MENU_COPY_TECHNIQUES)
        CopySettingsToAllTracks (true, false);
}

// "Remove", a separator, the library; the built-in names not offered.
juce::PopupMenu CExpressionPanel::MakeSlotMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MENU_REMOVE, TRANS ("Remove"));
    menu.addSeparator();
    for (int i = 0; i < CountExpressions(); ++i)
    {
        const juce::String name = GetExpression (i).GetName();
        // The comparison ignores case, so "Pizz" counts as "pizz". Such names stay visible but
        // disabled, because slots 0-5 already hold those techniques and ApplyToExpressions finds a
        // slot by its name.
        const bool builtIn = std::any_of (std::begin (EXPR_PANEL_BUILT_IN), std::end (EXPR_PANEL_BUILT_IN),
                                          [&name] (const char* n) { return AsciiCase::Equal (name, n); });
        // The id carries the library index, and ChooseSlotExpression subtracts MENU_FIRST_ENTRY to
        // get it back. Skipping an entry without keeping its i would make the ids point at the
        // wrong expressions.
        menu.addItem (MENU_FIRST_ENTRY + i, name, ! builtIn);
    }
    // The number grows with the square root of the library's size: 99 entries give sqrt (100) x
    // 0.5 = 5, and fewer than three give 0.
    BreakIntoColumns (menu, static_cast<int> (std::sqrt (static_cast<double> (CountExpressions() + 1)) * 0.5));
    return menu;
}

// The library's start of an entry, without a name, in the default text
// font.
TExpressionDef CExpressionPanel::BlankTechnique()
{
    TExpressionDef blank;
    blank.Init();
    blank.m_font = gTextFont;
    return blank;
}

// The chosen entry (or the blank one) into the slot, one undo step.
void CExpressionPanel::ChooseSlotExpression (int slot, juce::Point<int> screen)
{
    const int chosen = RunToolMenuAt (MakeSlotMenu(), screen);
    // The track is looked up after the menu closes, since the current one may differ from when it
    // opened. The tests below also cover a dismissed menu and an index past the end of the
    // library.
    CTrack* track = ShownTrack();
    if (chosen < MENU_REMOVE || track == nullptr || chosen - MENU_FIRST_ENTRY >= CountExpressions())
        return;
    // "Remove" takes the same path as a choice: the slot is overwritten with an entry that has no
    // name.
    const TExpressionDef entry = chosen == MENU_REMOVE ? BlankTechnique() : GetExpression (chosen - MENU_FIRST_ENTRY);
    // The task is filed before the slot changes, so that undo has the earlier state; if none is
    // filed, the slot stays as it is.
    if (CTrackExpressionTask::File (TRANS ("Copy expression")) == nullptr)
        return;
    // Looked up again so that no track pointer from before the filing is used.
    track = ShownTrack();
    if (track == nullptr)
        return;
    CTrackNames::SetExpressionFromLibrary (*track, slot, entry);
    // Reads the slot back, so the button's text, the record and the lists follow the new entry.
    UpdateFromTrack();
}

// The fields' values or the page's records into every track.
void CExpressionPanel::CopySettingsToAllTracks (bool techniques, bool dynamics)
{
    // The track test stands first, so no undo step is filed when there is nothing to copy from.
    if (ShownTrack() == nullptr || CTrackExpressionTask::File (TRANS ("Copy settings to all tracks")) == nullptr)
        return;
    const int volumeId = m_volumeList.getSelectedId();
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
    {
        CTrack* track = gScore->GetTrack (t);
        if (track == nullptr)
            continue;
        if (dynamics)
        {
            // The source is what the fields show, not the current track, which gets the same
            // values as the others.
            for (int i = 0; i < NUM_DYNAMICS; ++i)
                track->m_dynamicValues[i] = m_dynamicFields[static_cast<std::size_t> (i)].GetValue();
            // With nothing chosen in the volume list the tracks keep their own controllers.
            // Otherwise the id is turned into a number as in comboBoxChanged.
            if (volumeId > 0)
                track->SetVolumeControllerNumber (volumeId - 2);
        }
        if (techniques)
            for (int slot = 0; slot < NUM_SLOTS; ++slot)
                track->SetExpressionEvent (slot, m_records[static_cast<std::size_t> (slot)]);
    }
}

// A playback event whenever it sends or alters anything: an expression of
// kind 0 does not play, so a technique that only changes the velocity or
// duration must make one too (it would have been rewritten for nothing).
// The velocity amount keeps its sign.
bool CExpressionPanel::ApplyTechnique (const TPlayback& w, CExpression& expression)
{
    const bool changes = w.m_channel != 0 || w.m_keySwitch[0] != 0 || w.m_prgSwitch[0] != 0 || w.m_bankIndex[0] != 0
                         || (w.m_flags & (TPlayback::DURATION_FLAG | TPlayback::VELOCITY_FLAG)) != 0;
    // Leaves before the expression is touched, so a technique without effect keeps its kind and
    // playback, and the caller does not count it as a change.
    if (! changes)
        return false;
    expression.SetExprKind (CExpression::PLAYBACK_EVENT);
    TExprPlayback& p = expression.m_playback;
    p.m_bank = w.m_bankIndex[0];
    p.m_prgChg = w.m_prgSwitch[0];
    p.m_ctrlNum = w.m_ctrlNum[0];
    p.m_ctrlValue = static_cast<std::int8_t> (w.m_ctrlValue[0]);
    p.m_ksPitch = w.m_keySwitch[0];
    p.m_ksVelocity = static_cast<std::int8_t> (w.m_keySwitchVel[0]);
    p.m_durType = static_cast<std::int8_t> ((w.m_flags & TPlayback::DURATION_FLAG) != 0 ? 1 : 0);
    p.m_durValue = static_cast<std::uint8_t> (w.m_durValue);
    const bool velocity = (w.m_flags & TPlayback::VELOCITY_FLAG) != 0;
    // The record counts the modes from 0, the expression from 1, with 0 for no velocity change:
    // "Add to velocity" becomes 1, "Set velocity" 2 and "Scale velocity by" 3.
    p.m_velType = static_cast<std::int8_t> (velocity ? w.m_velocityType + 1 : 0);
    p.SetVelocityAmount (w.m_velValue);
    return true;
}

// Each measure's track-bar of the main score's track, saved before its
// first change; filed only when something changed.
bool CExpressionPanel::ApplyToExpressions()
{
    // The changes are made in the main score even when a part is shown, which is why the track is
    // found by its main-score index and not taken from ShownTrack.
    CScore* main = gMainScore;
    if (main == nullptr || ShownTrack() == nullptr)
        return false;
    const int t = CTrackInfoPanel::CurrentMainTrackIndex();
    const CTrack* track = main->GetTrack (t);
    if (track == nullptr)
        return false;
    // A selection in the shown score limits the work to selected expressions; without one, each
    // expression of the track that names a technique is rewritten.
    const bool selectedOnly = CSelect::Of (*gScore).HasSelection();
    // The unique_ptr owns the task until it is filed, so an early return also frees it.
    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (main, TRANS ("Add Mark"));
    bool changed = false;
    // The expressions of a track-bar whose text names a technique, with
    // the technique's slot.
    const auto named = [&] (int bar) {
        std::vector<std::pair<CExpression*, int>> found;
        CTrkBar* trkBar = main->GetTrkBar (t, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            return found;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            // The type is tested before the cast below, which has no check of its own.
            if (item->m_type != EXPRESSION_OBJ || (selectedOnly && ! item->IsSelected()))
                continue;
            auto* expression = static_cast<CExpression*> (item);
            // The slot comes from the expression's text, so one "Apply" uses the records of all
            // the techniques found in the track, not just the one shown on the page.
            const int slot = CTrackNames::FindTechnique (*track, expression->GetText());
            if (slot >= 0)
                found.emplace_back (expression, slot);
        }
        return found;
    };
    for (int bar = 0; bar < main->GetNumBars(); ++bar)
    {
        // Measures without a matching expression are skipped before the save, so the undo step
        // does not hold track-bars that stay as they were.
        if (named (bar).empty())
            continue;
        if (! task->SaveTrkBar (t, bar))
            return false;
        // The search is repeated so that the pointers used are those found after the save.
        // ApplyTechnique stands on the left of the ||, because on the right it would no longer be
        // called once changed is true.
        for (auto [expression, slot] : named (bar))
            changed = ApplyTechnique (m_records[static_cast<std::size_t> (slot)], *expression) || changed;
    }
    // Matches whose techniques have no effect leave no empty undo step: the task and its saved
    // track-bars are dropped.
    if (! changed)
        return false;
    // release gives up ownership here, so the task outlives this method as an entry of the main
    // score's undo list.
    main->AddUndoTask (task.release());
    return true;
}
