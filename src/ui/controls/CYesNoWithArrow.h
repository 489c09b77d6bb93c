#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CDialog.h"

// A question with a yes and a no button in the dialog's call-out frame, so
// that it can point at what it asks about (Delete Track, Revert). It makes
// none of the base's "Done" and "Cancel" buttons. The run answers 1 for yes and 0 for no
// or Escape.
class CYesNoWithArrow : public CDialog
{
public:
    static constexpr int RESULT_YES = 1;
    static constexpr int RESULT_NO = 0;

    // Lays the question out: the frame as wide as the question measures in
    // the interface font at 14 points (at least 300) plus 60, 180 high,
    // centred on the screen; the two buttons equally wide at one and two
    // thirds. The caller titles the frame and runs it.
    CYesNoWithArrow (const juce::String& question, const juce::String& noText, const juce::String& yesText);
    ~CYesNoWithArrow() override;

    // The question in white, bold, fitted into at most three lines.
    void paint (juce::Graphics& g) override;

    // The yes button ends with 1, any other with 0.
    void buttonClicked (juce::Button* button) override;

    CButton m_yes;
    CButton m_no;
    juce::String m_question;
};
