#pragma once

// "Set Divisi Settings for" a part: how one track of the part is extracted.
// The dialog works on a copy of the line's record (TPartTrack, 21 words:
// word 0 the voice, 1-6 the unison expressions shown here, 11 the divisi
// choice, 12-17 the selected chord notes, 20 the track id; the others are
// kept). Done copies it back and ends with 1; Cancel ends with 0.

#include "model/score/TPart.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

static_assert (sizeof (TPartTrack) == 84, "a part line's record is 21 words");

class CPartVoicingDlg : public CDialog
{
public:
    static constexpr int WIDTH = 470;
    static constexpr int HEIGHT = 380;            // 40 more with a staff name
    static constexpr int STAFF_NAME_HEIGHT = 40;
    static constexpr int NUM_UNISON_SHOWN = 6;
    static constexpr int NUM_NOTES = 6;
    static constexpr int SELECTED_NOTES = 3;      // the divisi choice of the note boxes

    // The copy of the record; with a staff name the controls stand 40 lower.
    CPartVoicingDlg (TPartTrack& record, const juce::String& staffName);

    // The frame, Done and Cancel, the staff name, the three groups.
    void BuildControls() override;
    // The controls from the copy.
    void UpdateControls();
    // Done writes the copy back; the radios and boxes set its words.
    void buttonClicked (juce::Button* button) override;
    // A typed voice chooses "Only voice".
    void labelTextChanged (juce::Label* label) override;

    TPartTrack* m_pRecord = nullptr;
    TPartTrack m_work;
    juce::String m_staffName;
    // "All voices", "Only voice".
    std::array<CRadioBtn, 2> m_voiceRadios;
    // Eight unison boxes, six shown.
    std::array<CCheckBox, 8> m_unison;
    // "All notes", "Top note", "Bottom note", "Selected notes".
    std::array<CRadioBtn, 4> m_divisiRadios;
    std::array<CCheckBox, NUM_NOTES> m_notes;
    CNumeric m_voice;
    std::array<CGroupBox, 3> m_groups;
    CLabel m_staffLabel;
};

// The dialog on the stack over line `line` of the part, titled with the
// part's name; a part of several tracks shows the line's track name. True
// on Done.
bool RunDivisiDlg (TPart& part, int line);
