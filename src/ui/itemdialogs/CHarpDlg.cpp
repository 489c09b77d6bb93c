/*
 * Edits a harp pedal diagram in place. The handlers write each change straight into the CHarpPed
 * passed in, then call Repaint, so there is no working copy here and Cancel only reports 0. One
 * index, in the order D C B E F G A, ties together a pedal's letter, box, change bit, controller,
 * value and position. BuildControls must run once the dialog exists and before it is shown, as
 * RunHarpDlg does. From then on UpdateControls sets the radios and boxes from the item, while the
 * pane reads the positions whenever it paints.
 */
#include "ui/itemdialogs/CHarpDlg.h"

#include "items/CHarpPed.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CHarpTask.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    // The check boxes of the pedals: D C B in the first row, E F G A in the
    // second.
    constexpr int HARP_BOX_X[CHarpDlg::NUM_PEDALS] = { 32, 68, 104, 32, 68, 104, 140 };
    // The first row sits just under the "Change" radio, whose y is 28 + 20 * 3 = 88, as the boxes
    // matter to that display type.
    constexpr int HARP_BOX_Y[CHarpDlg::NUM_PEDALS] = { 108, 108, 108, 128, 128, 128, 128 };
    // The controller rows: D C B in the first column, E F G A in the second.
    constexpr int HARP_ROW_X[CHarpDlg::NUM_PEDALS] = { 16, 16, 16, 218, 218, 218, 218 };
    constexpr int HARP_ROW_Y[CHarpDlg::NUM_PEDALS] = { 322, 342, 362, 322, 342, 362, 382 };
    constexpr int HARP_MAX_VALUE = 127;
    constexpr juce::uint32 HARP_PANE_FACE = 0xffeeeeee;
    constexpr juce::uint32 HARP_PANE_SHADE = 0xff555555;
}

// Nothing is built before BuildControls.
CHarpDlg::CHarpDlg (CHarpPed& harpPedal, CScoreTask& task, const TItemVoiceSound& sound)
    : CDialog ({}), m_harpPedal (harpPedal), m_task (task), m_sound (sound)
{
}

// See the header.
void CHarpDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();

    AddGroupBox (m_displayGroup, { 8, 10, 200, 140 }, 1, TRANS ("Display Type"));
    const char* const types[NUM_DISPLAY_TYPES] = { "Graphic", "Letter", "Letter-Split", "Change" };
    for (int i = 0; i < NUM_DISPLAY_TYPES; ++i)
    {
        CRadioBtn& radio = m_displayTypes[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 28 + 20 * i, 150, 16 }, 0, TRANS (types[i]));
        // A click must not flip the radio by itself: buttonClicked stores the type and
        // UpdateControls then lights the matching one.
        radio.setClickingTogglesState (false);
    }
    for (int i = 0; i < NUM_PEDALS; ++i)
    {
        CCheckBox& box = m_changeBoxes[static_cast<std::size_t> (i)];
        AddButton (box, this, { HARP_BOX_X[i], HARP_BOX_Y[i], 150, 16 }, 0, juce::String::charToString (CHarpPed::LETTERS[i]));
        // The box flips itself on a click, but UpdateControls sets it again from m_change
        // afterwards, so a change that ToggleChange turns down does not stay on screen.
        box.setClickingTogglesState (true);
    }

    AddGroupBox (m_pedalGroup, { 8, 156, 200, 130 }, 1, TRANS ("Pedal Settings"));
    AddChild (&m_pane, { 18, 181, 180, 90 });
    AddLabel (m_instruction, { 212, 196, 180, 38 }, true, TRANS ("Click above, on, or below\ncenter line to set position"),
              juce::Justification::centred);

    AddGroupBox (m_controllerGroup, { 8, 292, 414, 120 }, 1, TRANS ("Controller Settings"));
    const TPatchContext patch { m_sound.voiceName, {} };
    for (int i = 0; i < NUM_PEDALS; ++i)
    {
        const auto k = static_cast<std::size_t> (i);
        const int x = HARP_ROW_X[i];
        const int y = HARP_ROW_Y[i];
        AddLabel (m_pedalNames[k], { x, y, 20, 19 }, true, juce::String::charToString (CHarpPed::LETTERS[i]),
                  juce::Justification::centredLeft);
        AddComboBox (m_controllers[k], this, { x + 14, y, 144, 19 }, true);
        // The list has to be filled before SelectComboValue can find the stored controller in it.
        FillControllerCombo (m_controllers[k], m_sound.deviceId, m_sound.libraryIndex, patch, gPrefs.m_showAllPopupNames,
                             TRANS ("None"));
        SelectComboValue (m_controllers[k], m_harpPedal.m_ctrl[i]);
        AddNumeric (m_values[k], this, { x + 162, y, 30, 19 }, true, 0);
        // A stored byte above the limit is shown as 127, so 200 reads 127; this line leaves the
        // item's own byte alone.
        m_values[k].SetRange (0, HARP_MAX_VALUE, std::min<int> (m_harpPedal.m_ctrlValue[i], HARP_MAX_VALUE));
    }

    // Only the low seven bits stand for pedals. With none of them set the whole field becomes 1,
    // which ticks D; this writes to the item before the user has touched anything, whatever its
    // display type.
    if ((m_harpPedal.m_change & 0x7F) == 0)
        m_harpPedal.m_change = 1;
    UpdateControls();
}

// See the header.
void CHarpDlg::UpdateControls()
{
    for (int i = 0; i < NUM_DISPLAY_TYPES; ++i)
        m_displayTypes[static_cast<std::size_t> (i)].setToggleState (i == m_harpPedal.m_displayType, juce::dontSendNotification);
    // Bit i belongs to pedal i: an m_change of 5 has bits 0 and 2 set and ticks D and B. Nothing
    // is notified, so setting the boxes does not come back as a change.
    for (int i = 0; i < NUM_PEDALS; ++i)
        m_changeBoxes[static_cast<std::size_t> (i)].setToggleState ((m_harpPedal.m_change & (1 << i)) != 0,
                                                                    juce::dontSendNotification);
}

// The pane and the page.
void CHarpDlg::Repaint()
{
    m_pane.repaint();
    // This runs on every edit with the dialog still open, and the handlers go on using m_task and
    // m_harpPedal afterwards.
    m_task.FinishTask();
}

// See the header.
void CHarpDlg::buttonClicked (juce::Button* button)
{
    // Both buttons leave the item as it stands and differ only in the result, 1 or 0, which
    // RunHarpDlg turns into true or false.
    if (button == &m_done || button == &m_cancel)
    {
        EndDialog (button == &m_done ? 1 : 0);
        return;
    }
    for (int i = 0; i < NUM_DISPLAY_TYPES; ++i)
        if (button == &m_displayTypes[static_cast<std::size_t> (i)])
            m_harpPedal.m_displayType = static_cast<std::uint8_t> (i);
    for (int i = 0; i < NUM_PEDALS; ++i)
        if (button == &m_changeBoxes[static_cast<std::size_t> (i)])
            CHarpTask::ToggleChange (m_harpPedal, i);
    UpdateControls();
    Repaint();
}

// The value clamped into 0-127.
void CHarpDlg::labelTextChanged (juce::Label* label)
{
    for (int i = 0; i < NUM_PEDALS; ++i)
        if (label == &m_values[static_cast<std::size_t> (i)])
        {
            const int value = m_values[static_cast<std::size_t> (i)].GetValue();
            // The clamp comes before the cast to a byte, which would otherwise wrap: 300 would be
            // stored as 44 instead of 127.
            m_harpPedal.m_ctrlValue[i] = static_cast<std::uint8_t> (std::clamp (value, 0, HARP_MAX_VALUE));
            Repaint();
        }
}

// The focus given up first; the id - 1 is stored.
void CHarpDlg::comboBoxChanged (juce::ComboBox* box)
{
    juce::Component::unfocusAllComponents();
    for (int i = 0; i < NUM_PEDALS; ++i)
        if (box == &m_controllers[static_cast<std::size_t> (i)])
        {
            // Id 0 means that nothing is selected; without the max its -1 would become 255 in the
            // byte. So ids 0 and 1 both store 0, and id 8 stores 7.
            m_harpPedal.m_ctrl[i] = static_cast<std::uint8_t> (std::max (0, box->getSelectedId() - 1));
            Repaint();
        }
}

// Above for flat, on the line for natural, below for anything else.
int CHarpDlg::CHarpPane::MarkTop (int setting) const
{
    // The three places adjoin, each MARK_HEIGHT (12) tall. In the 90 pixel pane the centre is 45,
    // so flat covers 27 to 38, natural 39 to 50 and the rest 51 to 62.
    if (setting == CHarpPed::FLAT)
        return CentreY() - 18;
    if (setting == CHarpPed::NATURAL)
        return CentreY() - 6;
    return CentreY() + 6;
}

// See the header.
void CHarpDlg::CHarpPane::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.fillAll (juce::Colour (HARP_PANE_FACE));
    juce::Colour dark (HARP_PANE_SHADE);
    juce::Colour light = juce::Colours::white;
    // Two nested one-pixel rings, dark at the top and left and light at the bottom and right, make
    // the pane look sunken.
    for (int k = 0; k < 2; ++k)
    {
        const auto edge = bounds.reduced (k);
        g.setColour (dark.withAlpha (0.6f));
        g.fillRect (edge.getX(), edge.getY(), edge.getWidth(), 1);
        g.fillRect (edge.getX(), edge.getY(), 1, edge.getHeight());
        g.setColour (light.withAlpha (0.6f));
        g.fillRect (edge.getX(), edge.getBottom() - 1, edge.getWidth(), 1);
        g.fillRect (edge.getRight() - 1, edge.getY(), 1, edge.getHeight());
    }
    g.setColour (juce::Colours::black);
    const int centre = CentreY();
    // LINE_RIGHT is itself part of the line, hence the + 1: 40 to 139 is 100 pixels.
    g.fillRect (LINE_LEFT, centre, LINE_RIGHT - LINE_LEFT + 1, 1);
    // 18 pixels above the centre line, the line itself and 18 below give 37, the span of the
    // marks.
    g.fillRect (DIVIDER_X, centre - 18, 1, 37);
    for (int i = 0; i < NUM_PEDALS; ++i)
    {
        const int x = CHarpTask::PEDAL_X[i];
        g.fillRect (x, MarkTop (m_owner.m_harpPedal.m_data[i]), MARK_WIDTH, MARK_HEIGHT);
        m_owner.m_markX[static_cast<std::size_t> (i)] = x;
    }
}

// See the header.
void CHarpDlg::CHarpPane::mouseDown (const juce::MouseEvent& event)
{
    // The click is relative to the pane, as is CentreY, so both can be compared directly.
    CHarpTask::PickPedal (m_owner.m_harpPedal, event.x, event.y, CentreY());
    m_owner.Repaint();
}

// The controllers of the task's track (the score's current one without
// it) and voice.
bool RunHarpDlg (CHarpPed& harpPedal, CScoreTask& task)
{
    TItemVoiceSound sound;
    CTrack* track = task.m_pTrack;
    // Without any track the sound keeps its default values and the dialog still opens.
    if (track == nullptr && gScore != nullptr)
        track = gScore->GetTrack (gScore->m_context.m_track);
    if (track != nullptr)
        sound = TItemVoiceSound::Of (*track, std::clamp (task.m_voice, 0, CTrack::NUM_VOICES - 1));
    CHarpDlg dialog (harpPedal, task, sound);
    dialog.BuildControls();
    return RunDialogAtItem (dialog, TRANS ("Edit Harp Pedal"), harpPedal) > 0;
}
