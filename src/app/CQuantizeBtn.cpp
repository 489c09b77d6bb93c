#include "app/CQuantizeBtn.h"

#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"

#include <algorithm>

namespace
{
    // The music font's size for long and for short quantize values.
    constexpr int QUANTIZE_LONG_NOTE_SIZE = 17;
    constexpr int QUANTIZE_SHORT_NOTE_SIZE = 14;
    // Values from this index on have flags and take the smaller size.
    constexpr int QUANTIZE_FIRST_SHORT_INDEX = 6;
}

// The note is drawn by the score's own artist, in the colour of the button's state.
void CQuantizeBtn::DrawGlyph (juce::Graphics& g, bool, bool isButtonDown)
{
    const bool held = (isButtonDown || getToggleState()) && IsEnabledWithParent();
    const juce::Colour colour (held ? m_onColour : m_offColour);
    g.setColour (colour);
    g.setFont (13.0f);
    g.drawSingleLineText ("Q", 2, 12 + (getHeight() - 12) / 2);

    const int index = std::clamp (gPrefs.m_quantizeIndex, 2, 8);
    TFontInfo font = gMusicFont;
    font.m_size = static_cast<std::int16_t> (index < QUANTIZE_FIRST_SHORT_INDEX ? QUANTIZE_LONG_NOTE_SIZE
                                                                                 : QUANTIZE_SHORT_NOTE_SIZE);
    CArtist artist;
    const CArtistScope drawing (artist, g);
    artist.SetFontInfo (font);
    artist.SetColour (colour);
    artist.DrawNoteSymbol (14.0f, getHeight() - 6, index, true);
}
