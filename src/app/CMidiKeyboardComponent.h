#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard's keys: middle C marked, and a right click opening
// the key-width menu instead of playing.
class CMidiKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    CMidiKeyboardComponent (juce::MidiKeyboardState& state);

    // The framework's white key; middle C lightly shaded.
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    // Left and middle presses play; a right press opens the key-width menu.
    bool mouseDownOnKey (int midiNoteNumber, const juce::MouseEvent& event) override;

    // Applies a key width (15, 25 or 40) and the window height it gives.
    void ApplyKeyWidth (int width);

    // Whether the keys follow their state: the framework's keys look at it
    // 20 times a second, which a hidden keyboard needs not.
    void FollowState (bool follow);
    bool IsFollowingState() const;

    // The menu's choice for tests and the menu: 0 none.
    static int (*gChooseKeyWidth) (int currentWidth);
};
