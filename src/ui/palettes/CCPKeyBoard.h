#pragma once

#include "ui/controls/CPane.h"

#include <vector>

// The chord page's keyboard: three octaves from MIDI pitch 48 to 83, the
// pitches the current chord's fingering sounds marked with a small square.
class CCPKeyBoard : public CPane
{
public:
    static constexpr int LOW_PITCH = 48;
    static constexpr int HIGH_PITCH = 83;
    static constexpr int WHITE_KEYS = 21;
    static constexpr int WHITE_KEY_STEP = 11;
    static constexpr int WHITE_KEY_WIDTH = 12;
    static constexpr int MARK_SIZE = 5;
    static constexpr int MARK_LIFT = 10;   // from the bottom of the key
    static constexpr juce::uint32 MARK_COLOUR = 0xff87ceeb;

    void paint (juce::Graphics& g) override;

    // The rectangle of a key (48-83) in a keyboard of a height; empty
    // outside the range.
    static juce::Rectangle<int> GetKeyRect (int pitch, int height);
    // The square that marks a sounding key.
    static juce::Rectangle<int> GetMarkRect (int pitch, int height);
    // The current chord's sounding pitches inside the keyboard's range.
    static std::vector<int> GetMarkedPitches();
};
