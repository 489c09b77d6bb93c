/*
 * Draws track names and works out the rectangle a name takes up on its system. The name string is
 * split at its first "[" into main lines and bracket lines, the score's name font is selected in
 * the shared artist, and the lines are placed from that font's size and metrics. For stacked and
 * bracketed names, drawing and measuring share the same baseline helpers, so a spacing change
 * belongs in those helpers to keep text and rectangle in step. The artist's state and font are
 * saved before the name font is selected and restored in reverse order afterwards.
 */
#include "model/score/CTrackNameLayout.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Justifications of the accidental text operation.
    constexpr int CENTRED = 1;
    constexpr int RIGHT = 2;

    // The name font of the track's score at the view size, and its metrics.
    struct TNameFont
    {
        TFontInfo font {};
        int s = 0;          // view size, also the line step
        float ascent = 0.0f;
        float descent = 0.0f;
    };

    // Selects the track-name font of the score in the artist (the caller has
    // pushed the font) and reads its metrics.
    TNameFont SelectNameFont (const CScore* score)
    {
        TNameFont name;
        // Without a score the artist keeps its present font and the size and metrics stay zero, so
        // stacked main lines would all get the same baseline.
        if (score == nullptr)
            return name;
        name.font = CTrackNameLayout::GetNameFont (*score);
        name.s = name.font.m_size;
        gArtist->SetFontInfo (name.font);
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        name.ascent = metrics.m_ascent;
        name.descent = metrics.m_descent;
        return name;
    }

    // The baselines of a bracket block of m lines centred on c, spread over
    // at least h.
    std::vector<int> BracketBaselines (const TNameFont& name, int m, int c, int h, int& height)
    {
        float g = name.descent;
        // The natural height is m line steps plus a descent between neighbours: three lines of
        // size 20 with descent 5 take 60 + 10 = 70.
        int H = static_cast<int> (g * static_cast<float> (m - 1) + static_cast<float> (m * name.s));
        if (H < h)
        {
            // The missing height is shared among the m - 1 gaps. Raising 70 to 100 adds 15 to each
            // of two gaps, so a gap of 5 becomes 20. The division drops any remainder, and the
            // test for two lines keeps it from dividing by zero.
            if (m >= 2)
                g += static_cast<float> ((h - H) / (m - 1));
            H = h;
        }
        height = H;
        std::vector<int> baselines;
        // With c = 200, H = 100 and ascent 16 the first baseline is 166; a size of 20 and a gap of
        // 20 put the next ones at 206 and 246. Truncating at every step keeps fractions from
        // adding up over the lines.
        float y = std::trunc (static_cast<float> (c - H / 2) + name.ascent);
        for (int i = 0; i < m; ++i)
        {
            baselines.push_back (static_cast<int> (y));
            y = std::trunc (y + static_cast<float> (name.s) + g);
        }
        return baselines;
    }

    // The bracket lines right-aligned at bx, centred on c, over at least h.
    void DrawBracketBlock (const TNameFont& name, const juce::StringArray& lines, int c, int bx, int h, bool lowered)
    {
        int height = 0;
        const std::vector<int> baselines = BracketBaselines (name, lines.size(), c, h, height);
        for (int i = 0; i < lines.size(); ++i)
            gArtist->DrawTextWithAccidental (static_cast<float> (bx), static_cast<float> (baselines[static_cast<std::size_t> (i)]),
                                             lines[i], name.font, RIGHT, lowered);
    }

    // The first baseline of n main lines centred on y.
    int FirstMainBaseline (int y, int n, int s)
    {
        // Each line fills s above its baseline, which is why the factor is n - 2 and not n - 1.
        // For y = 100 and s = 20, one line gets baseline 110 and covers 90 to 110; three lines
        // start at 90 and cover 70 to 130.
        return y - (n - 2) * s / 2;
    }

    // The page a system lies on.
    CPage* PageOf (CScore* score, const CLine& line)
    {
        if (score == nullptr)
            return nullptr;
        // The linear view has a single page held inside the score, so the pointer is borrowed and
        // must not be deleted. Callers check the result for null.
        return score->IsLinearView() ? &score->m_linePage : score->GetPage (line.m_pageNumber);
    }
}

// ---------------------------------------------------------------------------
// The font.

// Slot 1 of the active set at the view size.
TFontInfo CTrackNameLayout::GetNameFont (const CScore& score)
{
    TFontInfo font {};
    score.GetTrackNumFont (font);
    // On screen the percentage is the zoom plus 25: a zoom of 75 leaves size 12 at 12, and a zoom
    // of 175 gives 24. Printing ignores the zoom and takes four times the size, here 48.
    const int size = gPrinting ? font.m_size * 4
                               : static_cast<int> (static_cast<float> (score.GetZoom() + 25) * font.m_size / 100.0f);
    font.m_size = static_cast<std::int16_t> (size);
    return font;
}

// ---------------------------------------------------------------------------
// Splitting.

// The main part before the first "[", the bracket part after it.
void CTrackNameLayout::SplitName (const juce::String& text, juce::StringArray& mainLines, juce::StringArray& bracketLines)
{
    mainLines.clear();
    bracketLines.clear();
    juce::String main = text;
    const int bracket = text.indexOfChar ('[');
    if (bracket >= 0)
    {
        // Every "]" after the first "[" is dropped, wherever it stands, and text following it
        // stays in the bracket part. A backslash separates lines in both parts.
        const juce::String part = text.substring (bracket + 1).removeCharacters ("]");
        main = text.substring (0, bracket);
        bracketLines.addTokens (part, "\\", "");
        // An empty string yields no tokens, so "Horn[]" gets one blank bracket line here. Callers
        // take an empty list to mean that the name has no bracket at all.
        if (bracketLines.isEmpty())
            bracketLines.add ({});
    }
    mainLines.addTokens (main, "\\", "");
    // A name that starts with "[" still gets one blank main line, so the line count used for
    // placing is at least 1.
    if (mainLines.isEmpty())
        mainLines.add ({});
}

// ---------------------------------------------------------------------------
// Drawing.

// The chosen name drawn at the anchor.
void CTrackNameLayout::DrawName (const CTrack& track, int x, int y, int leftLimit, int kind, int minHeight)
{
    const juce::String text = kind == FULL_NAME      ? CTrackNames::GetName (track, false)
                              : kind == ABBREVIATION ? CTrackNames::GetAbbr (track, false)
                                                     : CTrackNames::GetShortName (track, true);
    // Leaving here comes before SaveState and PushFont, so nothing has to be undone.
    if (text.isEmpty())
        return;
    const CScore* score = track.m_pScore;
    gArtist->SaveState();
    gArtist->PushFont();
    const TNameFont name = SelectNameFont (score);
    juce::StringArray mainLines;
    juce::StringArray bracketLines;
    SplitName (text, mainLines, bracketLines);

    const bool abbreviation = kind == ABBREVIATION;
    // Only the abbreviation has offsets of its own; full and short names share the name offsets.
    const int hOffset = abbreviation ? track.m_abbrHOffset : track.m_nameHOffset;
    const int vOffset = abbreviation ? track.m_abbrVOffset : track.m_nameVOffset;
    const int x1 = x + (gCurPage != nullptr ? gCurPage->ScaleSixteenths (hOffset) : 0);
    const int y1 = y + (gCurPage != nullptr ? gCurPage->ScaleSixteenths (vOffset) : 0);
    const bool rightJustify = score != nullptr && score->m_settings.rightJustifyTrackNames;
    // A short name is right-aligned whatever the score setting says.
    const int justify = (rightJustify || kind == SHORT_NAME) ? RIGHT : CENTRED;
    const bool lowered = score != nullptr && score->m_settings.loweredAccidentals;

    int baseline = FirstMainBaseline (y1, mainLines.size(), name.s);
    for (const juce::String& line : mainLines)
    {
        gArtist->DrawTextWithAccidental (static_cast<float> (x1), static_cast<float> (baseline), line, name.font,
                                         justify, lowered);
        baseline += name.s;
    }
    // The bracket block follows the vertical offset through y1, but its right edge is leftLimit,
    // so the horizontal offset moves the main lines alone.
    if (! bracketLines.isEmpty())
        DrawBracketBlock (name, bracketLines, y1, leftLimit, minHeight, lowered);
    gArtist->PopFont();
    gArtist->RestoreState();
}

// A member's text right-aligned at the anchor.
void CTrackNameLayout::DrawGroupMemberName (const CTrack& track, int x, int y, const juce::String& text, int minHeight)
{
    const CScore* score = track.m_pScore;
    gArtist->SaveState();
    gArtist->PushFont();
    const TNameFont name = SelectNameFont (score);
    const int x1 = x + (gCurPage != nullptr ? gCurPage->ScaleSixteenths (track.m_nameHOffset) : 0);
    const int y1 = y + (gCurPage != nullptr ? gCurPage->ScaleSixteenths (track.m_nameVOffset) : 0);
    const bool lowered = score != nullptr && score->m_settings.loweredAccidentals;
    juce::StringArray mainLines;
    juce::StringArray bracketLines;
    SplitName (text, mainLines, bracketLines);
    // A text without a bracket is drawn whole as one line, its baseline half an ascent below the
    // anchor so that it looks centred: y1 = 100 and ascent 16 give 108. With a bracket, just the
    // bracket lines are drawn and the main part is left out.
    if (bracketLines.isEmpty())
        gArtist->DrawTextWithAccidental (static_cast<float> (x1), std::trunc (static_cast<float> (y1) + 0.5f * name.ascent),
                                         text, name.font, RIGHT, lowered);
    else
        DrawBracketBlock (name, bracketLines, y1, x1, minHeight, lowered);
    gArtist->PopFont();
    gArtist->RestoreState();
}

// ---------------------------------------------------------------------------
// The name's rectangle.

// The y a staff's name centres on.
int CTrackNameLayout::GetNameY (CLine& line, int staff)
{
    const CStaff* s = line.GetStaff (staff);
    if (s == nullptr)
        return 0;
    // These two staff types centre the name between the top line for index 0 and the bottom line
    // for index 1; other types use the staff's own scaled y below the top margin.
    if (s->m_staffType == 1 || s->m_staffType == 2)
        return (s->GetTopLineY (0) + s->GetBottomLineY (1)) / 2;
    return gChainView.topMargin + (gCurPage != nullptr ? gCurPage->ScaleSixteenths (s->m_staffY) : 0);
}

// The name area the system shows for the track.
CRect CTrackNameLayout::GetNameRect (const CTrack& track, CLine& line)
{
    CScore* score = track.m_pScore;
    const int index = track.m_number;
    int group = -1;
    int kind = FULL_NAME;
    juce::String text;
    // A group name wins over the system's position and ignores the show flags. Otherwise the first
    // system takes the full name and later ones the abbreviation, each only if its flag is set.
    if (line.FindGroupName (index, group))
    {
        kind = SHORT_NAME;
        text = CTrackNames::GetShortName (track, true);
    }
    else if (line.m_number == 0)
    {
        if ((track.m_flags & CTrack::SHOW_NAME) != 0)
            text = CTrackNames::GetName (track, false);
    }
    else
    {
        kind = ABBREVIATION;
        if ((track.m_flags & CTrack::SHOW_ABBR) != 0)
            text = CTrackNames::GetAbbr (track, false);
    }
    if (text.isEmpty() || score == nullptr)
        return {};

    line.LinkChain();
    gArtist->SaveState();
    gArtist->PushFont();
    const TNameFont name = SelectNameFont (score);
    juce::StringArray mainLines;
    juce::StringArray bracketLines;
    SplitName (text, mainLines, bracketLines);
    const int n = mainLines.size();
    const int s = name.s;
    const int lift = -((n - 1) * s / 2);
    const int H = n * s;

    int w1 = 0;
    bool accidental = false;
    for (const juce::String& l : mainLines)
    {
        w1 = std::max (w1, gArtist->GetStringWidth (l));
        accidental = accidental || HasNoteNameWithAccidental (l);
    }
    // Half an "n" is taken off once for the whole block, however many lines hold an accidental.
    if (accidental)
        w1 -= gArtist->GetCharWidth ('n') / 2;
    int w2 = 0;
    for (const juce::String& l : bracketLines)
        w2 = std::max (w2, gArtist->GetStringWidth (l + " "));
    const int W = w1 + w2;

    const CPage* page = PageOf (score, line);
    const bool abbreviation = kind == ABBREVIATION;
    const int hOff = page != nullptr ? page->ScaleSixteenths (abbreviation ? track.m_abbrHOffset : track.m_nameHOffset) : 0;
    const int vOff = page != nullptr ? page->ScaleSixteenths (abbreviation ? track.m_abbrVOffset : track.m_nameVOffset) : 0;
    const bool rightJustify = score->m_settings.rightJustifyTrackNames;
    const int T = score->GetTopMargin();
    CRect rect;
    // A part name stands at the page margins, independent of the staff and of the name anchor.
    if ((track.m_viewFlags & CTrack::SHOW_PART_NAME) != 0)
        rect = { score->GetPageLeftMargin (page != nullptr ? page->m_number : 0) + hOff, s + T + vOff, W, H };
    else
    {
        const int anchor = line.GetNameX (kind) + hOff;
        const CStaff* staff = line.GetStaff (index);
        const bool multiStaff = staff != nullptr && (staff->m_staffType == 1 || staff->m_staffType == 2);
        if (n == 1 && bracketLines.isEmpty() && ! multiStaff)
        {
            const int Y = page != nullptr && staff != nullptr ? page->ScaleSixteenths (staff->m_staffY) : 0;
            // There is one line and no bracket here, so W equals w1 and lift is 0. With T = 50, Y
            // = 100, s = 20 and no offset, the top is 140 and the rectangle centres on 150.
            rect = { anchor - ((kind == SHORT_NAME || rightJustify) ? W : W / 2), T + Y + (vOff - H / 2) + lift, W, H };
        }
        else
        {
            // The lines as DrawName places them: the main lines step s from
            // their first baseline, each taking the line above its baseline;
            // the bracket block stands right-aligned at the left limit.
            const int y = GetNameY (line, index) + vOff;
            // Stepping up by s turns the first baseline into the top edge: three lines of size 20
            // around y = 100 start at baseline 90, so the top is 70 and H = 60 reaches 130.
            const int top = FirstMainBaseline (y, n, s) - s;
            rect = { anchor - ((kind == SHORT_NAME || rightJustify) ? w1 : w1 / 2), top, w1, H };
            if (! bracketLines.isEmpty())
            {
                const int leftLimit = line.GetLeft() - (page != nullptr && staff != nullptr ? page->ScaleSixteenths (staff->m_bracketReach) : 0);
                int height = 0;
                const int minHeight = staff != nullptr ? staff->GetHeight (-1) : 0;
                const std::vector<int> baselines = BracketBaselines (name, bracketLines.size(), y, minHeight, height);
                // SplitName never leaves a bracketed name without a line, so front and back are
                // valid. Baselines 166 to 246 with ascent 16 and descent 5 give top 150 and height
                // 101.
                const CRect block { leftLimit - w2, baselines.front() - static_cast<int> (name.ascent), w2,
                                    baselines.back() + static_cast<int> (name.descent) - baselines.front() + static_cast<int> (name.ascent) };
                const int left = std::min (rect.m_x, block.m_x);
                const int right = std::max (rect.m_x + rect.m_width, block.m_x + block.m_width);
                const int top2 = std::min (rect.m_y, block.m_y);
                const int bottom = std::max (rect.m_y + rect.m_height, block.m_y + block.m_height);
                // The result encloses both the main lines and the bracket block, including any
                // space between them.
                rect = { left, top2, right - left, bottom - top2 };
            }
        }
    }
    gArtist->PopFont();
    gArtist->RestoreState();
    return rect;
}
