#include "ui/palettes/CCPKeyBoard.h"

#include "prefs/TPrefs.h"
#include "ui/palettes/CChordPanel.h"

#include <algorithm>

namespace
{
    constexpr int KEYBOARD_OCTAVE = 12;
    constexpr int WHITE_PER_OCTAVE = 7;
    // The white key of each pitch class; a black key's is the white key
    // on its left.
    constexpr int WHITE_INDEX[KEYBOARD_OCTAVE] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    constexpr bool IS_BLACK[KEYBOARD_OCTAVE] = { false, true, false, true, false, false, true, false, true, false, true, false };
    constexpr int BLACK_KEY_WIDTH = 7;
    constexpr float BLACK_KEY_SHARE = 0.65f;
}

// White keys first, black keys over them, the marks last.
void CCPKeyBoard::paint (juce::Graphics& g)
{
    const int height = getHeight();
    g.fillAll (juce::Colour (gPrefs.m_theme.sectionBackC));
    for (int pitch = LOW_PITCH; pitch <= HIGH_PITCH; ++pitch)
        if (! IS_BLACK[pitch % KEYBOARD_OCTAVE])
        {
            const juce::Rectangle<int> key = GetKeyRect (pitch, height);
            g.setColour (juce::Colours::white);
            g.fillRect (key);
            g.setColour (juce::Colours::black);
            g.drawRect (key, 1);
        }
    g.setColour (juce::Colours::black);
    for (int pitch = LOW_PITCH; pitch <= HIGH_PITCH; ++pitch)
        if (IS_BLACK[pitch % KEYBOARD_OCTAVE])
            g.fillRect (GetKeyRect (pitch, height));

    g.setColour (juce::Colour (MARK_COLOUR));
    for (int pitch : GetMarkedPitches())
        g.fillRect (GetMarkRect (pitch, height));
}

// White keys 11 pixels apart and 12 wide; a black key straddles the line
// between its white neighbours, 65 % of the height.
juce::Rectangle<int> CCPKeyBoard::GetKeyRect (int pitch, int height)
{
    if (pitch < LOW_PITCH || pitch > HIGH_PITCH)
        return {};
    const int octave = (pitch - LOW_PITCH) / KEYBOARD_OCTAVE;
    const int pitchClass = pitch % KEYBOARD_OCTAVE;
    const int white = octave * WHITE_PER_OCTAVE + WHITE_INDEX[pitchClass];
    if (! IS_BLACK[pitchClass])
        return { white * WHITE_KEY_STEP, 0, WHITE_KEY_WIDTH, height };
    const int line = (white + 1) * WHITE_KEY_STEP;
    return { line - BLACK_KEY_WIDTH / 2, 0, BLACK_KEY_WIDTH, static_cast<int> (static_cast<float> (height) * BLACK_KEY_SHARE) };
}

// Centred across the key, ten pixels above its bottom.
juce::Rectangle<int> CCPKeyBoard::GetMarkRect (int pitch, int height)
{
    const juce::Rectangle<int> key = GetKeyRect (pitch, height);
    if (key.isEmpty())
        return {};
    return { key.getCentreX() - MARK_SIZE / 2, key.getBottom() - MARK_LIFT - MARK_SIZE, MARK_SIZE, MARK_SIZE };
}

// Muted strings sound nothing; pitches outside the three octaves are not
// shown.
std::vector<int> CCPKeyBoard::GetMarkedPitches()
{
    std::vector<int> pitches = gCurChord.GetChordPitches();
    pitches.erase (std::remove_if (pitches.begin(), pitches.end(),
                                   [] (int pitch) { return pitch < LOW_PITCH || pitch > HIGH_PITCH; }),
                   pitches.end());
    return pitches;
}
