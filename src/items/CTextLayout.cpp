#include "items/CTextLayout.h"

#include "items/CText.h"
#include "items/CTieType.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/SaturatedShort.h"

#include <algorithm>
#include <cmath>

int gLineWidths[MAX_TEXT_LINES] = {};

// See the header.
void ResetTextLayoutGlobals()
{
    std::fill (std::begin (gLineWidths), std::end (gLineWidths), 0);
}

namespace
{
    // How far a corner handle reaches from its corner, either way.
    constexpr int TEXT_CORNER_REACH = 4;
    // A run position past every break and style.
    constexpr int TEXT_NO_MORE_ENTRIES = 32767;

    // The score the text is drawn in.
    CScore* TextLayoutScore()
    {
        return gChainScore != nullptr ? gChainScore : gScore;
    }

    // The id of the Raziro text font while the score draws with music-font
    // set 1, else -1. Where the Raziro face is not installed its record
    // holds another text font's id, which must not give every text in that
    // font the Raziro look in the other sets.
    int TextGrooveFontId()
    {
        const CScore* score = gChainScore != nullptr ? gChainScore : gScore;
        if (score == nullptr || score->m_fontType != 1 || gScoreFontLinks.raziroTextFont == nullptr)
            return -1;
        return gScoreFontLinks.raziroTextFont->m_id;
    }

    // Whether the score draws with the Raziro music-font set.
    bool TextInGrooveSet()
    {
        const CScore* score = TextLayoutScore();
        return score != nullptr && score->m_fontType == 1;
    }

    // A rectangle grown on every side, its size never below 0.
    CRect TextRectGrown (const juce::Rectangle<int>& r, int dx, int dy)
    {
        return CRect { r.getX() - dx, r.getY() - dy, std::max (0, r.getWidth() + 2 * dx), std::max (0, r.getHeight() + 2 * dy) };
    }
}

// Staff texts from their slot and the staff; page texts from the margins of
// the page they belong to.
juce::Point<int> CTextLayout::GetTextOrigin() const
{
    int h = m_text.m_hOffset + m_text.m_repelHOffset;
    if (gDragText == &m_text)
        h += gDragTextDX;
    const int v = m_text.m_vOffset + m_text.m_repelVOffset;
    if (! m_text.IsPageText())
    {
        const CStaff* staff = gCurStaff;
        int x = ChainSlotToX (m_text.m_slot);
        if (staff == nullptr)
            return { x, 0 };
        if (h != 0)
            x += static_cast<int> (staff->Scale (static_cast<float> (h), 0) * 0.0625f);
        return { x, staff->OffsetToY (v, m_text.GetStaff()) };
    }

    const CScore* score = TextLayoutScore();
    if (score == nullptr)
        return {};
    int pageIndex = 0;
    if (m_text.m_pageNumber >= 0 && gCurPage != nullptr)
        pageIndex = gCurPage->m_number;
    const int left = score->GetPageLeftMargin (pageIndex);
    const int boxWidth = m_text.ScaleSixteenths (m_text.m_boxWidth);
    int x = left;
    if (m_text.m_pageAlign == 2)
        x = score->GetPageRightEdge (pageIndex) - boxWidth;
    else if (m_text.m_pageAlign == 1)
        x = left + (score->GetPageWidth() - score->GetLeftMargin() - score->GetRightMargin()) / 2 - boxWidth / 2;
    x += static_cast<int> (m_text.Scale (static_cast<float> (h)));
    return { x, score->GetTopMargin() + static_cast<int> (m_text.Scale (static_cast<float> (v))) };
}

// One font or the style block.
juce::Rectangle<int> CTextLayout::LayoutTextRuns (std::vector<TTextRun>& runs, int& width, int& height)
{
    runs.clear();
    width = 0;
    height = 0;
    if (gArtist == nullptr)
        return {};
    if (m_text.m_noStyles != 0)
        return LayoutSingleFont (runs, width, height);
    return LayoutStyled (runs, width, height);
}

// The shown text in one run; the cached size is left alone.
juce::Rectangle<int> CTextLayout::LayoutSingleFont (std::vector<TTextRun>& runs, int& width, int& height)
{
    const TFontInfo* font = m_text.GetSingleFont();
    if (font == nullptr)
        return {};
    const juce::Point<int> origin = GetTextOrigin();
    m_text.SetFont (*font);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const int ascent = static_cast<int> (metrics.m_ascent);
    const int descent = static_cast<int> (metrics.m_descent);
    TTextRun run;
    run.top = origin.y;
    run.x = origin.x;
    run.baseline = origin.y + ascent;
    run.text = m_text.GetDisplayText (-1);
    run.width = gArtist->GetStringWidth (run.text);
    run.lineHeight = ascent + descent;
    run.fontId = font->m_id;
    run.size = font->m_size;
    run.style = font->m_style;
    run.descent = descent;
    run.line = 0;
    runs.push_back (run);
    gLineWidths[0] = run.width;
    width = run.width;
    height = ascent + descent;
    return { origin.x, origin.y, width, height };
}

// Walks the stored text by characters: a break begins a line with the
// break's metrics, a style start ends the pending run and changes the font,
// carriage returns and line feeds never enter a run.
juce::Rectangle<int> CTextLayout::LayoutStyled (std::vector<TTextRun>& runs, int& width, int& height)
{
    const int numStyles = m_text.GetNumStyles();
    const int numBreaks = m_text.GetNumBreaks();
    const juce::Point<int> origin = GetTextOrigin();
    const juce::String stored = m_text.GetText();
    const int length = stored.length();

    int styleIndex = 0;
    int breakIndex = 0;
    int nextStyle = numStyles > 0 ? m_text.GetStyle (0)->startPosition : TEXT_NO_MORE_ENTRIES;
    int nextBreak = numBreaks > 0 ? m_text.GetBreak (0)->position : TEXT_NO_MORE_ENTRIES;
    TFontInfo font = numStyles > 0 ? m_text.GetStyle (0)->font : TFontInfo {};
    int fontId = font.m_id;
    SelectStyleFont (font, fontId);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);

    const int x0 = origin.x;
    int x = x0;
    int y = origin.y;
    int lineTop = y;
    int lineAscent = 0;
    int lineHeight = 0;
    int line = 0;
    int linesPassed = 0;
    juce::String pending;

    const auto emit = [&] {
        if (pending.isEmpty())
            return;
        TTextRun run;
        run.top = lineTop;
        run.x = x;
        run.baseline = lineTop + lineAscent;
        run.width = gArtist->GetStringWidth (pending);
        run.lineHeight = lineHeight;
        run.fontId = fontId;
        run.size = font.m_size;
        run.style = font.m_style;
        run.descent = static_cast<int> (metrics.m_descent);
        run.line = line;
        run.text = pending;
        runs.push_back (run);
        x += run.width;
        pending.clear();
    };

    auto chars = stored.getCharPointer();
    for (int k = 0; k < length; ++k)
    {
        const juce::juce_wchar c = chars.getAndAdvance();
        if (k == nextBreak)
        {
            const TTextBreak* entry = m_text.GetBreak (breakIndex);
            lineAscent = ScaleLineValue (entry->ascent);
            lineHeight = ScaleLineValue (entry->height);
            lineTop = y;
            line = std::min (breakIndex, MAX_TEXT_LINES - 1);
            linesPassed = std::max (linesPassed, line + 1);
            y += lineHeight;
            x = x0;
            ++breakIndex;
            nextBreak = breakIndex < numBreaks ? m_text.GetBreak (breakIndex)->position : TEXT_NO_MORE_ENTRIES;
        }
        if (k == nextStyle)
        {
            emit();
            font = m_text.GetStyle (styleIndex)->font;
            SelectStyleFont (font, fontId);
            gArtist->GetFontMetrics (metrics);
            ++styleIndex;
            nextStyle = styleIndex < numStyles ? m_text.GetStyle (styleIndex)->startPosition : TEXT_NO_MORE_ENTRIES;
        }
        if (c != '\r' && c != '\n')
            pending << juce::String::charToString (c);
        if (k + 1 == nextBreak || k + 1 == length)
            emit();
        gLineWidths[line] = x - x0;
    }

    if (runs.empty())
    {
        m_text.MarkDeleted();
        return {};
    }
    for (int l = 0; l < std::max (1, linesPassed); ++l)
        width = std::max (width, gLineWidths[l]);
    height = runs.back().baseline + runs.back().descent - runs.front().top;
    m_text.m_boxWidth = static_cast<std::int16_t> (m_text.UnscaleSixteenths (width));
    m_text.m_boxHeight = static_cast<std::int16_t> (m_text.UnscaleSixteenths (height));
    return { origin.x, origin.y, width, height };
}

// Music-font set 1 draws styled texts in its own text font, at the style's
// size and style.
void CTextLayout::SelectStyleFont (const TFontInfo& font, int& fontId) const
{
    TFontInfo chosen = font;
    if (TextInGrooveSet() && TextGrooveFontId() >= 0)
        chosen.m_id = static_cast<std::int16_t> (TextGrooveFontId());
    fontId = chosen.m_id;
    m_text.SetFont (chosen);
}

// Page texts scale as their page; staff texts as sixteenths of the staff,
// three quarters again on the small rows.
int CTextLayout::ScaleLineValue (int value) const
{
    if (m_text.IsPageText())
        return static_cast<int> (m_text.Scale (static_cast<float> (value)));
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return static_cast<int> (m_text.Scale (static_cast<float> (value)) * 0.0625f);
    const int row = m_text.GetStaff();
    float scaled = staff->Scale (static_cast<float> (value), row) * 0.0625f;
    if (row > 2)
        scaled *= 0.75f;
    return static_cast<int> (scaled);
}

// Laid out again while no size is cached.
juce::Rectangle<int> CTextLayout::GetBounds()
{
    if (m_text.m_boxHeight == 0)
    {
        std::vector<TTextRun> runs;
        int width = 0;
        int height = 0;
        return LayoutTextRuns (runs, width, height);
    }
    const juce::Point<int> origin = GetTextOrigin();
    return { origin.x, origin.y, m_text.ScaleSixteenths (m_text.m_boxWidth), m_text.ScaleSixteenths (m_text.m_boxHeight) };
}

// The inside moves the text; the corners are tested in the order top-left,
// bottom-right, bottom-left, top-right.
bool CTextLayout::HitHandle (juce::Point<int> point)
{
    if (! m_text.IsVisible() && ! m_text.IsSelected())
        return false;
    const juce::Rectangle<int> r = GetBounds();
    if (r.contains (point))
    {
        gHitPart = WHOLE_ITEM_PART;
        return true;
    }
    const struct { juce::Point<int> corner; int handle; } corners[] = {
        { r.getTopLeft(), 1 }, { r.getBottomRight(), 3 }, { r.getBottomLeft(), 0 }, { r.getTopRight(), 2 },
    };
    for (const auto& c : corners)
        if (std::abs (point.x - c.corner.x) <= TEXT_CORNER_REACH && std::abs (point.y - c.corner.y) <= TEXT_CORNER_REACH)
        {
            gHitPart = c.handle;
            return true;
        }
    return false;
}

// Rehearsal marks lose their box while "NoRehearsalBox" is on.
bool CTextLayout::DrawsEnclosure() const
{
    return m_text.m_showEnclosure != 0 && ! (m_text.m_textKind == CText::REHEARSAL_TEXT && gPrefs.m_noRehearsalBox);
}

// A linked copy in a part score whose offsets left the main score's.
bool CTextLayout::IsAlteredCopy() const
{
    if (! CTieType::InPartScore() || gPrinting || m_text.GetAlterId() == 0)
        return false;
    return (m_text.m_mainHOffset != 0 && m_text.m_hOffset != m_text.m_mainHOffset)
           || (m_text.m_mainVOffset != 0 && m_text.m_vOffset != m_text.m_mainVOffset);
}

// Background, runs (justified by align within the widest line), enclosure
// and connector; an empty layout draws nothing and leaves the font and the
// colour as they were.
void CTextLayout::Draw()
{
    if (gArtist == nullptr)
        return;
    gArtist->PushFont();
    const bool selected = m_text.IsSelected() && ! gPrinting;
    const bool enclosed = DrawsEnclosure();
    m_text.SetDrawColor (selected, -1);
    const bool altered = IsAlteredCopy();
    if (altered)
        gArtist->SetColour (juce::Colour (ALTERED_TEXT_COLOUR));

    std::vector<TTextRun> runs;
    int width = 0;
    int height = 0;
    const juce::Rectangle<int> rect = LayoutTextRuns (runs, width, height);
    if (rect.getWidth() < 1 || rect.getHeight() < 1 || runs.empty())
    {
        gArtist->PopFont();
        m_text.ResetDrawColor();
        return;
    }
    const int pad = m_text.ScaleSixteenths (32);
    if (m_text.m_opaque != 0)
        EraseBackground (rect, runs, enclosed, pad);

    for (const TTextRun& run : runs)
    {
        const int lineWidth = gLineWidths[std::clamp (run.line, 0, MAX_TEXT_LINES - 1)];
        int x = run.x;
        if (m_text.m_align == 1)
            x += (width - lineWidth) / 2;
        else if (m_text.m_align == 2)
            x += width - lineWidth;
        const TFontInfo font { static_cast<std::int16_t> (run.fontId), static_cast<std::int16_t> (run.size),
                               static_cast<std::uint8_t> (run.style), 0 };
        m_text.SetFont (font);
        if (m_text.m_accidentalText != 0)
        {
            TFontInfo scaled = font;
            scaled.m_size = SaturatedShort (m_text.Scale (static_cast<float> (font.m_size)));
            if (TextInGrooveSet() && TextGrooveFontId() >= 0)
                scaled.m_id = static_cast<std::int16_t> (TextGrooveFontId());
            gArtist->DrawTextWithAccidental (static_cast<float> (x), static_cast<float> (run.baseline), run.text, scaled,
                                             m_text.m_align, false);
        }
        else
            gArtist->TextLeft (static_cast<float> (x), static_cast<float> (run.baseline), run.text);
    }
    gTextAnchorX = runs.front().x;
    gTextAnchorY = runs.back().baseline + runs.back().descent;

    if (enclosed)
        DrawTextEnclosure (rect, runs, pad);
    if (altered)
        DrawConnector();
    gArtist->PopFont();
    m_text.ResetDrawColor();
}

// Padded when enclosed; an oval is filled as an oval grown by its margins;
// a single-font text boxed in the Raziro text font erases two rectangles
// that follow the font's low baseline.
void CTextLayout::EraseBackground (const juce::Rectangle<int>& rect, const std::vector<TTextRun>& runs, bool enclosed, int pad)
{
    CRect r = enclosed ? TextRectGrown (rect, pad, pad) : TextRectGrown (rect, 0, 0);
    const TEnclosure& enclosure = m_text.m_enclosure;
    if (enclosure.enclType == 2)
    {
        if (enclosed)
        {
            const int dx = 2 * pad + m_text.ScaleSixteenths (enclosure.hMargin);
            const int dy = 2 * pad + m_text.ScaleSixteenths (enclosure.vMargin);
            r = TextRectGrown ({ r.m_x, r.m_y, r.m_width, r.m_height }, dx, dy);
        }
        gArtist->FillPatternEllipse (r);
        return;
    }
    const bool grooveBox = runs.front().fontId == TextGrooveFontId() && TextGrooveFontId() >= 0 && enclosed
                           && m_text.m_noStyles != 0;
    if (! grooveBox)
    {
        gArtist->FillPatternRect (r);
        return;
    }
    const int d = runs.back().descent;
    const int t = m_text.ScaleSixteenths (16) / 3;
    const int bottom = r.m_y + r.m_height + t - d;
    const int top = std::min (r.m_y, bottom);
    CRect first { r.m_x, top + pad / 2, r.m_width, std::max (0, bottom - top - pad / 2) };
    gArtist->FillPatternRect (first);
    CRect second { r.m_x - d / 2, top + t + pad, std::max (0, r.m_width + d / 2 + d / 4), std::max (0, bottom - top - t - pad) };
    gArtist->FillPatternRect (second);
}

// The rectangle padded on every side; in the Raziro text font a plain box
// becomes its glyph frame, and a styled text's box ends at the baseline.
void CTextLayout::DrawTextEnclosure (const juce::Rectangle<int>& rect, const std::vector<TTextRun>& runs, int pad)
{
    const TFontInfo current = gArtist->GetFontInfo();
    CRect r = TextRectGrown (rect, pad, pad);
    TEnclosure enclosure = m_text.m_enclosure;
    const bool groove = current.m_id == TextGrooveFontId() && TextGrooveFontId() >= 0;
    if (groove)
    {
        if (enclosure.enclType == 0)
            enclosure.enclType = 4;
        if (m_text.m_noStyles == 0)
            r.m_height = std::max (0, r.m_height - runs.back().descent);
    }
    m_text.DrawEnclosure ({ r.m_x, r.m_y }, { r.m_x + r.m_width, r.m_y + r.m_height }, runs.back().baseline,
                          groove && m_text.m_noStyles != 0, enclosure);
}

// From where the main score's offsets put the text to the text's anchor.
void CTextLayout::DrawConnector()
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || m_text.IsPageText())
        return;
    int x = ChainSlotToX (m_text.m_slot);
    if (m_text.m_mainHOffset != 0)
        x += static_cast<int> (staff->Scale (static_cast<float> (m_text.m_mainHOffset), 0) * 0.0625f);
    const int y = staff->OffsetToY (m_text.m_mainVOffset, m_text.GetStaff());
    gArtist->SaveGraphicsState();
    gArtist->SetColour (juce::Colour (ALTERED_TEXT_COLOUR));
    gArtist->DrawStyledLine (static_cast<float> (x), static_cast<float> (y), static_cast<float> (gTextAnchorX),
                             static_cast<float> (gTextAnchorY), 2,
                             static_cast<float> (static_cast<int> (staff->Scale (16.0f, 0) * 0.0625f)));
    gArtist->RestoreGraphicsState();
}
