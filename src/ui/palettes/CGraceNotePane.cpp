#include "ui/palettes/CGraceNotePane.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"

namespace
{
    constexpr juce::juce_wchar GRACE_SINGLE_GLYPH = 0xE1D7;
    constexpr juce::juce_wchar GRACE_BEAM_START_GLYPH = 0xE1F0;
    constexpr juce::juce_wchar GRACE_BEAM_NEXT_GLYPH = 0xE1F2;
    constexpr juce::juce_wchar GRACE_TICK_GLYPH = 0xE4CF;
    // The baseline of the notes and the tick, and the tick's left edge.
    constexpr int GRACE_BASELINE = 18;
    constexpr int GRACE_TICK_X = 4;
    // The music font's size in the items.
    constexpr std::int16_t GRACE_FONT_SIZE = 20;
}

// Triggered by a click like a plain item; the count kept in 1-8.
CGraceNotePane::CGraceNotePane (int count, bool current)
    : juce::PopupMenu::CustomComponent (true), m_count (juce::jlimit (1, MAX_COUNT, count)), m_bCurrent (current)
{
}

// A single note, or a beamed group of count notes.
juce::String CGraceNotePane::CountText (int count)
{
    if (count <= 1)
        return juce::String::charToString (GRACE_SINGLE_GLYPH);
    juce::String text = juce::String::charToString (GRACE_BEAM_START_GLYPH);
    for (int i = 1; i < count; ++i)
        text += juce::String::charToString (GRACE_BEAM_NEXT_GLYPH);
    return text;
}

// 200 x 40 for every count.
void CGraceNotePane::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = IDEAL_WIDTH;
    idealHeight = IDEAL_HEIGHT;
}

// The theme's highlight under the mouse, the notes centred on the baseline,
// the tick at the left of the current count.
void CGraceNotePane::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    if (isItemHighlighted())
    {
        g.setColour (juce::Colour (theme.accentC));
        g.fillRect (getLocalBounds());
    }

    TFontInfo music = gMusicFont;
    music.m_size = GRACE_FONT_SIZE;
    g.setFont (MakeFont (music));
    g.setColour (juce::Colour (isItemHighlighted() ? theme.accentTextC : theme.toolBoxTextC));
    g.drawSingleLineText (CountText (m_count), getWidth() / 2, GRACE_BASELINE, juce::Justification::horizontallyCentred);
    if (m_bCurrent)
        g.drawSingleLineText (juce::String::charToString (GRACE_TICK_GLYPH), GRACE_TICK_X, GRACE_BASELINE);
}
