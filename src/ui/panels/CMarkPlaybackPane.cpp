/*
 * Lays out and runs the controls that edit one TPlayback record in place. BuildControls comes
 * first, since it adds the controls and sets their ranges; SetPlayback then attaches a record, and
 * FillMidiLists fills the lists for a track's voice. User input arrives in the three callbacks,
 * which write through m_pRecord and, with a record attached, finish in ApplyToTrack. m_side picks
 * the half of the per-side arrays that is shown and written, so a side's list choices must be read
 * before it changes. The device, library, channel, patch and voice name found by FillMidiLists are
 * kept for later refills of the program list.
 */
#include "ui/panels/CMarkPlaybackPane.h"

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/DeviceCombos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    constexpr int CHECK_HEIGHT = 16;
    constexpr int CHECK_WIDTH = 120;
    constexpr int LIST_WIDTH = 160;
    constexpr int LIST_ROW_STEP = 22;
    constexpr int SECOND_LINE_STEP = 20;
    constexpr int FIRST_TREMOLO_INDEX = 19;
    constexpr int LAST_TREMOLO_INDEX = 22;
    constexpr int DEFAULT_REPETITIONS = 2;

    // The width of a text in the interface font at 15 points, rounded up.
    int TextWidth (const juce::String& text)
    {
        return static_cast<int> (std::ceil (InterfaceFont (15.0f).getStringWidthFloat (text)));
    }

    // An item id - 1 of a list, or the old value while nothing is chosen.
    std::uint8_t ChoiceOf (const juce::ComboBox& list, std::uint8_t old)
    {
        // JUCE gives id 0 when nothing is selected, so real items start at 1: id 1 is stored as 0
        // and id 5 as 4.
        const int id = list.getSelectedId();
        return id > 0 ? static_cast<std::uint8_t> (id - 1) : old;
    }
}

// 1 to 4 for the indexes 19 to 22, else 2.
int CMarkPlaybackPane::DefaultTremolo (int index)
{
    // The subtraction maps 19 to 1, 20 to 2, 21 to 3 and 22 to 4.
    if (index >= FIRST_TREMOLO_INDEX && index <= LAST_TREMOLO_INDEX)
        return index - (FIRST_TREMOLO_INDEX - 1);
    return DEFAULT_REPETITIONS;
}

// The table of places by form; label widths from the interface font.
void CMarkPlaybackPane::BuildControls (bool inDialog, bool shortForm, bool withSwitch)
{
    // m_bInDialog matters after the layout too: ApplyToTrack tests it and leaves the track alone
    // for a pane in a dialog.
    m_bInDialog = inDialog;
    m_bShortForm = shortForm;
    m_bWithSwitch = withSwitch;
    const bool dlg = inDialog;
    if (! inDialog)
        setBounds (PANEL_X, 0, PANEL_WIDTH, PANEL_HEIGHT);

    const juce::String attackText = TRANS ("Attack from"), durationText = TRANS ("Duration to"),
                       velocityText = TRANS ("Velocity with"), pauseText = TRANS ("Pause for"),
                       tremoloText = TRANS ("Tremolo"), toText = TRANS ("to");
    // The widest of the three captions sets o, the common left edge of the number fields, so
    // translated texts move the whole column. A widest caption of 80 puts the fields at x = 122,
    // or at 92 in Russian.
    const int widest = std::max ({ TextWidth (attackText), TextWidth (durationText), TextWidth (velocityText) });
    const int o = widest + (gLanguage == LANGUAGE_RUSSIAN ? 12 : 42);
    // Pause and tremolo have their own, narrower column: their fields start at p + 40 whatever the
    // captions above need.
    const int p = std::max (TextWidth (pauseText), TextWidth (tremoloText));
    // d is the top of the attack row in the full form. The short form has no such row, so a d of
    // 28 moves the duration row up from y = 68 to y = 48, the place the attack row would have
    // taken.
    const int d = shortForm ? 28 : 48;
    const auto left = juce::Justification::centredLeft;

    AddGroupBox (m_playbackGroup, { 8, 8, GROUP_WIDTH, 248 }, dlg ? 1 : 0, TRANS ("Playback"));
    AddLabel (m_changeLabel, { 16, 28, 130, 16 }, dlg, TRANS ("Change") + ":", left);
    // In the short form these members exist but are never added to the pane. The code below and
    // SetPlayback still set their states and ranges, so it needs no test for the form.
    if (! shortForm)
    {
        AddButton (m_attackBox, this, { 16, 48, CHECK_WIDTH, CHECK_HEIGHT }, 0, attackText);
        AddNumeric (m_attackFrom, this, { o, 48, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
        AddLabel (m_toLabel, { o + 36, 48, 30, FIELD_HEIGHT }, dlg, toText, left);
        // The second field follows the translated "to": the label starts at o + 36, and the field
        // 6 pixels after the end of its text.
        AddNumeric (m_attackTo, this, { o + TextWidth (toText) + 42, 48, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
    }
    AddButton (m_durationBox, this, { 16, d + 20, CHECK_WIDTH, CHECK_HEIGHT }, 0, durationText);
    AddNumeric (m_duration, this, { o, d + 20, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
    AddLabel (m_percentLabel, { o + 36, d + 20, 94, FIELD_HEIGHT }, dlg, TRANS ("% of note value"), left);
    AddButton (m_velocityBox, this, { 16, d + 40, CHECK_WIDTH, CHECK_HEIGHT }, 0, velocityText);
    AddNumeric (m_velocity, this, { o, d + 40, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
    const juce::String modes[3] = { TRANS ("Add to velocity"), TRANS ("Set velocity"), TRANS ("Scale velocity by") };
    // The three radios stand 18 apart, at y = 108, 126 and 144 in the full form. Their order is
    // the stored velocity type: 0 adds, 1 sets, 2 scales.
    for (int i = 0; i < 3; ++i)
        AddButton (m_velocityModes[static_cast<std::size_t> (i)], this, { 32, d + 60 + 18 * i, 200, CHECK_HEIGHT }, 0,
                   modes[i]);
    if (! shortForm)
    {
        // With d = 48 these rows lie at y = 172, 192, 212 and 230, so the last one ends at 246,
        // inside the group box that ends at 256.
        AddButton (m_pauseBox, this, { 16, d + 124, p + 36, CHECK_HEIGHT }, 0, pauseText);
        AddNumeric (m_pause, this, { p + 40, d + 124, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
        AddLabel (m_tenthsLabel, { p + 74, d + 124, 160, FIELD_HEIGHT }, dlg, TRANS ("1/10 of a second"), left);
        AddButton (m_tremoloBox, this, { 16, d + 144, p + 20, CHECK_HEIGHT }, 0, tremoloText);
        AddNumeric (m_repetitions, this, { p + 40, d + 144, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
        AddLabel (m_repetitionsLabel, { p + 74, d + 144, 130, FIELD_HEIGHT }, dlg, TRANS ("repetions"), left);
        AddButton (m_measured, this, { 32, d + 164, 210, CHECK_HEIGHT }, 0, TRANS ("Measured (number of beams)"));
        AddButton (m_unmeasured, this, { 32, d + 182, 210, CHECK_HEIGHT }, 0, TRANS ("Unmeasured (note divisions)"));
    }

    // The second group is placed from the first one's bounds: to its right in a dialog, below it
    // otherwise. All the MIDI controls are then placed relative to send, so one layout serves both
    // arrangements.
    const auto playback = m_playbackGroup.getBounds();
    const juce::Rectangle<int> send = inDialog ? juce::Rectangle<int> { playback.getRight() + 8, 8, GROUP_WIDTH, 248 }
                                               : juce::Rectangle<int> { 8, playback.getBottom() + 8, GROUP_WIDTH, 260 };
    AddGroupBox (m_sendGroup, send, dlg ? 1 : 0, TRANS ("Send MIDI"));
    const int boxLeft = send.getX();
    // Without the switch the side buttons are not added, so no click can change the side and the
    // pane stays on the start side that SelectSide (0) sets.
    if (withSwitch)
    {
        const int y = send.getY() + 20;
        // French and Spanish get wider buttons, 134 and 140 instead of 110, which start further
        // left so that both still fit in the group.
        const bool wide = gLanguage == LANGUAGE_FRENCH || gLanguage == LANGUAGE_SPANISH;
        AddButton (m_startBtn, this, { boxLeft + (wide ? 6 : 30), y, wide ? 134 : 110, CHECK_HEIGHT + 2 }, 0,
                   TRANS ("At note start"));
        AddButton (m_endBtn, this, { boxLeft + (wide ? 142 : 145), y, wide ? 140 : 110, CHECK_HEIGHT + 2 }, 0,
                   TRANS ("At note end"));
    }

    const juce::String listTexts[5] = { TRANS ("Use Channel") + ":", TRANS ("Bank Change") + ":",
                                        TRANS ("Prg Change") + ":", TRANS ("Key Switch") + ":",
                                        TRANS ("Controller") + ":" };
    // q is the widest of the five list captions. Captions are right-aligned in a column q + 18
    // wide, and the fields and lists start 2 pixels after it.
    int q = 0;
    for (const auto& text : listTexts)
        q = std::max (q, TextWidth (text));
    const juce::String offsetText = TRANS ("Offset by") + ":";
    // The first row leaves room for the group's title and, with the switch, 20 more for the side
    // buttons. The full dialog form with the switch gives 8 + 36 + 20 = 64.
    const int r = send.getY() + (! shortForm && inDialog ? 36 : 26) + (withSwitch ? 20 : 0);
    AddLabel (m_offsetLabel, { boxLeft, r, q + 18, FIELD_HEIGHT }, dlg, offsetText, juce::Justification::centredRight);
    AddNumeric (m_offset, this, { boxLeft + q + 20, r, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
    AddLabel (m_clocksLabel, { boxLeft + q + 20 + FIELD_WIDTH + 4, r, 150, FIELD_HEIGHT }, dlg, TRANS ("clocks"), left);

    const int listX = boxLeft + q + 20;
    // A list is narrowed when long captions push it right, so that it ends at least 10 inside the
    // group. With boxLeft = 8 and q = 90 it starts at 118, and 276 - 10 - 118 leaves 148 instead
    // of 160.
    const int listWidth = std::min (LIST_WIDTH, send.getRight() - 10 - listX);
    CLabel* rowLabels[5] = { &m_channelLabel, &m_bankLabel, &m_programLabel, &m_keySwitchLabel, &m_controllerLabel };
    CComboPopupBox* lists[5] = { &m_channelList, &m_bankList, &m_programList, &m_keySwitchList, &m_controllerList };
    int y = r + (inDialog ? 34 : 24);
    // rowLabels, lists and listTexts are parallel arrays in the order channel, bank, program, key
    // switch, controller. A change of order must be made in all three and in the row tests below.
    for (int row = 0; row < 5; ++row)
    {
        AddLabel (*rowLabels[row], { boxLeft, y, q + 18, FIELD_HEIGHT }, dlg, listTexts[row],
                  juce::Justification::centredRight);
        AddComboBox (*lists[row], this, { listX, y, listWidth, FIELD_HEIGHT + 1 }, dlg);
        // Key switch and controller carry a number of their own on a second line, so these rows
        // advance y by 20 + 22 = 42 and the others by 22.
        if (row == 3 || row == 4)
        {
            y += SECOND_LINE_STEP;
            CLabel& label = row == 3 ? m_keySwitchVelLabel : m_ctrlValueLabel;
            CNumeric& field = row == 3 ? m_keySwitchVel : m_ctrlValue;
            AddLabel (label, { listX, y, 60, FIELD_HEIGHT }, dlg, (row == 3 ? TRANS ("Velocity") : TRANS ("Value")) + ":",
                      left);
            AddNumeric (field, this, { listX + 62, y, FIELD_WIDTH, FIELD_HEIGHT }, dlg, 0);
        }
        y += LIST_ROW_STEP;
    }

    if (inDialog)
    {
        AddButton (m_changeInTrack, this, { 16, send.getBottom() + 6, 150, CHECK_HEIGHT }, 0, TRANS ("Change all in track"));
        AddButton (m_changeInScore, this, { 16, send.getBottom() + 26, 150, CHECK_HEIGHT }, 0,
                   TRANS ("Change all in score"));
    }

    // These boxes flip themselves before JUCE calls buttonClicked, which therefore reads the new
    // state from getToggleState.
    for (CButton* box : { static_cast<CButton*> (&m_attackBox), static_cast<CButton*> (&m_durationBox),
                          static_cast<CButton*> (&m_velocityBox), static_cast<CButton*> (&m_pauseBox),
                          static_cast<CButton*> (&m_tremoloBox), static_cast<CButton*> (&m_changeInTrack),
                          static_cast<CButton*> (&m_changeInScore) })
        box->setClickingTogglesState (true);
    // The velocity radios do not flip themselves. ShowVelocityType sets them from the record after
    // a click, so a click on the chosen radio cannot switch it off.
    for (auto& radio : m_velocityModes)
        radio.setClickingTogglesState (false);
    // These pairs are set by hand as well: the tremolo kinds in buttonClicked, the sides in
    // SelectSide. One of each pair thus stays on.
    for (CButton* button : { static_cast<CButton*> (&m_measured), static_cast<CButton*> (&m_unmeasured),
                             &m_startBtn, &m_endBtn })
        button->setClickingTogglesState (false);
    for (CButton* button : { &m_startBtn, &m_endBtn })
        button->m_bDlgStyle = inDialog;

    // The ranges also protect the narrowing casts in labelTextChanged: pause up to 255 fits its
    // uint8, offsets of -127 to 127 fit an int8, and so do repetitions of 0 to 5 with either sign.
    // Widening a range means checking the type of the record's field.
    m_attackFrom.SetRange (-MAX_ATTACK, MAX_ATTACK, 0);
    m_attackTo.SetRange (-MAX_ATTACK, MAX_ATTACK, 0);
    m_duration.SetRange (MIN_DURATION, MAX_DURATION, MAX_DURATION / 2);
    m_velocity.SetRange (-MAX_VELOCITY, MAX_VELOCITY, 0);
    m_pause.SetRange (MIN_PAUSE, MAX_PAUSE, MIN_PAUSE);
    m_repetitions.SetRange (0, MAX_REPETITIONS, 0);
    m_offset.SetRange (-MAX_OFFSET, MAX_OFFSET, 0);
    m_keySwitchVel.SetRange (0, MAX_MIDI_VALUE, 0);
    m_ctrlValue.SetRange (0, MAX_MIDI_VALUE, 0);
    SelectSide (0);
}

// Every control from the record; the start side.
void CMarkPlaybackPane::SetPlayback (TPlayback* record)
{
    // The callbacks write through this pointer, so the record must stay valid until another one,
    // or null, is set. With null the controls keep what they last showed, and input no longer
    // changes a record.
    m_pRecord = record;
    if (record == nullptr)
        return;
    const TPlayback& r = *record;
    // dontSendNotification keeps the display from coming back through buttonClicked, which would
    // write to the record and copy it to the track while it is still being shown.
    m_attackBox.setToggleState ((r.m_flags & ATTACK_BIT) != 0, juce::dontSendNotification);
    m_durationBox.setToggleState ((r.m_flags & DURATION_BIT) != 0, juce::dontSendNotification);
    m_velocityBox.setToggleState ((r.m_flags & VELOCITY_BIT) != 0, juce::dontSendNotification);
    m_pauseBox.setToggleState ((r.m_flags & PAUSE_BIT) != 0, juce::dontSendNotification);
    m_attackFrom.SetValue (r.m_attackFromValue);
    m_attackTo.SetValue (r.m_attackToValue);
    m_duration.SetValue (r.m_durValue);
    m_velocity.SetValue (r.m_velValue);
    m_pause.SetValue (r.m_pauseValue);
    ShowVelocityType();
    // One signed number holds the whole tremolo: 0 is off, above 0 measured, below 0 unmeasured. A
    // value of -3 shows the box on, "Unmeasured" on and 3 in the field; 0 shows the box off and
    // "Measured" on.
    m_tremoloBox.setToggleState (r.m_tremolo != 0, juce::dontSendNotification);
    m_measured.setToggleState (r.m_tremolo >= 0, juce::dontSendNotification);
    m_unmeasured.setToggleState (r.m_tremolo < 0, juce::dontSendNotification);
    m_repetitions.SetValue (std::abs (static_cast<int> (r.m_tremolo)));
    // This shows the start side's number fields but leaves the lists as they are. FillMidiLists
    // has to follow, or the lists still show the choices made for the earlier record.
    SelectSide (0);
}

// The side's buttons and the channel list's enabling.
void CMarkPlaybackPane::SelectSide (int side)
{
    // The side is set first because ShowSideFields uses it as the index into the record's per-side
    // arrays.
    m_side = side;
    m_startBtn.setToggleState (side == 0, juce::dontSendNotification);
    m_endBtn.setToggleState (side == 1, juce::dontSendNotification);
    m_startBtn.m_bOn = side == 0;
    m_endBtn.m_bOn = side == 1;
    // Both sides share one channel, so it can be changed on the start side and is merely displayed
    // on the end side.
    m_channelList.setEnabled (side == 0);
    ShowSideFields();
    repaint();
}

// Offset, controller value and key-switch velocity of the side.
void CMarkPlaybackPane::ShowSideFields()
{
    if (m_pRecord == nullptr)
        return;
    const auto s = static_cast<std::size_t> (m_side);
    m_offset.SetValue (m_pRecord->m_offsetClock[s]);
    m_ctrlValue.SetValue (m_pRecord->m_ctrlValue[s]);
    m_keySwitchVel.SetValue (m_pRecord->m_keySwitchVel[s]);
}

// Radio i on for velocity type i.
void CMarkPlaybackPane::ShowVelocityType()
{
    // Without a record the first radio is lit. A stored type above 2 matches no radio and leaves
    // all three off.
    const int type = m_pRecord != nullptr ? m_pRecord->m_velocityType : 0;
    for (int i = 0; i < 3; ++i)
        m_velocityModes[static_cast<std::size_t> (i)].setToggleState (i == type, juce::dontSendNotification);
}

// The device of the track's first voice, the given voice's library,
// channel, patch and name; the lists filled and the side's values chosen.
void CMarkPlaybackPane::FillMidiLists (int track, int voice)
{
    // The request is kept as given, -1 included, so the refill after a change of side looks up the
    // track that is current at that moment.
    m_listTrack = track;
    m_listVoice = std::max (voice, 0);
    // Cleared first, so that without a usable track the lists are filled from zeros and an empty
    // name and not from the track shown before.
    m_deviceId = m_library = m_channel = m_patch = 0;
    m_voiceName.clear();
    CScore* score = gScore;
    // Without a score the index stays -1 and fails the range test below, which leaves t null.
    const int index = track >= 0 ? track : (score != nullptr ? score->GetContext().m_track : -1);
    CTrack* t = score != nullptr && index >= 0 && index < score->GetNumTracks() ? score->GetTrack (index) : nullptr;
    if (t != nullptr)
    {
        // The upper limit is applied here for the array access, while GetListVoice goes on
        // returning the voice that was asked for.
        const int v = std::clamp (m_listVoice, 0, CTrack::NUM_VOICES - 1);
        const TItemVoiceSound sound = TItemVoiceSound::Of (*t, v);
        m_deviceId = sound.deviceId;
        m_library = sound.libraryIndex;
        m_channel = sound.channel;
        m_voiceName = sound.voiceName;
        // The low byte is masked off, so 0x010205 becomes 0x010200. PatchOfBank does the same to a
        // bank's value, which makes both usable as the base for the program list.
        m_patch = t->m_voices[v].patchId & ~0xFF;
    }

    const bool showAll = gPrefs.m_showAllPopupNames;
    const TPatchContext patch { m_voiceName, {} };
    FillChannelCombo (m_channelList);
    // The bank list comes before the program list, because PatchOfBank looks up the bank's patch
    // in m_bankList.m_values.
    FillBankCombo (m_bankList, m_deviceId, m_library);
    FillKeySwitchCombo (m_keySwitchList, m_deviceId, m_library, patch, showAll);
    FillControllerCombo (m_controllerList, m_deviceId, m_library, patch, showAll, TRANS ("None"));
    // With no record there is nothing to select; the program list is still filled, from the
    // voice's own patch.
    if (m_pRecord == nullptr)
    {
        FillProgramList();
        return;
    }
    const auto s = static_cast<std::size_t> (m_side);
    SelectComboValue (m_channelList, m_pRecord->m_channel);
    SelectComboValue (m_bankList, m_pRecord->m_bankIndex[s]);
    SelectComboValue (m_keySwitchList, m_pRecord->m_keySwitch[s]);
    SelectComboValue (m_controllerList, m_pRecord->m_ctrlNum[s]);
    FillProgramList();
}

// The voice's patch without a bank; the bank entry's value with one.
int CMarkPlaybackPane::PatchOfBank (int bankIndex) const
{
    // A stored bank of 0 means none, and bank 1 is entry 0 of m_values. For 0 the cast wraps to a
    // huge number, so the test for bankIndex > 0 is needed beside the size test. A bank beyond the
    // list falls back to the voice's patch.
    const auto n = static_cast<std::size_t> (bankIndex - 1);
    if (bankIndex > 0 && n < m_bankList.m_values.size())
        return m_bankList.m_values[n] & ~0xFF;
    return m_patch;
}

// The programs of the side's bank; the record's program chosen.
void CMarkPlaybackPane::FillProgramList()
{
    const auto s = static_cast<std::size_t> (m_side);
    // The bank is taken from the record and not from the list, so a new choice must be stored
    // before this method is called.
    const int bank = m_pRecord != nullptr ? m_pRecord->m_bankIndex[s] : 0;
    FillPatchCombo (m_programList, m_deviceId, m_library, m_channel, PatchOfBank (bank),
                    TPatchContext { m_voiceName, {} }, gPrefs.m_showAllPopupNames);
    if (m_pRecord != nullptr)
        SelectComboValue (m_programList, m_pRecord->m_prgSwitch[s]);
}

// Track box first, then score box.
int CMarkPlaybackPane::GetChangeAllScope() const
{
    // buttonClicked keeps the two boxes exclusive while a record is attached. Should both be on
    // all the same, the track wins over the score.
    if (m_changeInTrack.getToggleState())
        return SCOPE_TRACK;
    if (m_changeInScore.getToggleState())
        return SCOPE_SCORE;
    return SCOPE_MARK;
}

// The record into the track slot of the current track.
void CMarkPlaybackPane::ApplyToTrack()
{
    if (m_bInDialog || m_pRecord == nullptr || m_trackSlot < 0 || gScore == nullptr)
        return;
    CScore& score = *gScore;
    // Beyond having nothing to edit, a score without tracks would give std::clamp an upper limit
    // of -1 below its lower limit of 0, which is undefined.
    if (score.GetNumTracks() <= 0 || score.GetNumBars() <= 0)
        return;
    const int index = std::clamp (score.GetContext().m_track, 0, score.GetNumTracks() - 1);
    if (CTrack* track = score.GetTrack (index))
        track->SetArticulationEvent (m_trackSlot, *m_pRecord);
}

// The tremolo: the field's value, negative when unmeasured.
void CMarkPlaybackPane::StoreTremolo()
{
    // A field of 3 is stored as 3 or -3. Zero has no sign, so it is stored as "off" whichever kind
    // is chosen. The caller must have checked m_pRecord, which is used here without a test.
    const int value = m_repetitions.GetValue();
    m_pRecord->m_tremolo = static_cast<std::int8_t> (m_unmeasured.getToggleState() ? -value : value);
}

// See the header.
void CMarkPlaybackPane::buttonClicked (juce::Button* button)
{
    if (m_pRecord == nullptr)
        return;
    TPlayback& r = *m_pRecord;
    // Sets or clears one bit to match the clicked box and keeps the others: with flags 3, velocity
    // on gives 7 and velocity off gives 3 again.
    const auto flag = [&r, button] (std::uint8_t bit) {
        if (button->getToggleState())
            r.m_flags = static_cast<std::uint8_t> (r.m_flags | bit);
        else
            r.m_flags = static_cast<std::uint8_t> (r.m_flags & ~bit);
    };

    if (button == &m_attackBox)
        flag (ATTACK_BIT);
    else if (button == &m_durationBox)
        flag (DURATION_BIT);
    else if (button == &m_velocityBox)
    {
        flag (VELOCITY_BIT);
        // Switching velocity off also returns the type to 0, and the ShowVelocityType call at the
        // end moves the radio back to "Add to velocity".
        if (! button->getToggleState())
            r.m_velocityType = 0;
    }
    else if (button == &m_pauseBox)
        flag (PAUSE_BIT);
    else if (button == &m_measured || button == &m_unmeasured)
    {
        // Both radios are set before StoreTremolo runs, because it takes the sign from
        // m_unmeasured.
        m_measured.setToggleState (button == &m_measured, juce::dontSendNotification);
        m_unmeasured.setToggleState (button == &m_unmeasured, juce::dontSendNotification);
        StoreTremolo();
    }
    else if (button == &m_tremoloBox)
    {
        if (m_tremoloBox.getToggleState())
        {
            // A stored 0 would mean "off", so an empty count is replaced by the default for the
            // record's index: 3 for index 21, 2 for index 5. A count already in the field is kept.
            if (m_repetitions.GetValue() == 0)
                m_repetitions.SetValue (DefaultTremolo (r.m_index));
            StoreTremolo();
        }
        else
        {
            // Clearing the field along with the record makes the next switch-on start from the
            // default again.
            r.m_tremolo = 0;
            m_repetitions.SetValue (0);
        }
    }
    else if (button == &m_startBtn || button == &m_endBtn)
    {
        // The order matters. The lists still show the old side, so they are read while m_side
        // names it; SelectSide then changes the side, and the refill selects the new side's
        // values. Read after the change, the old side's choices would overwrite the new side's.
        ReadMidiLists();
        SelectSide (button == &m_startBtn ? 0 : 1);
        FillMidiLists (m_listTrack, m_listVoice);
    }
    else if (button == &m_changeInTrack && m_changeInTrack.getToggleState())
        m_changeInScore.setToggleState (false, juce::dontSendNotification);
    else if (button == &m_changeInScore && m_changeInScore.getToggleState())
        m_changeInTrack.setToggleState (false, juce::dontSendNotification);
    else
        for (int i = 0; i < 3; ++i)
            if (button == &m_velocityModes[static_cast<std::size_t> (i)])
                r.m_velocityType = static_cast<std::uint8_t> (i);
    ShowVelocityType();
    ApplyToTrack();
}

// Clamped, shown, stored by field.
void CMarkPlaybackPane::labelTextChanged (juce::Label* label)
{
    if (m_pRecord == nullptr)
        return;
    // Plain labels have no place in the record; the cast lets number fields alone through.
    auto* field = dynamic_cast<CNumeric*> (label);
    if (field == nullptr)
        return;
    const int value = field->GetValue();
    field->SetValue (value);
    TPlayback& r = *m_pRecord;
    const auto s = static_cast<std::size_t> (m_side);
    // Repetitions need the sign worked out, as the field shows none. A stored tremolo of -2 with 4
    // typed becomes -4, and from 0 the "Unmeasured" radio decides the sign. The offset, controller
    // value and key-switch velocity go to the side shown.
    if (field == &m_attackFrom)
        r.m_attackFromValue = static_cast<std::int16_t> (value);
    else if (field == &m_attackTo)
        r.m_attackToValue = static_cast<std::int16_t> (value);
    else if (field == &m_duration)
        r.m_durValue = static_cast<std::int16_t> (value);
    else if (field == &m_velocity)
        r.m_velValue = static_cast<std::int16_t> (value);
    else if (field == &m_pause)
        r.m_pauseValue = static_cast<std::uint8_t> (value);
    else if (field == &m_repetitions)
        r.m_tremolo = static_cast<std::int8_t> (r.m_tremolo < 0 || (r.m_tremolo == 0 && m_unmeasured.getToggleState())
                                                    ? -value
                                                    : value);
    else if (field == &m_offset)
        r.m_offsetClock[s] = static_cast<std::int8_t> (value);
    else if (field == &m_ctrlValue)
        r.m_ctrlValue[s] = static_cast<std::uint8_t> (value);
    else if (field == &m_keySwitchVel)
        r.m_keySwitchVel[s] = static_cast<std::uint8_t> (value);
    ApplyToTrack();
}

// The focus dropped, the lists read, the track copy.
void CMarkPlaybackPane::comboBoxChanged (juce::ComboBox*)
{
    // The focused component may be anywhere in the application, or there may be none, hence the
    // null test.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    // All five lists are read whichever one changed, which is why the parameter goes unused.
    // Unchanged lists write back the value they show.
    ReadMidiLists();
    ApplyToTrack();
}

// Channel shared; bank, program, key switch and controller of the side.
void CMarkPlaybackPane::ReadMidiLists()
{
    if (m_pRecord == nullptr)
        return;
    TPlayback& r = *m_pRecord;
    const auto s = static_cast<std::size_t> (m_side);
    // The channel is a signed field without a side, so it does not go through ChoiceOf, but the
    // rule is the same: with nothing selected the old channel stays.
    if (m_channelList.getSelectedId() > 0)
        r.m_channel = static_cast<std::int8_t> (m_channelList.getSelectedId() - 1);
    r.m_bankIndex[s] = ChoiceOf (m_bankList, r.m_bankIndex[s]);
    r.m_keySwitch[s] = ChoiceOf (m_keySwitchList, r.m_keySwitch[s]);
    r.m_ctrlNum[s] = ChoiceOf (m_controllerList, r.m_ctrlNum[s]);
    // The program is read before FillProgramList rebuilds its list, and the bank is stored earlier
    // because the refill reads it from the record. After a change of bank the same program number
    // is looked up in the new bank's list.
    r.m_prgSwitch[s] = ChoiceOf (m_programList, r.m_prgSwitch[s]);
    FillProgramList();
}
