#pragma once

// "Explode Track": how the marked measures of a track are split onto
// several staves. The dialog has no record of its own: its controls write
// the program-wide explode settings (gExplodeStaves and its neighbours) at
// once, so it opens with the last values used. Done reads the clef field
// into the eight clef codes: each digit 0-4 in order is the next staff's
// clef, other characters are skipped, digits after the eighth are ignored
// and the staves without one get -1.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>
#include <cstdint>

class CScore;

class CExplodeDlg : public CDialog
{
public:
    static constexpr int WIDTH = 470;
    static constexpr int HEIGHT = 390;

    // The track list comes from the score; the current track picks the
    // first existing staff shown.
    CExplodeDlg (const CScore& score, int currentTrack);

    // The frame, Done and Cancel, the "Options" and "Place Music Into"
    // groups from the settings.
    void BuildControls() override;
    // The radios and the box set their settings; Done reads the clef field
    // and ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;
    // The staves field sets the number of staves.
    void labelTextChanged (juce::Label* label) override;
    // The track list sets the first existing staff and chooses "Existing
    // staves starting at".
    void comboBoxChanged (juce::ComboBox* box) override;

    // The clef codes of a field's text: digits 0-4 in order into the eight
    // codes, -1 for the rest.
    static void ParseClefs (const juce::String& text, std::int32_t (&clefs)[8]);
    // The field's text of the codes: each code that is not -1 as a digit.
    static juce::String FormatClefs (const std::int32_t (&clefs)[8]);

    const CScore& m_score;
    const int m_currentTrack;
    CCheckBox m_onePerStaff;
    std::array<CRadioBtn, 2> m_directions;
    std::array<CRadioBtn, 3> m_extras;
    std::array<CRadioBtn, 3> m_places;
    CComboBox m_tracks;
    CLabel m_splitInto;
    CLabel m_usingClefs;
    CLabel m_directionText;
    CLabel m_extrasText;
    CEditBox m_clefs;
    CNumeric m_staves;
    CGroupBox m_optionsBox;
    CGroupBox m_placeBox;

private:
    // Every radio row from its setting.
    void ShowSettings();
};

// The dialog on the stack for the shown score's current track, in the
// middle of the screen; true on Done (the explode task's dialog link).
bool RunExplodeDlg();
