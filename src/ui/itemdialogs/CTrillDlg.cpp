/*
 * Edits a working copy of an ornament record: interval, rate, acceleration and the MIDI sent at
 * the note's start or end. RunTrillDlg puts the record, track and voice into the dialog before
 * BuildControls, which reads them, and copies the result back only on Done. Clicks on the
 * interval, rate and acceleration radios set words in m_edit, from which ShowRadios redraws those
 * rows. One set of MIDI controls serves both ends of the note: ReadMidiLists saves it to the end
 * named by m_end and FillMidiLists loads it from there, so a switch of ends must save first.
 */
#include "ui/itemdialogs/CTrillDlg.h"

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CEditMarkTask.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/DeviceCombos.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
    constexpr int TRILL_RADIO_HEIGHT = 16;
    constexpr int TRILL_ROW_STEP = 18;
    constexpr int TRILL_LIST_Y[] = { 200, 222, 244, 266 };
    constexpr int TRILL_VALUE_Y = 288;
    constexpr int TRILL_MAX_MIDI = 127;
}

// See the header.
int OrnamentListCaptionWidth (const juce::StringArray& captions)
{
    // Measured at run time because translated captions differ in length; an empty list gives 0.
    const juce::Font font = InterfaceFont (15.0f);
    int widest = 0;
    for (const auto& caption : captions)
        widest = std::max (widest, juce::roundToInt (font.getStringWidthFloat (caption)));
    return widest;
}

// See the header.
int OrnamentScopeAfterClick (int scope, int clicked)
{
    // A click on the scope already set clears it, any other click replaces it: scope 1 clicked
    // with 1 gives 0, scope 1 clicked with 2 gives 2.
    return scope == clicked ? 0 : clicked;
}

// Nothing is built before BuildControls.
CTrillDlg::CTrillDlg() : CDialog (TRANS ("Edit Trill"))
{
    // Gives the words and the playback fields defined values before a record is assigned. Clearing
    // raw bytes is allowed only while TOrnamentEdit has no member that needs a constructor, such
    // as a juce::String.
    std::memset (&m_edit, 0, sizeof (m_edit));
}

// The table of positions.
void CTrillDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // Each run opens on the note's start with no scope; the record's own SCOPE word is not
    // consulted.
    m_end = START_END;
    m_scope = 0;

    AddGroupBox (m_intervalGroup, { 8, 10, 120, 140 }, 1, TRANS ("Interval"));
    const juce::String intervals[] = { TRANS ("Diatonic"), TRANS ("Half Step"), TRANS ("Whole Step") };
    for (int i = 0; i < NUM_INTERVALS; ++i)
        AddButton (m_intervals[static_cast<std::size_t> (i)], this, { 16, 30 + TRILL_ROW_STEP * i, 150, TRILL_RADIO_HEIGHT },
                   0, intervals[i]);
    AddButton (m_auxFirst, this, { 16, 104, 150, TRILL_RADIO_HEIGHT }, 0, TRANS ("Auxilary First"));

    AddGroupBox (m_rateGroup, { 138, 10, 180, 140 }, 1, TRANS ("Rate"));
    const juce::String rates[] = { TRANS ("Don't Trill"), "1/8", "1/16", "1/32", "1/64" };
    for (int j = 0; j < NUM_RATES; ++j)
        AddButton (m_rates[static_cast<std::size_t> (j)], this, { 146, 30 + TRILL_ROW_STEP * j, 150, TRILL_RADIO_HEIGHT },
                   0, rates[j]);
    AddNumeric (m_clocks, this, { 146, 124, 30, 16 }, true, 0);
    m_clocks.SetRange (MIN_CLOCKS, MAX_CLOCKS, m_edit[TOrnamentEdit::CLOCKS]);
    AddLabel (m_clocksLabel, { 180, 122, 150, 19 }, true, TRANS ("clocks"), juce::Justification::centredLeft);
    AddLabel (m_accelerationLabel, { 230, 28, 100, 19 }, true, TRANS ("Acceleration") + ":",
              juce::Justification::centredLeft);
    const juce::String accelerations[] = { TRANS ("None"), TRANS ("Slow"), TRANS ("Medium"), TRANS ("Fast") };
    for (int k = 0; k < NUM_ACCELERATIONS; ++k)
        AddButton (m_accelerations[static_cast<std::size_t> (k)], this,
                   { 230, 50 + TRILL_ROW_STEP * k, 100, TRILL_RADIO_HEIGHT }, 0, accelerations[k]);

    AddGroupBox (m_sendGroup, { 8, 156, 310, 160 }, 1, TRANS ("Send MIDI"));
    AddButton (m_ends[START_END], this, { 46, 176, 100, TRILL_RADIO_HEIGHT }, 0, TRANS ("At note start"));
    AddButton (m_ends[FINISH_END], this, { 166, 176, 100, TRILL_RADIO_HEIGHT }, 0, TRANS ("At note end"));
    const juce::StringArray captions { TRANS ("Use Channel"), TRANS ("Prg Change"), TRANS ("Key Switch"),
                                       TRANS ("Controller") };
    // The lists start 30 to the right of the widest caption's width: 85 puts them at x 115.
    const int n = OrnamentListCaptionWidth (captions);
    for (int l = 0; l < NUM_LISTS; ++l)
    {
        const auto s = static_cast<std::size_t> (l);
        AddLabel (m_listLabels[s], { 16, TRILL_LIST_Y[l], 93, 19 }, true, captions[l] + ":",
                  juce::Justification::centredLeft);
        AddComboBox (m_lists[s], this, { n + 30, TRILL_LIST_Y[l], 160, 19 }, true);
    }
    AddNumeric (m_value, this, { n + 30, TRILL_VALUE_Y, 30, 19 }, true, 0);
    m_value.SetMinMax (0, TRILL_MAX_MIDI);
    AddLabel (m_valueLabel, { 16, TRILL_VALUE_Y, n + 10, 19 }, true, TRANS ("Value") + ":",
              juce::Justification::centredRight);
    AddButton (m_changeInTrack, this, { 16, 322, 150, TRILL_RADIO_HEIGHT }, 0, TRANS ("Change all in track"));
    AddButton (m_changeInScore, this, { 16, 342, 150, TRILL_RADIO_HEIGHT }, 0, TRANS ("Change all in score"));

    // These radios must not flip themselves. A click sets a word or m_end, and ShowRadios then
    // lights the one radio that matches, so two in a row cannot be lit together.
    for (auto& radio : m_intervals)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_rates)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_accelerations)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_ends)
        radio.setClickingTogglesState (false);
    for (CCheckBox* box : { &m_auxFirst, &m_changeInTrack, &m_changeInScore })
        box->setClickingTogglesState (true);
    ShowRadios();
    // The word is inverted: 0 means ticked. The click handler stores it the same way round.
    m_auxFirst.setToggleState (m_edit[TOrnamentEdit::AUX_FIRST] == 0, juce::dontSendNotification);

    // The voice's sound, a damaged library index set to 0 in the track.
    CScore* score = gScore;
    // A negative track means the score's current one, which is what RunTrillDlgForTask asks for;
    // without a score the index stays -1.
    const int index = m_track >= 0 ? m_track : (score != nullptr ? score->GetContext().m_track : -1);
    // Null for an index outside the score, in which case m_sound and m_patch keep the values they
    // had and the lists are filled from those.
    CTrack* track = score != nullptr && index >= 0 && index < score->GetNumTracks() ? score->GetTrack (index) : nullptr;
    if (track != nullptr)
    {
        // Keeps the index into m_voices valid whatever the caller passed.
        const int voice = std::clamp (m_voice, 0, CTrack::NUM_VOICES - 1);
        m_sound = TItemVoiceSound::Of (*track, voice);
        m_patch = track->m_voices[voice].patchId;
    }
    FillMidiLists();
}

// Each row of radios from its word, the ends from the end shown.
void CTrillDlg::ShowRadios()
{
    // A word outside the row's range matches no button and leaves the whole row unlit.
    for (int i = 0; i < NUM_INTERVALS; ++i)
        m_intervals[static_cast<std::size_t> (i)].setToggleState (m_edit[TOrnamentEdit::INTERVAL] == i,
                                                                  juce::dontSendNotification);
    for (int j = 0; j < NUM_RATES; ++j)
        m_rates[static_cast<std::size_t> (j)].setToggleState (m_edit[TOrnamentEdit::RATE] == j, juce::dontSendNotification);
    for (int k = 0; k < NUM_ACCELERATIONS; ++k)
        m_accelerations[static_cast<std::size_t> (k)].setToggleState (m_edit[TOrnamentEdit::ACCELERATION] == k,
                                                                      juce::dontSendNotification);
    for (int e = 0; e < 2; ++e)
        m_ends[static_cast<std::size_t> (e)].setToggleState (m_end == e, juce::dontSendNotification);
}

// See the header.
void CTrillDlg::FillMidiLists()
{
    const bool showAll = gPrefs.m_showAllPopupNames;
    const TPatchContext patch { m_sound.voiceName, {} };
    const int port = m_sound.deviceId;
    const int device = m_sound.libraryIndex;
    // The lists are filled before anything is selected, since a value can only be selected among
    // entries that exist.
    FillChannelCombo (m_lists[LIST_CHANNEL]);
    // The mask clears the low eight bits of the patch id: 0x1234 is passed as 0x1200.
    FillPatchCombo (m_lists[LIST_PROGRAM], port, device, m_sound.channel, m_patch & ~0xFF, patch, showAll);
    FillKeySwitchCombo (m_lists[LIST_KEY_SWITCH], port, device, patch, showAll);
    FillControllerCombo (m_lists[LIST_CONTROLLER], port, device, patch, showAll, TRANS ("None"));
    const auto e = static_cast<std::size_t> (m_end);
    const TPlayback& playback = m_edit.m_playback;
    // The channel is a single value shared by both ends; the fields below have one slot per end,
    // picked by m_end.
    SelectComboValue (m_lists[LIST_CHANNEL], playback.m_channel);
    SelectComboValue (m_lists[LIST_PROGRAM], playback.m_prgSwitch[e]);
    SelectComboValue (m_lists[LIST_KEY_SWITCH], playback.m_keySwitch[e]);
    SelectComboValue (m_lists[LIST_CONTROLLER], playback.m_ctrlNum[e]);
    m_value.SetValue (playback.m_ctrlValue[e]);
}

// See the header. A list showing no entry keeps the stored value.
void CTrillDlg::ReadMidiLists()
{
    const auto e = static_cast<std::size_t> (m_end);
    TPlayback& playback = m_edit.m_playback;
    const auto read = [this] (int list, auto& field) {
        // Ids are the value plus one, because JUCE keeps 0 for no selection: id 11 stores 10. The
        // cast takes its type from the field, so one lambda serves fields of different widths.
        const int id = m_lists[static_cast<std::size_t> (list)].getSelectedId();
        if (id > 0)
            field = static_cast<std::remove_reference_t<decltype (field)>> (id - 1);
    };
    read (LIST_CHANNEL, playback.m_channel);
    read (LIST_PROGRAM, playback.m_prgSwitch[e]);
    read (LIST_KEY_SWITCH, playback.m_keySwitch[e]);
    read (LIST_CONTROLLER, playback.m_ctrlNum[e]);
    playback.m_ctrlValue[e] = static_cast<std::uint8_t> (m_value.GetValue());
}

// See the header.
void CTrillDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // A choice in a list is not stored when it is made, so without this call the last choices
        // for the end shown would be lost.
        ReadMidiLists();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    for (int i = 0; i < NUM_INTERVALS; ++i)
        if (button == &m_intervals[static_cast<std::size_t> (i)])
            m_edit[TOrnamentEdit::INTERVAL] = i;
    for (int j = 0; j < NUM_RATES; ++j)
        if (button == &m_rates[static_cast<std::size_t> (j)])
        {
            // "Don't Trill" keeps the clocks shown; a rate shows its own.
            m_edit[TOrnamentEdit::RATE] = j;
            // Each step halves the clocks: 1/8 (j = 1) gives half of MAX_CLOCKS, 1/64 (j = 4) a
            // sixteenth.
            if (j > 0)
                m_clocks.SetValue (MAX_CLOCKS >> j);
            // Read back from the field so that the word agrees with what is shown, for "Don't
            // Trill" too.
            m_edit[TOrnamentEdit::CLOCKS] = m_clocks.GetValue();
        }
    for (int k = 0; k < NUM_ACCELERATIONS; ++k)
        if (button == &m_accelerations[static_cast<std::size_t> (k)])
            m_edit[TOrnamentEdit::ACCELERATION] = k;
    for (int e = 0; e < 2; ++e)
        if (button == &m_ends[static_cast<std::size_t> (e)])
        {
            // The order matters: the controls still hold the old end's values, and changing m_end
            // first would save them into the other end's slots.
            ReadMidiLists();
            m_end = e;
            FillMidiLists();
        }
    if (button == &m_auxFirst)
        m_edit[TOrnamentEdit::AUX_FIRST] = m_auxFirst.getToggleState() ? 0 : 1;
    else if (button == &m_changeInTrack)
        m_scope = OrnamentScopeAfterClick (m_scope, 1);
    else if (button == &m_changeInScore)
        m_scope = OrnamentScopeAfterClick (m_scope, 2);
    ShowRadios();
}

// See the header.
void CTrillDlg::labelTextChanged (juce::Label* label)
{
    // Typed clocks are stored as they are and leave the rate radio alone. The value goes to the
    // end now shown.
    if (label == &m_clocks)
        m_edit[TOrnamentEdit::CLOCKS] = m_clocks.GetValue();
    else if (label == &m_value)
        m_edit.m_playback.m_ctrlValue[static_cast<std::size_t> (m_end)] = static_cast<std::uint8_t> (m_value.GetValue());
}

// See the header.
void CTrillDlg::comboBoxChanged (juce::ComboBox*)
{
    // Only gives up the keyboard focus; the choice itself is collected later by ReadMidiLists.
    juce::Component::unfocusAllComponents();
}

// See the header.
bool RunTrillDlg (CTrillDlg& dialog, TOrnamentEdit& record, int track, int voice)
{
    // All three must be set before BuildControls, which takes the starting values from the record
    // and the MIDI names from the track and voice.
    dialog.m_edit = record;
    dialog.m_track = track;
    dialog.m_voice = voice;
    dialog.BuildControls();
    // Anything below 1 counts as cancelled, and the caller's record is left untouched.
    if (dialog.RunWithTitle (TRANS ("Edit Trill")) < 1)
        return false;
    record = dialog.m_edit;
    // Written after the whole record is copied, which would otherwise overwrite it with the
    // working copy's word.
    record[TOrnamentEdit::SCOPE] = dialog.m_scope;
    return true;
}

// The note's voice in the current track.
bool RunTrillDlgForTask (CEditMarkTask& task)
{
    if (task.m_pNote == nullptr)
        return false;
    // The dialog works on this unpacked copy; the task's record changes only through WriteTrill
    // after Done.
    TOrnamentEdit edit = TOrnamentEdit::OfTrill (task.m_record);
    CTrillDlg dialog;
    if (! RunTrillDlg (dialog, edit, -1, task.m_pNote->GetVoice()))
        return false;
    edit.WriteTrill (task.m_record);
    return true;
}
