/*
 * Draws a check box caption that mixes two fonts, laying out text and accidentals as separate
 * segments, each starting where the last one ended.
 */
#include "ui/panels/CAcciBox.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

namespace
{
    constexpr int TEXT_LEFT = 20;
    constexpr float MUSIC_SIZE = 16.0f;
}

// Text-less check box with its two glyphs.
CAcciBox::CAcciBox (int sharps, int flats) : m_sharps (sharps), m_flats (flats)
{
}

// Left to right from the box; the accidentals are the music font's.
void CAcciBox::paint (juce::Graphics& g)
{
    CCheckBox::paint (g);

    TFontInfo musicInfo = gMusicFont;
    // Set on a copy, so gMusicFont keeps its own size; the cast would drop a fraction.
    musicInfo.m_size = static_cast<std::int16_t> (MUSIC_SIZE);
    const juce::Font music = MakeFont (musicInfo);
    const juce::Font text = InterfaceFont (14.0f);
    const int h = getHeight();
    int x = TEXT_LEFT;

    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    // Moves x by reference, so call order is the layout. A segment 9.3 wide at 20 takes 10 + 4,
    // and the next starts at 34.
    auto drawSegment = [&] (const juce::String& segment, const juce::Font& font) {
        g.setFont (font);
        const int w = static_cast<int> (std::ceil (font.getStringWidthFloat (segment))) + 4;
        g.drawText (segment, x, 0, w, h, juce::Justification::centredLeft, false);
        x += w;
    };
    // Private-use code points have no standard Unicode shape, so both need the music font.
    constexpr juce::juce_wchar SHARP = 0xE262;
    constexpr juce::juce_wchar FLAT = 0xE260;
    drawSegment (juce::String (m_sharps), text);
    drawSegment (juce::String::charToString (SHARP), music);
    drawSegment (TRANS ("to"), text);
    drawSegment (juce::String (m_flats), text);
    drawSegment (juce::String::charToString (FLAT), music);
    drawSegment (TRANS ("Enharmonic"), text);
}
