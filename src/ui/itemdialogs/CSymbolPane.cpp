/*
 * Draws one glyph using a copy of gMusicFont, so the fixed size here does not touch the program's
 * own music font.
 */
#include "ui/itemdialogs/CSymbolPane.h"

#include "render/FontTable.h"
#include "render/Palette.h"

// Clicks go to the dialog under it.
CSymbolPane::CSymbolPane (std::uint16_t glyph) : m_glyph (glyph)
{
    setInterceptsMouseClicks (false, false);
}

// Nothing for code 0.
void CSymbolPane::paint (juce::Graphics& g)
{
    // The constructor's default code, meaning that there is no glyph to draw.
    if (m_glyph == 0)
        return;
    TFontInfo info = gMusicFont;
    info.m_size = GLYPH_POINTS;
    g.setFont (MakeFont (info));
    g.setColour (GetPaletteColour (GLYPH_COLOUR));
    g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (m_glyph)), 0, BASELINE_Y);
}
