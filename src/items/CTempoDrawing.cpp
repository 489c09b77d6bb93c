/*
 * Measures, hit-tests and draws a tempo mark on the current staff through the global artist.
 * Measuring, hit-testing and drawing all start from one origin built from the slot, the staff's
 * top and the mark's offsets, and work rightwards from there: text, metronome part, swing figure.
 * Hit-testing asks for the boxes of the text and the metronome part and leaves the part it found
 * in gHitPart, while drawing carries a running x from one part to the next. Every font change goes
 * through the mark's SetFont, so widths are valid only for the font selected last. The global
 * staff and artist must be set first; without them boxes are empty and nothing is drawn.
 */
#include "items/CTempoDrawing.h"

#include "items/CTempo.h"
#include "items/CTieType.h"
#include "items/CTextLayout.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/SaturatedShort.h"

#include <algorithm>

// Indexed without a check by GetNoteHead and GetEndNoteHead, which hold their results to 0-7.
// Entry 3 is the same glyph as TEMPO_GLYPH_QUARTER_UP and entry 4 the same as
// TEMPO_GLYPH_EIGHTH_UP.
const std::uint16_t gNoteValueGlyphs[8] = { 0xE1D0, 0xE1D2, 0xE1D3, 0xE1D5, 0xE1D7, 0xE1D9, 0xE1DB, 0xE1DD };

namespace
{
    constexpr std::uint16_t TEMPO_GLYPH_BLACK_HEAD = 0xE0A4;
    constexpr std::uint16_t TEMPO_GLYPH_AUG_DOT = 0xE4A2;
    constexpr std::uint16_t TEMPO_GLYPH_STEM = 0xE038;
    constexpr std::uint16_t TEMPO_GLYPH_QUARTER_UP = 0xE1D5;
    constexpr std::uint16_t TEMPO_GLYPH_EIGHTH_UP = 0xE1D7;

    // Whether the score draws with the Raziro music-font set.
    bool TempoInGrooveSet()
    {
        // The chain's score goes before the global one; with neither, the mark's own fonts are
        // used.
        const CScore* score = gChainScore != nullptr ? gChainScore : gScore;
        return score != nullptr && score->m_fontType == 1;
    }

    // The Raziro text font at a size (the given font when start-up has none).
    TFontInfo TempoGrooveText (const TFontInfo& fallback, int size)
    {
        // A copy, so that setting the size leaves the shared linked font as it is.
        TFontInfo font = gScoreFontLinks.raziroTextFont != nullptr ? *gScoreFontLinks.raziroTextFont : fallback;
        font.m_size = static_cast<std::int16_t> (size);
        return font;
    }

    // The tempo text's font: the mark's, in set 1 the Raziro text font one point larger.
    TFontInfo TempoTextFont (const CTempo& tempo)
    {
        if (! TempoInGrooveSet())
            return tempo.m_font;
        return TempoGrooveText (tempo.m_font, tempo.m_font.m_size + 1);
    }

    // The font of "=" and the number.
    TFontInfo TempoEqualsFont (const CTempo& tempo)
    {
        // In set 1 the size follows the tempo text and not the metronome font: a mark's text size
        // of 12 gives 13 for the text and 14 here.
        return TempoInGrooveSet() ? TempoGrooveText (tempo.m_metroFont, TempoTextFont (tempo).m_size + 1) : tempo.m_metroFont;
    }

    // The parentheses' font: larger than the metronome font.
    TFontInfo TempoParenFont (const CTempo& tempo)
    {
        // In set 1 the size comes from the linked font's own size, whatever the mark's is, and the
        // fraction is cut: 10 gives 17.
        if (TempoInGrooveSet())
            return TempoGrooveText (tempo.m_metroFont, static_cast<int> (gScoreFontLinks.raziroTextFont != nullptr
                                                                        ? gScoreFontLinks.raziroTextFont->m_size * 1.75
                                                                        : tempo.m_metroFont.m_size * 1.75));
        TFontInfo font = tempo.m_metroFont;
        // Drawn without the metronome font's style; a size of 10 becomes 14.
        font.m_style = 0;
        font.m_size = SaturatedShort (font.m_size * 1.4);
        return font;
    }
}

// See the header.
int CTempoDrawing::Sixteenths (int value) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0;
    const int row = m_tempo.GetStaff();
    float scaled = staff->Scale (static_cast<float> (value), row) * 0.0625f;
    // The reduction comes before the cut to a whole number: a scaled 32 gives 2 on rows up to 2,
    // but 1.5 and so 1 on higher rows.
    if (row > 2)
        scaled *= 0.75f;
    return static_cast<int> (scaled);
}

// On screen only.
bool CTempoDrawing::ShowsInvisibles()
{
    const CScore* score = gChainScore;
    return score != nullptr && score->m_settings.showInvisibles && ! gPrinting;
}

// The mark's music-font size through its scaling.
void CTempoDrawing::SelectMusicFont() const
{
    m_tempo.SetFont (TFontInfo { gMusicFont.m_id, m_tempo.m_musicFontSize, 0, 0 });
}

// The slot's x with the horizontal offsets; the staff's top with the
// vertical offsets in hundredths of its font size.
juce::Point<int> CTempoDrawing::GetOrigin() const
{
    // Without a staff only the slot's x is known, so the offsets are left out and y is 0.
    const CStaff* staff = gCurStaff;
    int x = ChainSlotToX (m_tempo.m_slot);
    if (staff == nullptr)
        return { x, 0 };
    const int row = m_tempo.GetStaff();
    const int h = m_tempo.m_hOffset + m_tempo.m_repelHOffset;
    // The horizontal offset is scaled by row 0 whatever the mark's row, while the vertical one
    // below uses the font size of the mark's own row.
    if (h != 0)
        x += static_cast<int> (staff->Scale (static_cast<float> (h), 0) * 0.0625f);
    const float f = staff->GetFontSize (row);
    float v = static_cast<float> (m_tempo.m_vOffset + m_tempo.m_repelVOffset) * f / 100.0f;
    // Only a downward move on a staff size above 6 gets the extra unit: at size 8 an offset of 50
    // gives 4 and then 5, while -50 stays -4.
    if (v > 0.0f && f > 6.0f)
        v += 1.0f;
    return { x, staff->GetTop (row) + static_cast<int> (v) };
}

// The text's box above its baseline, the metronome part behind it (note,
// dot, "=" and the number, as wide as the tempo number), the swing figure
// nine font units wider and three high, the parentheses around all.
juce::Rectangle<int> CTempoDrawing::GetPartBounds (int part) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return {};
    // Each return below must pop this font first, or the artist's font stack is left one deeper.
    gArtist->PushFont();
    const juce::Point<int> origin = GetOrigin();
    const int fs = static_cast<int> (staff->GetFontSize (0));
    const int h = fs / 2;
    const bool showText = m_tempo.HasFlag1 (CTempo::SHOW_TEXT);

    juce::Rectangle<int> text;
    // With no text shown the metronome part starts at the origin itself, and its own offsets,
    // which count from the text's end, are not used.
    int mx = origin.x;
    int my = origin.y;
    if (showText)
    {
        m_tempo.SetFont (m_tempo.m_font);
        const int w = gArtist->GetStringWidth (m_tempo.GetMetroText());
        const int th = static_cast<int> (m_tempo.Scale (static_cast<float> (m_tempo.m_font.m_size)));
        text = { origin.x, origin.y - th, w, th };
        mx = origin.x + w + Sixteenths (m_tempo.m_metroHOffset);
        my = origin.y + Sixteenths (m_tempo.m_metroVOffset);
    }
    if (part == TEXT_PART)
    {
        gArtist->PopFont();
        return text;
    }
    const int textTop = showText ? text.getY() : origin.y;

    juce::Rectangle<int> metro { mx, my, 0, 0 };
    if (m_tempo.HasFlag1 (CTempo::SHOW_METRO) || ShowsInvisibles())
    {
        SelectMusicFont();
        const int mh = static_cast<int> (m_tempo.Scale (static_cast<float> (m_tempo.m_musicFontSize)));
        int width = gArtist->GetGlyphWidth (gNoteValueGlyphs[m_tempo.GetNoteHead()]) + h;
        if (m_tempo.HasFlag1 (CTempo::HAS_DOT))
            width += h * 3 / 2;
        m_tempo.SetFont (m_tempo.m_metroFont);
        // Whole tempos are measured without decimals and others with two: 12000 gives "120", 12050
        // gives "120.50".
        const juce::String number = m_tempo.m_displayedValue % 100 == 0 ? juce::String (m_tempo.m_displayedValue / 100)
                                                                         : juce::String (m_tempo.m_displayedValue / 100.0, 2);
        width += gArtist->GetCharWidth ('=') + gArtist->GetStringWidth (number) + 2 * fs;
        const int top = std::min (textTop, my - mh);
        metro = { mx, top, width, mh };
    }
    if (m_tempo.HasFlag2 (CTempo::SHOW_SWING))
    {
        // Widens whatever box there is, even one of no width when only the swing figure shows.
        // With a font size of 8 that adds 72 to the right and reaches at least 24 above the
        // origin; the bottom stays.
        const int top = std::min (metro.getY(), std::min (textTop, origin.y - 3 * fs));
        metro = juce::Rectangle<int>::leftTopRightBottom (metro.getX(), top, metro.getRight() + 9 * fs, metro.getBottom());
    }
    gArtist->PopFont();
    if (metro.getWidth() <= 0)
        metro = metro.withHeight (0);
    if (part == METRONOME_PART)
        return metro;

    // Only two boxes that both have an area are joined; otherwise the one that has it stands for
    // the whole mark.
    juce::Rectangle<int> whole = ! text.isEmpty() && ! metro.isEmpty() ? text.getUnion (metro) : (text.isEmpty() ? metro : text);
    // A selected mark gets the room for parentheses even when neither the metronome part nor the
    // swing figure shows.
    const bool parens = m_tempo.HasFlag1 (CTempo::HAS_PAREN)
                        && (m_tempo.HasFlag1 (CTempo::SHOW_METRO) || m_tempo.HasFlag2 (CTempo::SHOW_SWING) || m_tempo.IsSelected());
    // Grows upwards and to the right only; the left edge and the bottom stay where they were.
    if (parens)
        whole = { whole.getX(), whole.getY() - h, whole.getWidth() + fs, whole.getHeight() + h };
    return whole;
}

// See the header.
bool CTempoDrawing::HitHandle (juce::Point<int> point) const
{
    const bool selected = m_tempo.IsSelected();
    // Returning here leaves gHitPart as it was; the later misses leave it at 0.
    if (m_tempo.IsHidden() && ! ShowsInvisibles() && ! selected)
        return false;
    gHitPart = 0;
    const bool showText = m_tempo.HasFlag1 (CTempo::SHOW_TEXT);
    // The text is tested first, so it wins where the two boxes overlap.
    if (showText && GetPartBounds (TEXT_PART).contains (point))
        return true;
    if (! m_tempo.HasFlag1 (CTempo::SHOW_METRO) && ! m_tempo.HasFlag2 (CTempo::SHOW_SWING) && ! ShowsInvisibles() && ! selected)
        return false;
    if (! GetPartBounds (METRONOME_PART).contains (point))
        return false;
    // Without a text the metronome part is the mark's main part, so a hit on it keeps part 0 and
    // is not told apart.
    if (showText)
        gHitPart = CTempo::METRONOME_PART;
    return true;
}

// The text, the opening parenthesis, the metronome part, the swing figure,
// the closing parenthesis and, for a moved part copy, the dotted line from
// the main score's place. A mark that shows nothing is drawn as hidden.
void CTempoDrawing::Draw()
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    gArtist->PushFont();
    gArtist->SaveGraphicsState();
    // Drawing writes to the record here: an empty text loses its flag, so the metronome part then
    // starts at the origin and later measuring and hit-testing agree.
    if (m_tempo.GetMetroText().isEmpty())
        m_tempo.SetFlag1 (CTempo::SHOW_TEXT, false);
    const bool selected = m_tempo.IsSelected() && ! gPrinting;
    const bool showText = m_tempo.HasFlag1 (CTempo::SHOW_TEXT);
    const bool showMetro = m_tempo.HasFlag1 (CTempo::SHOW_METRO);
    const bool showSwing = m_tempo.HasFlag2 (CTempo::SHOW_SWING);
    if (! showMetro && ! showSwing && ! m_tempo.IsHidden() && ! showText)
        gDrawHidden = true;
    m_tempo.SetDrawColor (selected, -1);
    // An axis counts only when its main offset is not 0: a main offset of 10 against 14 here marks
    // the copy as moved.
    const bool altered = CTieType::InPartScore() && ! gPrinting
                         && ((m_tempo.m_mainHOffset != 0 && m_tempo.m_hOffset != m_tempo.m_mainHOffset)
                             || (m_tempo.m_mainVOffset != 0 && m_tempo.m_vOffset != m_tempo.m_mainVOffset));
    // Set after SetDrawColor so that it replaces the colour chosen there.
    if (altered)
        gArtist->SetColour (juce::Colour (ALTERED_TEXT_COLOUR));

    const juce::Point<int> origin = GetOrigin();
    float x = static_cast<float> (origin.x);
    float y = static_cast<float> (origin.y);
    // Shared with code outside this class; the dotted line at the end of the drawing also ends at
    // this point.
    gTextAnchorX = origin.x;
    gTextAnchorY = origin.y;
    const bool parens = m_tempo.HasFlag1 (CTempo::HAS_PAREN) && (showMetro || showSwing);
    const bool groove = TempoInGrooveSet();

    // The music font must be selected before the notehead is measured, since all spacing below
    // comes from that width: a head 8 wide gives a gap of 4 and a lift of 1.
    SelectMusicFont();
    const float m = gArtist->GetCharWidthF (TEMPO_GLYPH_BLACK_HEAD);
    const float h = m * 0.5f;
    const float o = m * 0.125f;
    const TFontInfo textFont = TempoTextFont (m_tempo);

    if (showText)
    {
        m_tempo.SetFont (textFont);
        const juce::String text = m_tempo.GetMetroText();
        gArtist->TextLeft (x, y, text);
        // The text's end is cut to a whole unit before the part's offset is added.
        x = static_cast<float> (static_cast<int> (x + static_cast<float> (gArtist->GetStringWidth (text)) + o)
                                + Sixteenths (m_tempo.m_metroHOffset));
        y += static_cast<float> (Sixteenths (m_tempo.m_metroVOffset));
    }
    if (parens)
    {
        m_tempo.SetFont (TempoParenFont (m_tempo));
        const int p = gArtist->GetCharWidth ('(');
        // Raised by a quarter of its width. One 8 wide sits 2 higher and moves x on by 8 in set 1,
        // otherwise by 9.
        gArtist->DrawCharAt (x, y - static_cast<float> (p / 4), '(');
        x += groove ? static_cast<float> (p) : static_cast<float> (p * 9 / 8);
    }

    float swingBaseline = y;
    const bool nothingShown = ! showText && ! showMetro && ! showSwing;
    // Besides a shown metronome part, this draws one for a mark that would otherwise be blank
    // while it is selected, and for a mark with neither text nor metronome part while hidden items
    // show.
    if (showMetro || (ShowsInvisibles() && ! showText && ! showMetro) || (m_tempo.IsSelected() && nothingShown))
    {
        SelectMusicFont();
        gArtist->DrawGlyph (x, y - o, gNoteValueGlyphs[m_tempo.GetNoteHead()]);
        x = x + m + h;
        if (m_tempo.HasFlag1 (CTempo::HAS_DOT))
        {
            gArtist->DrawGlyph (x, y, TEMPO_GLYPH_AUG_DOT);
            x += h;
        }
        m_tempo.SetFont (TempoEqualsFont (m_tempo));
        gArtist->DrawCharAt (x, y, '=');
        x += static_cast<float> (gArtist->GetCharWidth ('=')) + h;
        if (m_tempo.m_showMetroType == CTempo::SHOW_END_NOTE)
        {
            if (groove && gScoreFontLinks.raziroMusicFont != nullptr)
            {
                // Again a copy of the shared font, at the size "=" has in set 1. The step after
                // the note still uses the head width measured at the mark's own music size.
                TFontInfo music = *gScoreFontLinks.raziroMusicFont;
                music.m_size = static_cast<std::int16_t> (textFont.m_size + 1);
                m_tempo.SetFont (music);
            }
            else
                SelectMusicFont();
            gArtist->DrawGlyph (x, y - o, gNoteValueGlyphs[m_tempo.GetEndNoteHead()]);
            x = x + m + h;
            if (m_tempo.HasFlag2 (CTempo::END_HAS_DOT))
            {
                gArtist->DrawGlyph (x, y, TEMPO_GLYPH_AUG_DOT);
                x += h;
            }
        }
        else
        {
            const juce::String number = m_tempo.GetNumberText();
            gArtist->TextLeft (x, y, number);
            x += static_cast<float> (gArtist->GetStringWidth (number));
        }
        if (showSwing)
        {
            x += h;
            // The metronome note was lifted by the same amount, so the swing notes stand level
            // with it; without that part they stay on y.
            swingBaseline = y - o;
        }
    }
    // The returned end of the figure becomes x, which places the closing parenthesis behind it.
    if (showSwing)
        x = DrawSwing (x, swingBaseline, y, m, h, static_cast<float> (textFont.m_size));
    if (parens)
    {
        m_tempo.SetFont (TempoParenFont (m_tempo));
        const int p = gArtist->GetCharWidth (')');
        gArtist->DrawCharAt (x + static_cast<float> (p / 4), y - static_cast<float> (p / 4), ')');
    }

    if (altered)
    {
        // Starts from the main score's offsets alone, without the automatic displacement that the
        // anchor at the other end includes.
        int fromX = ChainSlotToX (m_tempo.m_slot);
        if (m_tempo.m_mainHOffset != 0)
            fromX += static_cast<int> (staff->Scale (static_cast<float> (m_tempo.m_mainHOffset), 0) * 0.0625f);
        const int fromY = staff->OffsetToY (m_tempo.m_mainVOffset, m_tempo.GetStaff());
        gArtist->DrawStyledLine (static_cast<float> (fromX), static_cast<float> (fromY), static_cast<float> (gTextAnchorX),
                                 static_cast<float> (gTextAnchorY), 2,
                                 static_cast<float> (static_cast<int> (staff->Scale (16.0f, 0) * 0.0625f)));
    }
    // Nothing returns between the push and this point; a new early exit would have to restore the
    // font, the graphics state and the draw colour too.
    gArtist->PopFont();
    gArtist->RestoreGraphicsState();
    m_tempo.ResetDrawColor();
}

// Two beamed eighths (drawn as quarters joined by a beam) "=" a quarter and
// an eighth under a triplet bracket with its "3".
float CTempoDrawing::DrawSwing (float x, float baseline, float y, float m, float h, float textSize)
{
    // The caller may have left a text font selected, and the stem and note widths below must come
    // from the music font.
    SelectMusicFont();
    const float lw = static_cast<float> (gArtist->GetGlyphWidth (TEMPO_GLYPH_STEM));
    const float aw = static_cast<float> (gArtist->GetGlyphWidth (TEMPO_GLYPH_QUARTER_UP));
    const float yb = baseline - 3.25f * m;
    const float beam = std::max (1.0f, h);

    const float second = static_cast<float> (static_cast<int> (x + 2.0f * m));
    gArtist->DrawGlyph (x, baseline, TEMPO_GLYPH_QUARTER_UP);
    gArtist->DrawGlyph (second, baseline, TEMPO_GLYPH_QUARTER_UP);
    // The beam runs from the first note's stem to just past the second's, which hides the cut of
    // the second note's x to a whole unit.
    const float beamLeft = x + aw - lw / 2.0f;
    const float beamRight = x + 2.0f * m + aw - lw / 8.0f + 1.0f;
    gArtist->FillRectF (beamLeft, yb + beam - lw, beamRight - beamLeft, beam);

    // The right half starts six head widths in: with a head of 8 that is x + 48.
    const float p = x + 6.0f * m;
    gArtist->DrawGlyph (p, baseline, TEMPO_GLYPH_QUARTER_UP);
    gArtist->DrawGlyph (p + aw + m, baseline, TEMPO_GLYPH_EIGHTH_UP);

    const float bracketY = yb - h / 2.0f;
    const float end = p + aw + m + aw + h;
    // The bracket is split around its middle to leave room for the digit. With a head of 8 and a
    // quarter 10 wide it spans 32, so the left piece ends at 12 and the right one starts at 20
    // plus the line width.
    const float middle = p + (end - p) / 2.0f;
    gArtist->DrawThickLine (p, bracketY, middle - h, bracketY, lw);
    gArtist->DrawThickLine (middle + h + lw, bracketY, end, bracketY, lw);
    gArtist->DrawThickLine (p, bracketY, p, bracketY + h, lw);
    gArtist->DrawThickLine (end, bracketY, end, bracketY + h, lw);

    TFontInfo digit = m_tempo.m_metroFont;
    digit.m_style = 3;
    // The fraction is cut, so a metronome font of 12 gives a digit of 6. In set 1 the linked font,
    // when there is one, replaces the style set above and only this size is kept.
    digit.m_size = static_cast<std::int16_t> (digit.m_size * 0.58);
    if (TempoInGrooveSet())
        digit = TempoGrooveText (digit, digit.m_size);
    m_tempo.SetFont (digit);
    const float digitSize = m_tempo.Scale (static_cast<float> (digit.m_size));
    gArtist->TextCentred (middle, bracketY + lw + digitSize / 3.0f, "3");

    const TFontInfo equals = TempoInGrooveSet() ? TempoGrooveText (m_tempo.m_metroFont, static_cast<int> (textSize)) : m_tempo.m_metroFont;
    m_tempo.SetFont (equals);
    // Centres "=" between the right edge of the second beamed note and the start of the right
    // half: with a head of 8 and a quarter 10 wide, between x + 26 and x + 48, so at x + 37.
    const float gapLeft = x + 2.0f * m + aw;
    gArtist->TextCentred (gapLeft + (p - gapLeft) / 2.0f, y - m / 4.0f, "=");
    return end;
}
