/*
 * Paints the button face: three staff lines in the on or off colour, then two music-font noteheads
 * through an artist tied to the same graphics context.
 */
#include "app/CTransposeBtn.h"

#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"

namespace
{
    // The notehead of the music font.
    constexpr std::uint16_t TRANSPOSE_NOTEHEAD = 0xE0A4;
}

// Lines across the middle, one head on a line and one a step higher.
void CTransposeBtn::DrawGlyph (juce::Graphics& g, bool, bool isButtonDown)
{
    const bool held = (isButtonDown || getToggleState()) && IsEnabledWithParent();
    const juce::Colour colour (held ? m_onColour : m_offColour);
    const int w = getWidth();
    const int h = getHeight();
    const int gap = h >= 40 ? 6 : 5;
    const int top = h / 2 - gap;
    g.setColour (colour);
    for (int i = 0; i < 3; ++i)
        g.fillRect (w / 2 - 11, top + i * gap, 22, 1);

    // The size is set on a copy, so the shared music font keeps its own.
    TFontInfo font = gMusicFont;
    font.m_size = static_cast<std::int16_t> (w >= 40 ? 20 : 18);
    CArtist artist;
    const CArtistScope drawing (artist, g);
    artist.SetFontInfo (font);
    artist.SetColour (colour);
    artist.DrawGlyph (static_cast<float> (w / 2 - 9), static_cast<float> (top + 2 * gap), TRANSPOSE_NOTEHEAD);
    // At height 40 the lines lie at 14, 20 and 26, the heads at 26 and 23.
    artist.DrawGlyph (static_cast<float> (w / 2 + 1), static_cast<float> (top + gap + gap / 2), TRANSPOSE_NOTEHEAD);
}
