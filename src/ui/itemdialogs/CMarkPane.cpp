/*
 * Draws a framed preview of one symbol code, picking by number range between a music glyph from
 * the shared artist and an icon cut from a picture strip. SetCode stores the code and asks for a
 * repaint, and paint reads it back and hands the work to DrawCentredGlyph or DrawGuitarIcon. The
 * glyph paths borrow gArtist for the pane's graphics, so a CArtistScope and a PushFont/PopFont
 * pair enclose each drawing.
 */
#include "ui/itemdialogs/CMarkPane.h"

#include "notation/ToolOptions.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/MarkMetrics.h"
#include "render/ToolIconStrips.h"

#include <algorithm>
#include <array>

namespace
{
    constexpr int GUITAR_TOOLS_KIND = 5;

    // Code 82's glyphs, one per wave style of the jazz box.
    constexpr std::array<std::uint16_t, 7> kJazzStyleGlyphs { 0xEAB4, 0xEAB5, 0xEAB8, 0xEAB9, 0xEABA, 0xEABB, 0xEAAA };
}

// See the header.
void CMarkPane::SetCode (int code)
{
    m_code = code;
    repaint();
}

// See the header.
std::uint16_t CMarkPane::JazzStyleGlyph (int style)
{
    // A style outside 0 to 6 takes the last entry, so -1 and 7 both give 0xEAAA and the index
    // stays inside the table.
    if (style < 0 || style >= static_cast<int> (kJazzStyleGlyphs.size()))
        style = static_cast<int> (kJazzStyleGlyphs.size()) - 1;
    return kJazzStyleGlyphs[static_cast<size_t> (style)];
}

// See the header.
void CMarkPane::paint (juce::Graphics& g)
{
    // The theme's selection colour.
    g.setColour (juce::Colour (gPrefs.m_theme.panelBackC).withAlpha (0.35f));
    g.fillRect (getLocalBounds());
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::black, juce::Colours::white,
                                     true, true);
    // This colour stays current for the icon path below, where it fills the icon's mask.
    g.setColour (juce::Colours::white);

    const int c = m_code;
    const int m = getHeight() / 2;
    if (c >= FIRST_GUITAR_TECHNIQUE && c < FIRST_GUITAR_ICON)
    {
        const std::uint16_t glyph = GetGuitarGlyph (c - FIRST_GUITAR_TECHNIQUE);
        // A zero glyph leaves the bare frame; the return below still keeps these codes away from
        // the metric rows.
        if (glyph != 0)
        {
            CArtist& artist = *gArtist;
            const CArtistScope drawing (artist, g);
            artist.PushFont();
            artist.SetMusicFont (GLYPH_SIZE, 0);
            artist.DrawGlyph (static_cast<float> ((getWidth() - ICON_SIZE) / 2), static_cast<float> (m - 6), glyph);
            artist.PopFont();
        }
        return;
    }
    if (c >= FIRST_GUITAR_ICON)
    {
        // The cell is counted from 100, not 116, so code 116 asks for cell 16 of the strip.
        DrawGuitarIcon (g, c - FIRST_GUITAR_TECHNIQUE, (getWidth() - ICON_SIZE) / 2 + 5, m + 4);
        return;
    }

    const TMarkMetrics* metrics = GetSymbolMetrics (c);
    if (metrics == nullptr)
        return;
    // Code 82 also lies in the jazz range, so it has to be tested before the FIRST_JAZZ branch.
    if (c == JAZZ_STYLES_CODE)
        DrawCentredGlyph (g, JazzStyleGlyph (gJazzWave), static_cast<float> (m + 2));
    else if (c >= FIRST_JAZZ)
        DrawCentredGlyph (g, static_cast<std::uint16_t> (metrics->glyphAbove), static_cast<float> (m + 6));
    else if (c == DOUBLED_CODE)
    {
        DrawCentredGlyph (g, static_cast<std::uint16_t> (metrics->glyphAbove), static_cast<float> (m - 6));
        DrawCentredGlyph (g, static_cast<std::uint16_t> (metrics->glyphAbove), static_cast<float> (m + 2));
    }
    else
        DrawCentredGlyph (g, static_cast<std::uint16_t> (metrics->glyphAbove), static_cast<float> (m));
}

// The artist draws into the pane's graphics and gives its own back.
void CMarkPane::DrawCentredGlyph (juce::Graphics& g, std::uint16_t glyph, float baseline)
{
    if (glyph == 0)
        return;
    CArtist& artist = *gArtist;
    const CArtistScope drawing (artist, g);
    artist.PushFont();
    artist.SetMusicFont (GLYPH_SIZE, 0);
    // The width depends on the font, so it is measured after SetMusicFont.
    const float width = artist.GetGlyphWidthF (glyph);
    artist.DrawGlyph ((static_cast<float> (getWidth()) - width) / 2.0f, baseline, glyph);
    artist.PopFont();
}

// The icon is a mask filled with the current colour; a cell the strip does
// not have draws nothing.
void CMarkPane::DrawGuitarIcon (juce::Graphics& g, int cell, int x, int y)
{
    using namespace ToolIconStrips;
    if (cell < 0 || cell >= GetIconCount (GUITAR_TOOLS_KIND))
        return;
    const juce::Image strip = GetToolIconStrip (GUITAR_TOOLS_KIND);
    // The whole cell must lie inside the strip: cell 16 needs a width of at least 17 * ICON_SIDE.
    if (! strip.isValid() || (cell + 1) * ICON_SIDE > strip.getWidth())
        return;
    g.drawImage (strip, x, y, ICON_SIZE, ICON_SIZE, cell * ICON_SIDE, 0, ICON_SIDE, ICON_SIDE, true);
}
