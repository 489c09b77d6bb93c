#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CDialog.h"

// The caution note entry shows when a new note would overfill its voice in
// the measure: three message lines with "Yes" and "No".
class CTooManyBeats : public CDialog
{
public:
    static constexpr int RESULT_YES = 1;
    static constexpr int RESULT_NO = 2;   // Escape gives 0

    // Lays the dialog out: the frame as wide as the message needs (at least
    // 360), the buttons at one and two thirds.
    CTooManyBeats();

    // The three lines in white, bold, each squeezed onto one line.
    void paint (juce::Graphics& g) override;

    // "Yes" ends the run with 1, "No" with 2.
    void buttonClicked (juce::Button* button) override;

    CButton m_yes;
    CButton m_no;
    juce::String m_lines[3];
};

// Runs the caution titled "Caution": 1 yes, 2 no, 0 when closed with Escape.
int RunCautionBox();
