#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPopover.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

// The "Input Settings" pop-over of the note box's settings button: how step
// input enters notes. Every control writes its setting at once into the
// "StepInput" preferences of gPrefs (the played length in percent, the
// velocity as played or constant, the stem direction, "Transpose Pitch",
// "Record Both Hands") or into gStepAccidentals (the spelling); "Done",
// Return or the keypad's Enter close it.
class CInputPane : public CPopover
{
public:
    static constexpr int PANE_WIDTH = 240;
    static constexpr int PANE_HEIGHT = 330;
    // The keypad's Enter as the key layer reports it.
    static constexpr int KEYPAD_ENTER = 0x50003;

    // The controls showing the settings as they stand.
    CInputPane();

    // "%" after the percentage field.
    void paint (juce::Graphics& g) override;

    // "Done" closes with 1; every other button stores its choice, and the
    // "As Played", "Transpose Pitch" and "Record Both Hands" states are
    // read again.
    void buttonClicked (juce::Button* button) override;

    // A number typed into the percentage or velocity field is stored.
    void labelTextChanged (juce::Label* label) override;

    // Return or the keypad's Enter without Shift, Ctrl or Alt give the
    // keyboard back to the tool panel and close with 1.
    bool keyPressed (const juce::KeyPress& key) override;

    CButton m_done;
    CLabel m_durationLabel, m_percentLabel, m_velocityLabel, m_stemsLabel, m_accidentalsLabel;
    CNumeric m_percent, m_velocity;
    CRadioBtn m_asPlayed, m_constant;
    std::array<CRadioBtn, 3> m_stems;
    std::array<CRadioBtn, 3> m_accidentals;
    CCheckBox m_transpose, m_splitStaves;

private:
    // The three toggles into their preferences.
    void StoreToggles();
};

// Builds the pane and runs it as a call-out at the component, titled
// "Input Settings"; the code it closed with.
int ShowInputSettings (juce::Component* near);
