#pragma once

// "Edit Harp Pedal": a harp pedal diagram in the score, changed as the
// controls change and repainted at once: its display type ("Graphic",
// "Letter", "Letter-Split", "Change"), the pedals a change diagram shows
// (one box always stays ticked), the seven pedal positions clicked on the
// pedal pane (above, on or below its centre line), and a controller and
// value (0-127) per pedal for playback. The harp task keeps the bytes from
// before and puts them back unless the dialog ends with Done.

#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CScoreTask;
struct CHarpPed;

class CHarpDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 450;
    static constexpr int FRAME_HEIGHT = 460;
    static constexpr int NUM_PEDALS = 7;
    static constexpr int NUM_DISPLAY_TYPES = 4;

    // The seven pedals drawn on a line, clicked to set them.
    class CHarpPane : public CPane
    {
    public:
        static constexpr int LINE_LEFT = 40;
        static constexpr int LINE_RIGHT = 139;
        static constexpr int DIVIDER_X = 85;
        static constexpr int MARK_WIDTH = 4;
        static constexpr int MARK_HEIGHT = 12;

        explicit CHarpPane (CHarpDlg& owner) : m_owner (owner) {}

        // The grey face and bevel, the centre line and divider, the marks.
        void paint (juce::Graphics& g) override;
        // The pedal under the click set by the harp task's mapping.
        void mouseDown (const juce::MouseEvent& event) override;

        // The centre line's y: half the height.
        int CentreY() const { return getHeight() / 2; }
        // The top of a pedal's mark for its setting.
        int MarkTop (int setting) const;

        CHarpDlg& m_owner;
    };

    CHarpDlg (CHarpPed& harpPedal, CScoreTask& task, const TItemVoiceSound& sound);

    // The frame sized, the base's buttons, the controls; an item showing no
    // pedal on change gets the first.
    void BuildControls() override;

    // The display radios and check boxes from the item, silently.
    void UpdateControls();

    // Done, Cancel, a display type, a pedal's box.
    void buttonClicked (juce::Button* button) override;
    // A pedal's value field.
    void labelTextChanged (juce::Label* label) override;
    // A pedal's controller list.
    void comboBoxChanged (juce::ComboBox* box) override;

    // The item's change on the page.
    void Repaint();

    CHarpPed& m_harpPedal;
    CScoreTask& m_task;
    TItemVoiceSound m_sound;
    std::array<int, NUM_PEDALS> m_markX {};   // each mark's x as last painted
    std::array<CRadioBtn, NUM_DISPLAY_TYPES> m_displayTypes;
    std::array<CCheckBox, NUM_PEDALS> m_changeBoxes;
    std::array<CComboBox, NUM_PEDALS> m_controllers;
    std::array<CNumeric, NUM_PEDALS> m_values;
    std::array<CLabel, NUM_PEDALS> m_pedalNames;
    CLabel m_instruction;
    CGroupBox m_displayGroup, m_pedalGroup, m_controllerGroup;
    CHarpPane m_pane { *this };
};

// The harp task's dialog on its diagram, a call-out at it titled "Edit Harp
// Pedal", with the controllers of the task's track and voice; true for
// Done.
bool RunHarpDlg (CHarpPed& harpPedal, CScoreTask& task);
