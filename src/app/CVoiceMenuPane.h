#pragma once

#include "ui/controls/CMenuButton.h"

// The transport's voice menu button: "All" when every voice is edited (or
// there is no score), else "Voice" and the edited voice counted from 1.
class CVoiceMenuPane : public CMenuButton
{
public:
    // The text of the current score's edited voice.
    static juce::String VoiceText();

    // The voice text, then the menu button's face.
    void paint (juce::Graphics& g) override;
};
