#include "ui/palettes/CJazzTools.h"

#include "notation/ToolOptions.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/MarkMetrics.h"
#include "ui/palettes/ChooseWave.h"

namespace
{
    // The glyph's baseline lies this far down the cell.
    constexpr float JAZZ_BASELINE = 0.6f;
    constexpr int LAST_JAZZ_SYMBOL = 82;
}

// The jazz rows of the mark metrics hold the glyphs.
std::uint16_t CJazzTools::GlyphOfCode (int code)
{
    const int symbol = code + FIRST_JAZZ_SYMBOL;
    if (code < 0 || symbol > LAST_JAZZ_SYMBOL)
        return 0;
    const TMarkMetrics* metrics = GetSymbolMetrics (symbol);
    return metrics != nullptr ? static_cast<std::uint16_t> (metrics->glyphAbove) : 0;
}

// The artist draws into the cell's graphics in the colour the cell set,
// and gives its own context and font back afterwards.
void CJazzTools::DrawIcon (juce::Graphics& g, int x, int y, int cell)
{
    const std::uint16_t glyph = GlyphOfCode (m_codes[static_cast<size_t> (cell)]);
    if (glyph == 0)
        return;

    CArtist& artist = *gArtist;
    const CArtistScope drawing (artist, g);
    artist.PushFont();
    artist.SetMusicFont (m_cellSize == LARGE_CELL_SIZE ? LARGE_GLYPH_SIZE : SMALL_GLYPH_SIZE, 0);
    const float width = artist.GetGlyphWidthF (glyph);
    const float left = static_cast<float> (x) + (static_cast<float> (m_cellSize - 1) - width) / 2.0f;
    artist.DrawGlyph (left, static_cast<float> (y) + JAZZ_BASELINE * static_cast<float> (m_cellSize), glyph);
    artist.PopFont();
}

// The chooser before the selection, so the wave is set when the tool is.
void CJazzTools::SelectCell (int cell)
{
    if (cell == WAVE_CELL)
        ChooseWave::Choose (gJazzWave);
    CToolBox::SelectCell (cell);
}
