/*
 * Edits a dynamic mark in a dialog that holds the caller's copy by reference. RunDynamicDlg
 * creates the dialog, calls BuildControls, which has to come before the run because the
 * constructor builds nothing, and turns the end code into a bool. Some handlers write the copy as
 * soon as a control changes, while the rest is kept in the controls until Done collects it. Cancel
 * does not undo the early writes, so the result decides whether the copy is to be used.
 */
#include "ui/itemdialogs/CDynamicDlg.h"

#include "items/CDynamic.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CDynamicTask.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

// Nothing is built before BuildControls.
CDynamicDlg::CDynamicDlg (CDynamic& dynamic, const TItemVoiceSound& sound)
    : CDialog ({}), m_dynamic (dynamic), m_sound (sound)
{
}

// The table of positions; label widths fitted to the dialog font.
void CDynamicDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // These three are globals rather than members, so what Done stores in them outlasts the dialog
    // and can be read after it has closed; the next build resets them.
    gDynChangeInTrack = false;
    gDynChangeInScore = false;
    gDynChangeValues = true;

    // Rounds the measured width and adds 2 pixels of slack, so a text of 51.3 gets 53. Controls to
    // the right are placed from these widths, which lets the rows adapt to longer translations.
    const auto width = [this] (const juce::String& text) {
        return juce::roundToInt (m_font.getStringWidthFloat (text)) + 2;
    };
    const juce::String dynamicText = TRANS ("Dynamic") + ":";
    const juce::String controllerText = TRANS ("Controller") + ":";
    const juce::String valueText = TRANS ("Value") + ":";
    const int w1 = width (dynamicText), w2 = width (controllerText), w3 = width (valueText);

    AddGroupBox (m_displayGroup, { 8, 10, 300, 90 }, 1, TRANS ("Display"));
    AddLabel (m_dynamicLabel, { 16, 30, w1, 19 }, true, dynamicText, juce::Justification::centredLeft);
    AddButton (m_dynamicBtn, this, { 24 + w1, 30, 34, 19 }, 0, {});
    AddButton (m_boxes[OPAQUE], this, { 16, 52, 100, 16 }, 0, TRANS ("Opaque"));
    AddButton (m_boxes[PARENTHESES], this, { 16, 72, 100, 16 }, 0, TRANS ("Parentheses"));

    AddGroupBox (m_playbackGroup, { 8, 106, 300, 144 }, 1, TRANS ("Playback"));
    AddButton (m_playRadios[VELOCITY], this, { 16, 126, 80, 16 }, 0, TRANS ("Velocity"));
    // The radio ends at w2 + 32 and the list starts at w2 + 42, a gap of 10. The channel label
    // below has the same left edge and width, so both rows line up.
    AddButton (m_playRadios[CONTROLLER], this, { 16, 146, w2 + 16, 16 }, 0, controllerText);
    AddComboBox (m_controllers, this, { w2 + 42, 146, 160, 20 }, true);
    AddLabel (m_channelLabel, { 16, 166, w2 + 16, 20 }, true, TRANS ("Use Channel") + ":",
              juce::Justification::centredRight);
    AddComboBox (m_channels, this, { w2 + 42, 166, 160, 20 }, true);
    AddLabel (m_valueLabel, { 16, 196, w3, 19 }, true, valueText, juce::Justification::centredLeft);
    AddNumeric (m_value, this, { w3 + 20, 196, 30, 19 }, true, 0);
    AddButton (m_boxes[PLAY], this, { 16, 226, 80, 16 }, 0, TRANS ("Play"));
    AddButton (m_boxes[ALL_VOICES], this, { 76, 226, 120, 16 }, 0, TRANS ("On all voices"));

    AddGroupBox (m_changeGroup, { 8, 256, 300, 60 }, 1, TRANS ("Change all of this type"));
    AddButton (m_boxes[IN_TRACK], this, { 16, 274, 150, 16 }, 0, TRANS ("In this track"));
    AddButton (m_boxes[INCLUDE_VALUES], this, { 176, 274, 150, 16 }, 0, TRANS ("Include values"));
    AddButton (m_boxes[IN_SCORE], this, { 16, 294, 150, 16 }, 0, TRANS ("In entire score"));
    // A radio that toggled itself would go off on a second click and leave neither on. The handler
    // calls ShowPlayType instead, which sets both.
    for (auto& radio : m_playRadios)
        radio.setClickingTogglesState (false);
    // The boxes flip before buttonClicked runs, so the handler reads their new state.
    for (auto& box : m_boxes)
        box.setClickingTogglesState (true);

    FillControllerCombo (m_controllers, m_sound.deviceId, m_sound.libraryIndex, TPatchContext { m_sound.voiceName, {} },
                         gPrefs.m_showAllPopupNames, {});
    FillChannelCombo (m_channels);

    // The copy shown; a velocity dynamic shows controller 7.
    const int controller = CDynamic::Ops::GetPlayController (m_dynamic, 0);
    SelectComboValue (m_controllers, controller >= 0 ? controller : CDynamic::DEFAULT_CONTROLLER);
    SelectComboValue (m_channels, m_dynamic.m_channelNum);
    // The field cannot show a value outside 1 to 127: a stored 0 appears as 1, and Done then
    // writes 1 to the copy even if the field was not touched.
    m_value.SetRange (1, 127, std::clamp<int> (m_dynamic.m_value, 1, 127));
    m_dynamicBtn.m_bShowNone = false;
    m_dynamicBtn.m_index = m_dynamic.m_index;
    // Any play type other than PLAY_CONTROLLER is shown as velocity.
    ShowPlayType (m_dynamic.m_playType == CDynamic::PLAY_CONTROLLER ? CONTROLLER : VELOCITY);
    // Sent without notification, since a click callback in the middle of the setup would write
    // "Opaque" and "Parentheses" to the copy from boxes not yet set.
    const auto show = [this] (int box, bool on) {
        m_boxes[static_cast<std::size_t> (box)].setToggleState (on, juce::dontSendNotification);
    };
    // The box shows the opposite of the mute flag; Done inverts it again for SetMute.
    show (PLAY, (m_dynamic.m_flags & BAR_ITEM_MUTE) == 0);
    show (ALL_VOICES, m_dynamic.m_allVoices != 0);
    show (IN_TRACK, gDynChangeInTrack);
    show (IN_SCORE, gDynChangeInScore);
    show (INCLUDE_VALUES, gDynChangeValues);
    show (PARENTHESES, m_dynamic.m_enclosure == CDynamic::ENCLOSURE_PARENS);
    show (OPAQUE, m_dynamic.m_opaque != 0);
}

// One radio on, the other off.
void CDynamicDlg::ShowPlayType (int playType)
{
    // Only the radios change here. The copy's play type stays as it was until Done reads the
    // velocity radio.
    for (int k = 0; k < NUM_PLAY_RADIOS; ++k)
        m_playRadios[static_cast<std::size_t> (k)].setToggleState (k == playType, juce::dontSendNotification);
}

// Done reads the rest into the copy and the change-all settings.
void CDynamicDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // The pick made in the chooser has been waiting in the button's own m_index; this is where
        // it reaches the copy.
        m_dynamic.m_index = static_cast<std::int16_t> (m_dynamicBtn.m_index);
        // List ids are one above the controller number, as a JUCE combo box reserves id 0 for no
        // selection: id 8 is controller 7. Writing it again here also stores the controller shown
        // at the start when the list was never used.
        m_dynamic.SetData1 (m_controllers.getSelectedId() - 1);
        m_dynamic.m_value = static_cast<std::int16_t> (m_value.GetValue());
        m_dynamic.m_playType = static_cast<std::int16_t> (
            m_playRadios[VELOCITY].getToggleState() ? CDynamic::PLAY_VELOCITY : CDynamic::PLAY_CONTROLLER);
        m_dynamic.SetMute (! m_boxes[PLAY].getToggleState());
        m_dynamic.m_allVoices = m_boxes[ALL_VOICES].getToggleState() ? 1 : 0;
        gDynChangeInTrack = m_boxes[IN_TRACK].getToggleState();
        gDynChangeInScore = m_boxes[IN_SCORE].getToggleState();
        gDynChangeValues = m_boxes[INCLUDE_VALUES].getToggleState();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_playRadios[VELOCITY])
        ShowPlayType (VELOCITY);
    else if (button == &m_playRadios[CONTROLLER])
        ShowPlayType (CONTROLLER);
    else if (button == &m_dynamicBtn)
        m_dynamicBtn.Choose();
    else
    {
        // A click on any of the check boxes ends up here, "Play" or "In this track" included. Both
        // fields are then rewritten from what their boxes show, so there is no need to tell the
        // boxes apart.
        m_dynamic.m_opaque = m_boxes[OPAQUE].getToggleState() ? 1 : 0;
        m_dynamic.SetEnclType (m_boxes[PARENTHESES].getToggleState() ? CDynamic::ENCLOSURE_PARENS : 0);
    }
}

// The focus given up first.
void CDynamicDlg::comboBoxChanged (juce::ComboBox* box)
{
    juce::Component::unfocusAllComponents();
    if (box == &m_controllers)
    {
        // Set through the radios only, so a click on "Velocity" afterwards still wins when Done
        // reads them.
        ShowPlayType (CONTROLLER);
        m_dynamic.SetData1 (m_controllers.getSelectedId() - 1);
    }
    else if (box == &m_channels)
        m_dynamic.m_channelNum = static_cast<std::int16_t> (std::max (0, m_channels.getSelectedId() - 1));
}

// The rectangle of the dynamic in the score.
bool RunDynamicDlg (CDynamicTask& task)
{
    // The task's pointer to the mark is needed to place the dialog; the edits themselves go to
    // task.m_dynamic.
    if (task.m_pDynamic == nullptr)
        return false;
    CDynamicDlg dialog (task.m_dynamic, task.m_sound);
    dialog.BuildControls();
    return RunDialogAtItem (dialog, TRANS ("Edit Dynamic"), *task.m_pDynamic) != 0;
}
