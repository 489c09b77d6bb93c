#pragma once

#include "ui/controls/CDialog.h"

// A question with two messages and "yes", "no" and (unless its text is
// empty) "cancel" buttons: 1 for yes, -1 for no, 0 for cancel.
class CYesNoCancel : public CDialog
{
public:
    CYesNoCancel (const juce::String& message, const juce::String& message2, const juce::String& noText,
                  const juce::String& yesText, const juce::String& cancelText);

    // The message lines in white, 30 apart from y 10.
    void paint (juce::Graphics& g) override;

    // Ends the run with the button's result.
    void buttonClicked (juce::Button* button) override;

    juce::StringArray m_lines;
    CButton m_yes;
    CButton m_no;
    CButton m_cancelButton;
};
