/*
 * Paints the picture buttons of the mordent/turn row and turns a press into a choice. The buttons
 * share one TOrnamentEdit through m_pEdit: Choose writes the kind there and calls m_repaintRow,
 * and paintButton reads it back to find the lit button and the preview's glyph. Without a record a
 * button shows its bare face and ignores presses.
 */
#include "ui/itemdialogs/CMordentBtn.h"

#include "render/BundledResources.h"
#include "render/FontTable.h"
#include "render/Palette.h"
#include "prefs/PrefsColors.h"
#include "ui/itemdialogs/TOrnamentEdit.h"

namespace
{
    constexpr int MORDENT_BTN_PICTURE_Y = 3;
    constexpr int MORDENT_BTN_GLYPH_POINTS = 24;

    // Cell n of a picture strip of square cells, fitted into 64 x 48 at x.
    void DrawMordentBtnCell (juce::Graphics& g, const juce::Image& strip, int cell, int x)
    {
        // The height gives the side of a cell, so cell 2 of a strip 48 high needs a width of at
        // least 144.
        const int side = strip.getHeight();
        if (! strip.isValid() || side <= 0 || (cell + 1) * side > strip.getWidth())
            return;
        // The image is drawn with the current opacity, which the half-transparent bevel colours
        // would otherwise leave at 0.5.
        g.setOpacity (1.0f);
        g.drawImage (strip, x, MORDENT_BTN_PICTURE_Y, CMordentBtn::CELL_WIDTH, CMordentBtn::CELL_HEIGHT, cell * side, 0,
                     side, side);
    }
}

// See the header.
juce::juce_wchar CMordentBtn::PreviewGlyph (const TOrnamentEdit& edit)
{
    const bool lower = edit[TOrnamentEdit::LOWER] != 0;
    // A turn's glyph depends on the lower flag alone; its four kinds share the same two glyphs.
    if (edit[TOrnamentEdit::IS_MORDENT] == 0)
        return lower ? LOWER_TURN_GLYPH : TURN_GLYPH;
    if (edit[TOrnamentEdit::KIND] == 1)
        return lower ? LOWER_LONG_MORDENT_GLYPH : LONG_MORDENT_GLYPH;
    return lower ? LOWER_MORDENT_GLYPH : MORDENT_GLYPH;
}

// See the header.
void CMordentBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll (juce::Colours::white.withAlpha (0.75f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0, 0, w, 2);
    g.fillRect (0, 0, 2, h);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRect (0, h - 2, w, 2);
    g.fillRect (w - 2, 0, 2, h);
    if (m_pEdit == nullptr)
        return;

    const bool mordent = (*m_pEdit)[TOrnamentEdit::IS_MORDENT] != 0;
    if (m_index == 0)
    {
        DrawMordentBtnCell (g, LoadResourceImage ("Mordents_png"), 0, 0);
        TFontInfo info = gMusicFont;
        info.m_size = MORDENT_BTN_GLYPH_POINTS;
        const juce::Font music = MakeFont (info);
        g.setFont (music);
        g.setColour (juce::Colours::black);
        const juce::juce_wchar glyph = PreviewGlyph (*m_pEdit);
        const bool longMordent = mordent && (*m_pEdit)[TOrnamentEdit::KIND] == 1;
        const int x = longMordent ? 16 : 20;
        const int y = mordent ? 10 : 8;
        // The text is placed by its baseline, so the point size is added to y: 10 + 24 = 34 for a
        // mordent, 8 + 24 = 32 for a turn.
        g.drawSingleLineText (juce::String::charToString (glyph), x, y + MORDENT_BTN_GLYPH_POINTS);
        return;
    }
    // Kinds count from 0 and buttons from 1, so kind 0 lights button 1.
    if ((*m_pEdit)[TOrnamentEdit::KIND] + 1 == m_index)
    {
        g.setColour (GetPaletteColour (gSelectionColor));
        g.fillRect (2, 2, w - 3, h - 3);
    }
    // Cell 0 of the mordent strip belongs to the preview, so button 1 takes cell 1 there but cell
    // 0 of the turn strip.
    if (mordent)
        DrawMordentBtnCell (g, LoadResourceImage ("Mordents_png"), m_index, (w - CELL_WIDTH) / 2);
    else
        DrawMordentBtnCell (g, LoadResourceImage ("Turns_png"), m_index - 1, (w - CELL_WIDTH) / 2);
}

// See the header.
void CMordentBtn::mouseDown (const juce::MouseEvent&)
{
    Choose();
}

// See the header.
void CMordentBtn::Choose()
{
    if (m_index < 1 || m_pEdit == nullptr)
        return;
    (*m_pEdit)[TOrnamentEdit::KIND] = m_index - 1;
    if (m_repaintRow)
        m_repaintRow();
}
