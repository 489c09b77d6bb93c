/*
 * Edits a mordent or turn on a private copy of its ornament words. RunMordentDlg copies the record
 * into m_edit, builds the controls from it and runs the dialog; the picture buttons and the check
 * boxes change the copy at once, while the lists and the value field are read when Done is
 * pressed. After Done the copy and the scope go back to the caller's record, and
 * RunMordentDlgForTask converts between that record and the mark task's own. The track and voice
 * of the score's context decide what the lists offer.
 */
#include "ui/itemdialogs/CMordentDlg.h"

#include "commands/ScoreAccessors.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CEditMarkTask.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/itemdialogs/CTrillDlg.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
    constexpr int MORDENT_DLG_LIST_Y[] = { 216, 238, 260, 282 };
    constexpr int MORDENT_DLG_VALUE_Y = 306;
    constexpr int MORDENT_DLG_MAX_MIDI = 127;
}

// Nothing is built before BuildControls.
CMordentDlg::CMordentDlg() : CDialog (TRANS ("Set Mordent/Turn"))
{
    std::memset (&m_edit, 0, sizeof (m_edit));
}

// The table of positions, then the lists of the context's voice.
void CMordentDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // Scope 0 stands until a change-all box is clicked. The clicks pass 1 for the track or 2 for
    // the score to OrnamentScopeAfterClick, and the resulting m_scope is what goes back to the
    // caller.
    m_scope = 0;
    // The kind is brought into the range of the visible buttons so that one of them is lit: a
    // mordent's kind 3 becomes 1, a turn's kind 7 becomes 3.
    const bool mordent = m_edit[TOrnamentEdit::IS_MORDENT] != 0;
    if (mordent)
        m_edit[TOrnamentEdit::KIND] &= 1;
    else
        m_edit[TOrnamentEdit::KIND] = std::clamp (m_edit[TOrnamentEdit::KIND], 0, 3);

    AddGroupBox (m_playbackGroup, { 8, 10, 260, 180 }, 1, TRANS ("Playback"));
    // The preview stands at the left, then the forms column by column: 1 above 2, 3 above 4.
    // Hiding 3 and 4 for a mordent therefore empties the whole right column.
    const juce::Rectangle<int> places[NUM_BUTTONS] = { { 16, 60, 50, 50 }, { 106, 30, 70, 50 }, { 106, 90, 70, 50 },
                                                       { 186, 30, 70, 50 }, { 186, 90, 70, 50 } };
    for (int b = 0; b < NUM_BUTTONS; ++b)
    {
        CMordentBtn& button = m_buttons[static_cast<std::size_t> (b)];
        button.m_index = b;
        // The buttons keep the address of m_edit and the callback keeps this, so the dialog must
        // stay where it is in memory while they are in use.
        button.m_pEdit = &m_edit;
        button.m_repaintRow = [this] { RepaintButtons(); };
        AddChild (&button, places[b]);
        button.setVisible (! mordent || b < 3);
    }
    AddLabel (m_equalsLabel, { 81, 75, 70, 19 }, true, "=", juce::Justification::centredLeft);
    AddButton (m_play, this, { 16, 146, 150, 16 }, 0, TRANS ("Play"));
    AddButton (m_lower, this, { 16, 166, 150, 16 }, 0, TRANS ("Lower Mordent/Turn"));

    AddGroupBox (m_sendGroup, { 8, 196, 260, 136 }, 1, TRANS ("Send"));
    const juce::StringArray captions { TRANS ("Use Channel"), TRANS ("Key Switch"), TRANS ("Prg Change"),
                                       TRANS ("Controller") };
    // The width taken for the captions moves the whole column of lists and the value field, which
    // start at n + 30.
    const int n = OrnamentListCaptionWidth (captions);
    for (int l = 0; l < NUM_LISTS; ++l)
    {
        const auto s = static_cast<std::size_t> (l);
        AddLabel (m_listLabels[s], { 16, MORDENT_DLG_LIST_Y[l], 93, 19 }, true, captions[l] + ":",
                  juce::Justification::centredLeft);
        AddComboBox (m_lists[s], this, { n + 30, MORDENT_DLG_LIST_Y[l], 160, 19 }, true);
    }
    AddNumeric (m_value, this, { n + 30, MORDENT_DLG_VALUE_Y, 30, 19 }, true, 0);
    m_value.SetRange (0, MORDENT_DLG_MAX_MIDI, m_edit.m_playback.m_ctrlValue[0]);
    AddLabel (m_valueLabel, { 16, MORDENT_DLG_VALUE_Y, n + 10, 19 }, true, TRANS ("Value") + ":",
              juce::Justification::centredRight);
    AddButton (m_changeInTrack, this, { 16, 340, 150, 16 }, 0, TRANS ("Change all in track"));
    AddButton (m_changeInScore, this, { 16, 360, 150, 16 }, 0, TRANS ("Change all in score"));
    // With toggling on click, the box already has its new state when buttonClicked reads it.
    for (CCheckBox* box : { &m_play, &m_lower, &m_changeInTrack, &m_changeInScore })
        box->setClickingTogglesState (true);
    // The stored flag means "no playback", so the box shows its inverse.
    m_play.setToggleState (m_edit[TOrnamentEdit::NO_PLAYBACK] == 0, juce::dontSendNotification);
    m_lower.setToggleState (m_edit[TOrnamentEdit::LOWER] != 0, juce::dontSendNotification);

    // The context's voice, a damaged library index set to 0 in the track.
    CScore* score = gScore;
    // Without a score, or with a track index out of range, m_sound and m_patch keep their initial
    // values and the lists are filled from those.
    if (score != nullptr)
    {
        const TScoreContext& context = score->GetContext();
        if (CTrack* track = context.m_track >= 0 && context.m_track < score->GetNumTracks() ? score->GetTrack (context.m_track)
                                                                                             : nullptr)
        {
            // The voice indexes m_voices below, so an out-of-range one is moved to the nearest
            // valid voice.
            const int voice = std::clamp (static_cast<int> (context.m_voice), 0, CTrack::NUM_VOICES - 1);
            m_sound = TItemVoiceSound::Of (*track, voice);
            m_patch = track->m_voices[voice].patchId;
        }
    }
    const bool showAll = gPrefs.m_showAllPopupNames;
    const TPatchContext patch { m_sound.voiceName, {} };
    FillChannelCombo (m_lists[LIST_CHANNEL]);
    FillKeySwitchCombo (m_lists[LIST_KEY_SWITCH], m_sound.deviceId, m_sound.libraryIndex, patch, showAll);
    // The mask clears the low eight bits of the patch, so 0x1234 is passed as 0x1200.
    FillPatchCombo (m_lists[LIST_PROGRAM], m_sound.deviceId, m_sound.libraryIndex, m_sound.channel, m_patch & ~0xFF, patch,
                    showAll);
    FillControllerCombo (m_lists[LIST_CONTROLLER], m_sound.deviceId, m_sound.libraryIndex, patch, showAll, TRANS ("None"));
    const TPlayback& playback = m_edit.m_playback;
    // The stored values are selected after the filling, since a value can be shown only once its
    // entry is in the list.
    SelectComboValue (m_lists[LIST_CHANNEL], playback.m_channel);
    SelectComboValue (m_lists[LIST_KEY_SWITCH], playback.m_keySwitch[0]);
    SelectComboValue (m_lists[LIST_PROGRAM], playback.m_prgSwitch[0]);
    SelectComboValue (m_lists[LIST_CONTROLLER], playback.m_ctrlNum[0]);
}

// See the header.
void CMordentDlg::RepaintButtons()
{
    for (auto& button : m_buttons)
        button.repaint();
}

// See the header. A list showing no entry keeps the stored value.
void CMordentDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        TPlayback& playback = m_edit.m_playback;
        const auto read = [this] (int list, auto& field) {
            // The ids are one above the stored values because JUCE keeps id 0 for "nothing
            // selected": id 5 stores 4, and id 1 stores 0.
            const int id = m_lists[static_cast<std::size_t> (list)].getSelectedId();
            if (id > 0)
                field = static_cast<std::remove_reference_t<decltype (field)>> (id - 1);
        };
        read (LIST_CHANNEL, playback.m_channel);
        read (LIST_KEY_SWITCH, playback.m_keySwitch[0]);
        read (LIST_PROGRAM, playback.m_prgSwitch[0]);
        read (LIST_CONTROLLER, playback.m_ctrlNum[0]);
        // The field's range of 0 to 127 fits the byte, so the cast loses nothing.
        playback.m_ctrlValue[0] = static_cast<std::uint8_t> (m_value.GetValue());
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_play)
        m_edit[TOrnamentEdit::NO_PLAYBACK] = m_play.getToggleState() ? 0 : 1;
    else if (button == &m_lower)
    {
        m_edit[TOrnamentEdit::LOWER] = m_lower.getToggleState() ? 1 : 0;
        // The preview's glyph depends on the lower flag, so it has to be drawn again.
        RepaintButtons();
    }
    else if (button == &m_changeInTrack)
        m_scope = OrnamentScopeAfterClick (m_scope, 1);
    else if (button == &m_changeInScore)
        m_scope = OrnamentScopeAfterClick (m_scope, 2);
}

// See the header.
void CMordentDlg::comboBoxChanged (juce::ComboBox*)
{
    juce::Component::unfocusAllComponents();
}

// The square around the context's page point, on the screen.
bool RunMordentDlg (CMordentDlg& dialog, TOrnamentEdit& record)
{
    // The copy comes before BuildControls, which reads the kind, the flags and the playback values
    // from it.
    dialog.m_edit = record;
    juce::Rectangle<int> target;
    if (CScore* score = gScore)
    {
        const TScoreContext& context = score->GetContext();
        // Half the side of the square: a font size of 12 gives 24, so the target is 48 wide.
        // Without a track bar or a staff it stays 0 and the target shrinks to the point itself.
        int half = 0;
        if (CTrkBar* trkBar = score->GetTrkBar (context.m_track, context.m_measure))
            if (const CStaff* staff = trkBar->GetStaff())
                half = static_cast<int> (2.0f * std::max (0.0f, staff->GetFontSize (0)));
        target = juce::Rectangle<int> (context.m_point[0] - half, context.m_point[1] - half, 2 * half, 2 * half);
        if (gScoreAccessLinks.pageToScreen != nullptr)
            target = gScoreAccessLinks.pageToScreen (target);
    }
    dialog.BuildControls();
    // Cancel ends with 0, so the caller's record is left as it was.
    if (dialog.RunAtRect (TRANS ("Set Mordent/Turn"), target) < 1)
        return false;
    record = dialog.m_edit;
    // The scope is written after the copy, which would otherwise overwrite it with the words' old
    // value.
    record[TOrnamentEdit::SCOPE] = dialog.m_scope;
    return true;
}

// See the header.
bool RunMordentDlgForTask (CEditMarkTask& task)
{
    TOrnamentEdit edit = TOrnamentEdit::OfMordent (task.m_record);
    CMordentDlg dialog;
    if (! RunMordentDlg (dialog, edit))
        return false;
    // The task's record is written only after Done.
    edit.WriteMordent (task.m_record);
    return true;
}
