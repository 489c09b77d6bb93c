/*
 * Edits the hairpin task's copy of a hairpin, with the score's own hairpin used only to place the
 * dialog. BuildControls fills the controls from the copy, and the seven level fields then hold the
 * working levels, shared with the graph, until Done writes them back. Choosing a dynamic changes
 * those fields through DynamicChosen and leaves the copy's levels alone. The channel and font go
 * straight into the copy, so they are there even after Cancel, and the task must discard the copy
 * on false. The change-all choices are globals that Done sets for the code that runs afterwards.
 */
#include "ui/itemdialogs/CHairpinDlg.h"

#include "items/CHairpin.h"
#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "render/ChooseFont.h"
#include "tasks/edit/CHairpinTask.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    // The field of each dynamic button: the start, the middle and the end.
    constexpr int HAIRPIN_BTN_FIELD[CHairpinDlg::NUM_DYNAMIC_BTNS] = { 0, CHairpin::MIDDLE_VALUE, CHairpin::NUM_VALUES - 1 };
}

// Nothing is built before BuildControls.
CHairpinDlg::CHairpinDlg (CHairpin& hairpin, const TItemVoiceSound& sound, const std::int32_t* dynamicLevels)
    : CDialog ({}), m_hairpin (hairpin), m_sound (sound), m_pDynamicLevels (dynamicLevels)
{
}

// The layout of the dialog's area; the text group only for a text hairpin.
void CHairpinDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // These must be reset before the boxes are set from them further down. Choices from an earlier
    // run are therefore not offered again, and Cancel leaves them off, off and on.
    gHairpinChangeInTrack = false;
    gHairpinChangeInScore = false;
    gHairpinChangeValues = true;
    const bool text = m_hairpin.IsText();

    AddChild (&m_graph, { 16, 10, 340, 150 });
    AddLabel (m_shiftLabel, { 16, 160, 340, 19 }, true, TRANS ("Hold shift key down for straight lines"),
              juce::Justification::centred);
    AddLabel (m_valuesLabel, { 16, 190, 54, 19 }, true, TRANS ("Values") + ":", juce::Justification::centredRight);
    for (int i = 0; i < CDataPane::NUM_LEVELS; ++i)
    {
        CNumeric& field = m_levels[static_cast<std::size_t> (i)];
        AddNumeric (field, this, { 72 + 38 * i, 190, 30, 19 }, true, 0);
        // Levels are kept within 1 to 127, so a stored 0 shows as 1 and Done writes 1.
        field.SetRange (1, 127, std::clamp<int> (m_hairpin.m_values[i], 1, 127));
    }
    for (int k = 0; k < NUM_DYNAMIC_BTNS; ++k)
    {
        CDynamicBtn& button = m_dynamicBtns[static_cast<std::size_t> (k)];
        // The step of 114 is three field steps of 38, which puts the buttons at 72, 186 and 300,
        // right under level fields 0, 3 and 6.
        AddButton (button, this, { 72 + 114 * k, 216, 34, 20 }, 0, {});
        // The hairpin stores its dynamics from 1 with 0 for none, the button from 0 with -1 for
        // none. Done adds the 1 again, so both places must change together.
        button.m_index = m_hairpin.m_dynamicType[k] - 1;
    }
    // The middle button is hidden, not left out: Done still reads its index, and a single hairpin
    // keeps its stored middle dynamic.
    m_dynamicBtns[MIDDLE].setVisible (m_hairpin.IsDouble());

    AddGroupBox (m_playbackGroup, { 8, 246, 350, 114 }, 1, TRANS ("Playback"));
    AddButton (m_playRadios[VELOCITY], this, { 16, 264, 80, 16 }, 0, TRANS ("Velocity"));
    AddButton (m_playRadios[CONTROLLER], this, { 16, 284, 90, 16 }, 0, TRANS ("Controller"));
    AddComboBox (m_controllers, this, { 116, 284, 160, 20 }, true);
    AddComboBox (m_channels, this, { 116, 304, 160, 20 }, true);
    AddLabel (m_channelLabel, { 16, 304, 90, 20 }, true, TRANS ("Use Channel") + ":", juce::Justification::centredRight);
    AddButton (m_boxes[PLAY], this, { 16, 334, 80, 16 }, 0, TRANS ("Play"));
    AddButton (m_boxes[ALL_VOICES], this, { 76, 334, 120, 16 }, 0, TRANS ("On all voices"));

    // A text hairpin narrows this group from 350 to 164 to make room for the text group at x 180.
    AddGroupBox (m_changeGroup, { 8, 366, text ? 164 : 350, 86 }, 1, TRANS ("Change all of this type"));
    AddButton (m_boxes[IN_TRACK], this, { 16, 384, 150, 16 }, 0, TRANS ("In this track"));
    if (text)
    {
        AddGroupBox (m_textGroup, { 180, 366, 178, 66 }, 1, TRANS ("Text"));
        AddEditBox (m_text, this, { 188, 384, 98, 19 }, true);
        m_text.setText (m_hairpin.GetText(), juce::dontSendNotification);
        AddButton (m_font, this, { 292, 384, 60, 21 }, 1, TRANS ("Font"));
        m_font.m_bDlgStyle = true;
        AddButton (m_boxes[SHOW_DASHES], this, { 188, 408, 140, 16 }, 0, TRANS ("Show dashes"));
    }
    AddButton (m_boxes[IN_SCORE], this, { 16, 404, 150, 16 }, 0, TRANS ("In entire score"));
    AddButton (m_boxes[INCLUDE_VALUES], this, { 16, 424, 150, 16 }, 0, TRANS ("Include values"));
    // The radios must not flip themselves; ShowPlayType sets both, so a click on the one already
    // on cannot turn it off.
    for (auto& radio : m_playRadios)
        radio.setClickingTogglesState (false);
    // The boxes do flip themselves, as buttonClicked has no branch for them and their state is
    // read only at Done.
    for (auto& box : m_boxes)
        box.setClickingTogglesState (true);

    // The lists have to be filled before SelectComboValue can find an entry in them.
    FillControllerCombo (m_controllers, m_sound.deviceId, m_sound.libraryIndex, TPatchContext { m_sound.voiceName, {} },
                         gPrefs.m_showAllPopupNames, {});
    FillChannelCombo (m_channels);
    SelectComboValue (m_channels, m_hairpin.m_channelNum);
    // A negative number means the hairpin has no controller to show. The default is then selected,
    // and Done stores it unless another is picked.
    const int controller = CHairpin::Ops::GetPlayController (m_hairpin, 0);
    SelectComboValue (m_controllers, controller >= 0 ? controller : CHairpin::DEFAULT_CONTROLLER);
    const auto show = [this] (int box, bool on) {
        m_boxes[static_cast<std::size_t> (box)].setToggleState (on, juce::dontSendNotification);
    };
    // The box is the reverse of the mute flag, and Done turns it round again for SetMute.
    show (PLAY, (m_hairpin.m_flags & BAR_ITEM_MUTE) == 0);
    show (ALL_VOICES, m_hairpin.m_allVoices != 0);
    show (IN_TRACK, gHairpinChangeInTrack);
    show (IN_SCORE, gHairpinChangeInScore);
    show (INCLUDE_VALUES, gHairpinChangeValues);
    // This is set even when the box was not added to the dialog, because Done reads it for each
    // hairpin and would otherwise clear the dashes of one without text.
    show (SHOW_DASHES, m_hairpin.m_showDashes != 0);
    // A play type other than PLAY_CONTROLLER shows as Velocity and is stored as PLAY_VELOCITY at
    // Done.
    ShowPlayType (m_hairpin.m_playType == CHairpin::PLAY_CONTROLLER ? CONTROLLER : VELOCITY);
}

// One radio on, the other off.
void CHairpinDlg::ShowPlayType (int playType)
{
    for (int k = 0; k < NUM_PLAY_RADIOS; ++k)
        m_playRadios[static_cast<std::size_t> (k)].setToggleState (k == playType, juce::dontSendNotification);
}

// The level of the dynamic into its field, then the hairpin's ramp over a
// copy of the copy (so the ramp stays the hairpin's one).
void CHairpinDlg::DynamicChosen (int k)
{
    const int index = m_dynamicBtns[static_cast<std::size_t> (k)].m_index;
    // With no dynamic on the button there is no level to look up, and the typed levels stay as
    // they are.
    if (index < 0)
        return;
    CNumeric& field = m_levels[static_cast<std::size_t> (HAIRPIN_BTN_FIELD[k])];
    // Without track levels, or with an index of 16 or more, the field keeps its number, but the
    // ramp below is still run from it. A track level of 0 enters the field as 1.
    if (m_pDynamicLevels != nullptr && index < NUM_DYNAMIC_LEVELS)
        field.SetValue (std::clamp<int> (m_pDynamicLevels[index], 1, 127));

    // The ramp needs the hairpin's own settings with the levels now in the fields. Working on a
    // second copy keeps m_hairpin's levels unchanged until Done.
    CHairpin ramp = m_hairpin;
    for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
        ramp.m_values[i] = static_cast<std::int16_t> (m_levels[static_cast<std::size_t> (i)].GetValue());
    ramp.InterpolateValues();
    // Results are clamped on the way back because the fields take only 1 to 127.
    for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
        m_levels[static_cast<std::size_t> (i)].SetValue (std::clamp<int> (ramp.m_values[i], 1, 127));
    // The graph was constructed over m_levels, so it has no levels of its own to update and only
    // needs drawing again.
    m_graph.repaint();
}

// Done reads the fields into the copy and the change-all choices.
void CHairpinDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // The list's ids are one above the controller number, which leaves 0 free as JUCE's
        // "nothing selected". Id 12 gives controller 11.
        m_hairpin.SetCtrlNum (m_controllers.getSelectedId() - 1);
        for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
            m_hairpin.m_values[i] = static_cast<std::int16_t> (m_levels[static_cast<std::size_t> (i)].GetValue());
        for (int k = 0; k < NUM_DYNAMIC_BTNS; ++k)
            m_hairpin.m_dynamicType[k] = static_cast<std::int16_t> (m_dynamicBtns[static_cast<std::size_t> (k)].m_index + 1);
        // One radio is enough to decide, since ShowPlayType keeps the other one opposite.
        m_hairpin.m_playType = static_cast<std::int16_t> (
            m_playRadios[VELOCITY].getToggleState() ? CHairpin::PLAY_VELOCITY : CHairpin::PLAY_CONTROLLER);
        m_hairpin.SetMute (! m_boxes[PLAY].getToggleState());
        m_hairpin.m_allVoices = m_boxes[ALL_VOICES].getToggleState() ? 1 : 0;
        m_hairpin.m_showDashes = m_boxes[SHOW_DASHES].getToggleState() ? 1 : 0;
        gHairpinChangeInTrack = m_boxes[IN_TRACK].getToggleState();
        gHairpinChangeInScore = m_boxes[IN_SCORE].getToggleState();
        gHairpinChangeValues = m_boxes[INCLUDE_VALUES].getToggleState();
        // The text field is filled only for a text hairpin; storing it for another would replace
        // its text with an empty one.
        if (m_hairpin.IsText())
            m_hairpin.SetText (m_text.getText());
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_font)
    {
        // The font is changed in the copy itself and does not wait for Done.
        ChooseFont (TRANS ("Hairpin"), m_hairpin.m_font);
        return;
    }
    for (int k = 0; k < NUM_DYNAMIC_BTNS; ++k)
        if (button == &m_dynamicBtns[static_cast<std::size_t> (k)])
        {
            // Only a positive result counts as a choice; otherwise the levels are not spread again
            // and hand-typed ones survive.
            if (m_dynamicBtns[static_cast<std::size_t> (k)].Choose() > 0)
                DynamicChosen (k);
            return;
        }
    if (button == &m_playRadios[VELOCITY])
        ShowPlayType (VELOCITY);
    else if (button == &m_playRadios[CONTROLLER])
        ShowPlayType (CONTROLLER);
}

// The focus given up first.
void CHairpinDlg::comboBoxChanged (juce::ComboBox* box)
{
    // Taking the keyboard focus away ends any typing still going on in a field before the list's
    // choice is handled.
    juce::Component::unfocusAllComponents();
    // Ids are one above the stored channel, so id 5 stores 4. With nothing selected the id is 0,
    // and the lower bound stops -1 from wrapping to 255 in the unsigned byte.
    if (box == &m_channels)
        m_hairpin.m_channelNum = static_cast<std::uint8_t> (std::max (0, m_channels.getSelectedId() - 1));
}

// The rectangle of the hairpin in the score; the levels of the task's track.
bool RunHairpinDlg (CHairpinTask& task)
{
    // Without the score's hairpin there is no place to open the dialog at, and the answer is the
    // same as for Cancel.
    if (task.m_pHairpin == nullptr)
        return false;
    // The dialog keeps a reference to the task's copy and a pointer to the track's levels, so both
    // must outlive it. A task without a track passes null, and chosen dynamics then bring no
    // level.
    CHairpinDlg dialog (task.m_hairpin, task.m_sound,
                        task.m_pTrack != nullptr ? task.m_pTrack->m_dynamicValues : nullptr);
    dialog.BuildControls();
    return RunDialogAtItem (dialog, TRANS ("Edit Hairpin"), *task.m_pHairpin) != 0;
}
