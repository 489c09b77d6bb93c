#include "model/score/CPageDrawing.h"

#include "model/score/BarEditLinks.h"

#include "model/score/CPage.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/score/CVersePlacement.h"
#include "model/items/CPageItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/TTitleText.h"
#include "prefs/TEngraverSettings.h"
#include "render/CMeasureGraphics.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "prefs/PreferencesStore.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/SaturatedShort.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The local time of day.
    juce::Time LocalClock() { return juce::Time::getCurrentTime(); }

    // "12 Dec 2026": the day without a leading zero, the English month and the year.
    juce::String FormatPageDate (const juce::Time& t)
    {
        static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        // getMonth counts from 0, so it indexes the table directly; the clamp keeps the index
        // within the twelve names.
        return juce::String (t.getDayOfMonth()) + " " + months[std::clamp (t.getMonth(), 0, 11)] + " "
               + juce::String (t.getYear());
    }

    // "12:30am": the hour on the 12-hour clock, two-digit minutes, am or pm.
    juce::String FormatPageTime (const juce::Time& t)
    {
        const int hours = t.getHours();
        // Hours 0 and 12 both show as 12: 0:05 becomes "12:05am", 12:05 becomes "12:05pm" and
        // 13:05 becomes "1:05pm".
        const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
        return juce::String (hour12) + ":" + juce::String (t.getMinutes()).paddedLeft ('0', 2)
               + (hours < 12 ? "am" : "pm");
    }
}

// Called whenever a non-empty header or footer is drawn, even when its text has no date or time
// field, so it must point to a function.
juce::Time (*gPageClock)() = LocalClock;
// With this on, an empty title block is laid out even while its placeholder may not be painted;
// PlaceholdersDrawn decides about the painting.
bool gShowTitlePlaceholders = false;
// Keeps placeholders off the page; the margin frame does not look at it but at gExportingImage.
bool gExporting = false;

// The date and time fields read the local time again; no placeholders, no export.
void ResetPageDrawingGlobals()
{
    gPageClock = LocalClock;
    gShowTitlePlaceholders = false;
    gExporting = false;
}

namespace
{
    // Placeholders are laid out and drawn only on screen, outside playback
    // and audio export, with the view option on.
    bool PlaceholdersDrawn() { return gShowTitlePlaceholders && ! gPrinting && ! gExporting && ! gPlaying; }

    // The interface language that draws empty texts in the interface font.
    constexpr int kChineseSimplifiedLanguage = 5;
}

// Replaces the fields pass by pass, in the order page, date, time, count,
// until a pass finds none of them.
juce::String CPageDrawing::ReplaceFields (const juce::String& text, int pageNumber, int numPages, const juce::Time& now)
{
    // The page number arrives ready for print, counted from 1 with the record's offset added. "#P
    // of #L" with pageNumber 3 and numPages 8 becomes "3 of 8". All four values are built before
    // the text is searched, and tokens match in upper case only.
    const std::pair<const char*, juce::String> fields[] = {
        { "#P", juce::String (pageNumber) },
        { "#D", FormatPageDate (now) },
        { "#T", FormatPageTime (now) },
        { "#L", juce::String (numPages) },
    };
    juce::String result = text;
    // A replacement never brings a token back (digits, names, "am"/"pm"),
    // so one pass per field is enough; the loop only guards that promise.
    for (int pass = 0; pass < 4; ++pass)
    {
        bool found = false;
        for (const auto& [token, value] : fields)
            if (result.contains (token))
            {
                result = result.replace (token, value);
                found = true;
            }
        // A text without fields leaves after the first pass; one with fields usually leaves after
        // the second, which finds nothing more.
        if (! found)
            break;
    }
    return result;
}

// Draws a header or footer and records its rectangle (see the header).
void CPageDrawing::DrawHeaderFooter (const THeaderFooter& record, int index)
{
    CScore* score = m_page.GetScore();
    if (score == nullptr || index < 0 || index >= CPage::NUM_HEADER_FOOTER_RECTS)
        return;
    const juce::String raw = record.GetText();
    // Cleared ahead of the returns below, so that a text which is not drawn this time cannot be
    // hit: a rectangle of width 0 holds no point.
    m_page.m_headerFooterRects[index] = CRect {};
    if (raw.isEmpty())
    {
        DrawHeaderFooterPlaceholder (record, index);
        return;
    }
    // Both numbers count from 0 here: a starting page of 2 leaves pages 0 and 1 without the text.
    if (m_page.m_number < record.m_startingPage)
        return;
    const CRect rect = m_page.GetMarginRect();
    const bool header = index < 2;
    // The 1 turns the page index into a printed number: page 4 with an offset of 10 prints #P as
    // 15. The page count for #L takes no offset.
    const juce::String text = ReplaceFields (raw, m_page.m_number + record.m_pageOffset + 1, score->GetNumPages(), gPageClock());

    gArtist->SaveGraphicsState();
    const TFontState saved = gArtist->GetFontState();
    m_page.SetFont (record.m_font);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    // Two scaled units are taken off the ascent, which lifts a header by that much; the same
    // reduced value gives the top of the hit rectangle below, so the two stay in step.
    const float ascent = metrics.m_ascent - m_page.Scale (2.0f);
    const float descent = metrics.m_descent;
    const int width = gArtist->GetStringWidth (text);

    // A header hangs from the top margin by its ascent, a footer stands on the bottom margin by
    // its descent. With a top of 100 and an ascent of 12 the baseline is 112; with a bottom of
    // 1000 and a descent of 3 it is 997.
    int baseline = header ? static_cast<int> (static_cast<float> (rect.m_y) + ascent)
                          : static_cast<int> (static_cast<float> (rect.m_y + rect.m_height) - descent);
    baseline += m_page.ScaleSixteenths (record.m_yOffset);
    const int bottom = static_cast<int> (static_cast<float> (baseline) + descent);
    // For a very small font the reduced ascent can be negative and put the top below the bottom;
    // the minimum then makes the height 0 instead of negative.
    const int top = std::min (bottom, static_cast<int> (static_cast<float> (baseline) - ascent));
    const int xo = m_page.ScaleSixteenths (record.m_xOffset);
    int left = 0;
    // Justification 1 is centred, 0 is left and other values are right.
    if (record.m_justification == 1)
    {
        if (! header)
            m_page.m_footerTextSize = SaturatedShort (m_page.Scale (static_cast<float> (record.m_font.m_size)));
        const int cx = rect.m_width / 2 + rect.m_x + xo;
        gArtist->TextCentred (static_cast<float> (cx), static_cast<float> (baseline), text);
        left = cx - (width + 1) / 2;
    }
    else
    {
        // With allPages set, pages at an odd distance from the starting page swap sides: starting
        // at page 1, a left-justified text stands on the right of page 2. This goes by the record
        // alone and is separate from the page's own margin swap, which the margin rectangle
        // already contains.
        const bool mirrored = record.m_allPages != 0 && (m_page.m_number - record.m_startingPage) % 2 != 0;
        const bool leftJustified = mirrored ? record.m_justification != 0 : record.m_justification == 0;
        if (leftJustified)
        {
            // On a swapped page the horizontal offset changes its sign too, so an offset that
            // moved the text inwards from one margin still moves it inwards from the other.
            const int x = rect.m_x + 1 + (mirrored ? -xo : xo);
            gArtist->TextLeft (static_cast<float> (x), static_cast<float> (baseline), text);
            left = x;
        }
        else
        {
            const int x = rect.m_x + rect.m_width - 1 + (mirrored ? -xo : xo);
            gArtist->TextRight (static_cast<float> (x), static_cast<float> (baseline), text);
            left = x - width;
        }
    }
    m_page.m_headerFooterRects[index] = CRect { left, top, width, bottom - top };
    gArtist->SetFontState (saved);
    gArtist->RestoreGraphicsState();
}

// Draws "[Header]" or "[Footer]" in grey where an empty record would stand.
void CPageDrawing::DrawHeaderFooterPlaceholder (THeaderFooter record, int index)
{
    // The caller has already checked the score and the index and cleared the rectangle, so
    // returning here leaves nothing to hit. The record is a copy, and the font change below does
    // not reach the caller's.
    CScore* score = m_page.GetScore();
    if (! PlaceholdersDrawn() || m_page.m_number != 0 || score->m_pParent != nullptr)
        return;
    const juce::String text = index < 2 ? "[Header]" : "[Footer]";
    if (gLanguageIndex == kChineseSimplifiedLanguage)
        record.m_font.m_id = GetFontId (gInterfaceFontName, true);
    const CRect rect = m_page.GetMarginRect();

    gArtist->SaveGraphicsState();
    const TFontState saved = gArtist->GetFontState();
    m_page.SetFont (record.m_font);
    gArtist->SetPaletteColour (12);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const int width = gArtist->GetStringWidth (text);
    // This takes the full ascent, without the reduction made for real texts, so "[Header]" stands
    // slightly lower than a header in the same font.
    int baseline = index < 2 ? static_cast<int> (static_cast<float> (rect.m_y) + metrics.m_ascent)
                             : static_cast<int> (static_cast<float> (rect.m_y + rect.m_height) - metrics.m_descent);
    baseline += m_page.ScaleSixteenths (record.m_yOffset);
    int x = rect.m_x;
    // The text is always drawn from its left edge, so centring and right justification are worked
    // out here: a width of 600 and a text of 80 give a centred start 260 from the margin.
    if (record.m_justification == 1)
        x += rect.m_width / 2 - width / 2;
    else if (record.m_justification != 0)
        x += rect.m_width - width;
    x += m_page.ScaleSixteenths (record.m_xOffset);
    gArtist->TextLeft (static_cast<float> (x), static_cast<float> (baseline), text);
    m_page.m_headerFooterRects[index] = CRect { x, static_cast<int> (static_cast<float> (baseline) - metrics.m_ascent), width,
                                                static_cast<int> (metrics.m_descent + metrics.m_ascent) };
    gArtist->SetPaletteColour (0);
    gArtist->SetFontState (saved);
    gArtist->RestoreGraphicsState();
}

// Lays out and draws a title block (see the header).
void CPageDrawing::DrawTitleBlock (TTextBlock& block, int index)
{
    // The order is shared by the placeholders, the page's title rectangles and the index that
    // DrawTitles passes.
    enum { TITLE, INSTRUCTIONS, COMPOSER, COPYRIGHT };
    static const char* const placeholders[] = { "[Title]", "[Instructions]", "[Composer]", "[Copyright]" };
    CScore* score = m_page.GetScore();
    if (score == nullptr || index < 0 || index >= CPage::NUM_TITLE_RECTS)
        return;
    const CRect rect = m_page.GetMarginRect();
    m_page.m_titleRects[index] = CRect {};
    // The first system decides, not the page number: a page that does not start with system 0
    // shows only blocks set for all pages. A top line of -1 counts as such a page.
    if (m_page.m_isBlank != 0 || (m_page.m_topLine != 0 && block.m_allPages == 0))
        return;

    juce::String lines[TTextBlock::NUM_LINES];
    bool empty = true;
    for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
    {
        // One filled line is enough to keep the placeholder away.
        lines[i] = GetScoreInfoText (block, i);
        empty = empty && lines[i].isEmpty();
    }
    bool draw = true;
    if (empty)
    {
        // With the option on but painting ruled out, by printing for example, the layout still
        // runs with draw false: the rectangles are recorded and nothing is painted.
        if (! gShowTitlePlaceholders)
            return;
        draw = PlaceholdersDrawn();
        lines[0] = placeholders[index];
    }

    gArtist->SaveGraphicsState();
    const TFontState saved = gArtist->GetFontState();
    if (empty && draw)
        gArtist->SetPaletteColour (12);

    int top = 0;
    int spacing = 0;
    // The first system's top bounds the room below the title, and its spacing is the gap kept
    // above a centred footer. Without a system both are made up from the zoom: 100 gives 125 ×
    // 2400 / 1600 = 187 for the top and 125 × 100 / 1600 = 7 for the spacing, both cut to whole
    // units.
    if (CLine* line = m_page.GetFirstLine())
    {
        top = line->GetTop();
        spacing = line->GetSpacingView();
    }
    else
    {
        const double zoom = score->GetZoom();
        top = gPrinting ? 600 : static_cast<int> ((zoom + 25.0) * 2400.0 / 1600.0);
        spacing = gPrinting ? 25 : static_cast<int> ((zoom + 25.0) * 100.0 / 1600.0);
    }

    float y = 0.0f;
    if (index == TITLE || ((index == INSTRUCTIONS || index == COMPOSER) && block.m_fromTop != 0))
        y = static_cast<float> (rect.m_y);
    else if (index == COPYRIGHT)
        y = static_cast<float> (rect.m_y + rect.m_height - (m_page.m_footerTextSize != 0 ? m_page.m_footerTextSize + spacing : 0));
    else
    {
        // Halfway between the title's lower edge and the first system: 180 and 300 give 240. It
        // reads the Title's rectangle, so the Title must be laid out before Instructions and
        // Composer; if the Title was left out, its lower edge counts as 0.
        const int titleBottom = m_page.m_titleRects[TITLE].m_y + m_page.m_titleRects[TITLE].m_height;
        y = static_cast<float> (titleBottom + (top - titleBottom) / 2);
    }
    y += static_cast<float> (m_page.ScaleSixteenths (block.m_fromTop != 0 ? block.m_topYOffset : block.m_yOffset));

    if (gLanguageIndex == kChineseSimplifiedLanguage)
        for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
            if (GetScoreInfoText (block, i).isEmpty())
                block.m_fonts[i].m_id = GetFontId (gInterfaceFontName, true);

    const int numLines = empty ? 1 : TTextBlock::NUM_LINES;
    TFontMetrics metrics;
    int maxWidth = 0;
    float total = 0.0f;
    // A first pass that only measures. The widest line sets the common column and the total height
    // sets the start, so both must be known before a line is drawn. Line offsets are not part of
    // the total.
    for (int i = 0; i < numLines; ++i)
        if (lines[i].isNotEmpty())
        {
            m_page.SetFont (block.m_fonts[i]);
            gArtist->GetFontMetrics (metrics);
            maxWidth = std::max (maxWidth, gArtist->GetStringWidth (lines[i]) + 1);
            total += metrics.m_ascent + metrics.m_descent + metrics.m_leading;
        }
    if (index == COPYRIGHT)
        y -= total;
    else if (index != TITLE)
        y -= total / 2.0f;

    // Lines that are skipped below keep an empty rectangle instead of the one from an earlier
    // drawing.
    for (auto& lineRect : block.m_lineRects)
        lineRect = CRect {};
    // The extremes start inside out so that the first line replaces them. At least one line has
    // text at this point, either its own or the placeholder.
    int minX = 32767, minY = 32767, maxX = -32767, maxY = -32767;
    const int xo = m_page.ScaleSixteenths (block.m_xOffset);
    for (int i = 0; i < numLines; ++i)
    {
        if (lines[i].isEmpty())
            continue;
        // The offset is added to the running y, so it moves the lines below this one as well.
        y += static_cast<float> (m_page.ScaleSixteenths (block.m_lineOffsets[i]));
        m_page.SetFont (block.m_fonts[i]);
        gArtist->GetFontMetrics (metrics);
        const float baseline = y + metrics.m_ascent;

        juce::StringArray parts;
        if (index == COPYRIGHT)
        {
            juce::String rest = lines[i];
            while (rest.isNotEmpty())
            {
                parts.add (rest.upToFirstOccurrenceOf ("^", false, false));
                rest = rest.fromFirstOccurrenceOf ("^", false, false);
            }
        }
        else
            parts.add (lines[i]);

        TFontInfo font = block.m_fonts[i];
        // DrawTextWithAccidental is handed a copy with its size already scaled to the page; the
        // font in the block keeps its unscaled size.
        font.m_size = static_cast<std::int32_t> (m_page.Scale (static_cast<float> (font.m_size)));
        const int k = parts.size();
        for (int j = 0; j < k; ++j)
        {
            int half = 0;
            int centre = 0;
            if (k >= 2)
            {
                // Parts are drawn around their centre, so half of each part's own width brings the
                // outer ones flush with the margins. The block's horizontal offset is not applied
                // to split lines.
                half = (gArtist->GetStringWidth (parts[j]) + 1) / 2;
                if (j == 0)
                    centre = rect.m_x + half;
                else if (k >= 3 && j == 1)
                    centre = rect.m_x + rect.m_width / 2;
                else
                    centre = rect.m_x + rect.m_width - half;
            }
            else
            {
                // Every unsplit line uses half of the widest line, so the lines are centred on
                // each other in one column. For Instructions that column touches the left margin,
                // for Composer the right: a margin at 50 and a width of 120 put the Instructions
                // centre at 110.
                half = maxWidth / 2;
                centre = index == INSTRUCTIONS ? rect.m_x + half
                       : index == COMPOSER     ? rect.m_x + rect.m_width - half
                                               : rect.m_x + rect.m_width / 2;
                centre += xo;
            }
            minX = std::min (minX, centre - half);
            maxX = std::max (maxX, centre + half);
            minY = std::min (minY, static_cast<int> (baseline - metrics.m_ascent));
            maxY = std::max (maxY, static_cast<int> (baseline + metrics.m_descent));
            if (draw)
                gArtist->DrawTextWithAccidental (static_cast<float> (centre), baseline, parts[j], font, 1, false);
        }
        const int b = static_cast<int> (baseline + metrics.m_descent + metrics.m_leading);
        const int t = std::min (b, static_cast<int> (baseline - metrics.m_ascent));
        // The left and right edges are the running extremes of the block, so a line's rectangle is
        // at least as wide as those of the lines above it. Its height includes the leading, which
        // the block's own rectangle leaves out.
        block.m_lineRects[i] = CRect { minX, t, maxX - minX, b - t };
        // Cut to a whole unit, so that fractions do not add up from line to line.
        y = static_cast<float> (static_cast<int> (y + metrics.m_lineHeight));
    }
    m_page.m_titleRects[index] = CRect { minX, minY, maxX - minX, maxY - minY };
    gArtist->SetPaletteColour (0);
    gArtist->SetFontState (saved);
    gArtist->RestoreGraphicsState();
}

// Headers and footers first (the centred footer sets the room the Copyright
// block keeps free), then the title blocks, stored back with their rectangles.
void CPageDrawing::DrawTitles()
{
    CScore* score = m_page.GetScore();
    if (score == nullptr)
        return;
    for (int i = 0; i < CPage::NUM_HEADER_FOOTER_RECTS; ++i)
    {
        THeaderFooter record;
        score->GetHeaderFooter (i, record);
        DrawHeaderFooter (record, i);
    }
    // Ascending order is needed: block 0 is the Title, whose rectangle places blocks 1 and 2.
    for (int i = 0; i < CPage::NUM_TITLE_RECTS; ++i)
    {
        TTextBlock block;
        score->GetTitleText (i, block);
        DrawTitleBlock (block, i);
        // The block is a local copy, so its new line rectangles would be lost without this. After
        // an early return it goes back as it was fetched.
        score->SetTitleText (i, block);
    }
}

// The margin frame, one unit wide, wider on the right at small zooms so that
// it stays visible there.
void CPageDrawing::DrawMargins()
{
    CScore* score = m_page.GetScore();
    if (score == nullptr || gPrinting || gExportingImage || score->IsLinearView() || ! score->m_settings.showMargins)
        return;
    const int zoom = score->GetZoom();
    const int extra = zoom <= 100 ? 2 : zoom <= 200 ? 1 : 0;
    const int top = score->GetTopMargin();
    gArtist->SetPaletteColour (12);
    gArtist->DrawRect (CRect { m_page.GetLeftEdge(), top, m_page.GetRightEdge() - m_page.GetLeftEdge() + extra,
                               m_page.GetHeight() - score->GetBottomMargin() - top },
                       1.0f);
    gArtist->SetPaletteColour (0);
}

// The page's texts with the page current.
void CPageDrawing::DrawPageTexts()
{
    CScore* score = m_page.GetScore();
    if (score == nullptr)
        return;
    CPage* const previous = gCurPage;
    gCurPage = &m_page;
    // A blank page loses its titles and instrument names but still draws its page items and
    // attachment below. The linear view is the other way round: it shows the instrument names and
    // nothing else from here.
    if (m_page.m_isBlank == 0)
    {
        if (! score->IsLinearView())
            DrawTitles();
        DrawInstrumentNames();
    }
    if (! score->IsLinearView())
    {
        if (CPageItemArray* items = score->m_pPageItems.get())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->IsOnPage (m_page.m_number))
                    item->Draw();
        if (CScoreItem* attachment = m_page.m_pAttachment)
            attachment->Draw();
    }
    gCurPage = previous;
}

namespace
{
    // The black notehead, whose width the page publishes.
    constexpr std::uint16_t GLYPH_BLACK_HEAD = 0xE0A4;
    // The system separator mark.
    constexpr std::uint16_t GLYPH_SYSTEM_SEPARATOR = 0xE007;
    // The five-line staff's line map.
    constexpr std::uint16_t PAGE_FIVE_LINES = 0x7C0;

    // Puts the repainted area back however the page drawing ends.
    class CUpdateRectKeeper
    {
    public:
        CUpdateRectKeeper() : m_saved (gUpdateRect) {}
        ~CUpdateRectKeeper() { gUpdateRect = m_saved; }
        // A copy would put the saved area back a second time, at the end of its own life.
        CUpdateRectKeeper (const CUpdateRectKeeper&) = delete;
        CUpdateRectKeeper& operator= (const CUpdateRectKeeper&) = delete;

    private:
        CRect m_saved;
    };
}

// Set by DrawSystems before the first measure is drawn, from the engraver's stem line at the
// page's scale; 0 until then.
float gStemWidth = 0.0f;
// Measured at the music font size of the page's first system, and used unchanged for the systems
// after it.
float gHeadWidth = 0.0f;
// While this is null, MeasureItem refuses every request.
bool (*gHasLivePagePane) (const CPage& page) = nullptr;

// See the header.
void CPageDrawing::Draw()
{
    CScore* score = m_page.GetScore();
    if (score == nullptr)
        return;
    DrawMargins();
    gArtist->SetPaletteColour (0);
    m_page.m_footerTextSize = 0;
    // Without tracks or measures there are no systems to draw, but the page still shows its texts.
    if (score->GetNumTracks() == 0 || score->GetNumBars() == 0)
    {
        DrawPageTexts();
        return;
    }
    CPage* const savedPage = gCurPage;
    CBar* const savedBar = gCurBar;
    CLine* const savedLine = gCurLine;
    if (m_page.m_isBlank == 0)
    {
        DrawSystems();
        DrawDeferredItems();
    }
    DrawPageTexts();
    gCurBar = savedBar;
    gCurLine = savedLine;
    gCurPage = savedPage;
}

// The systems of the page in order, each drawn when it meets the widened
// region (or carries an ossia), and every measure of it drawn, or only
// what reaches in from it when it lies outside the region.
void CPageDrawing::DrawSystems()
{
    CScore* score = m_page.GetScore();
    CLine* first = m_page.GetFirstLine();
    if (first == nullptr)
        return;
    gCurPage = &m_page;
    gChainScore = score;
    gCurLine = first;
    if (CBar* bar = score->GetBar (first->m_firstBar))
        bar->LinkChain();
    // Set again after the measure's LinkChain, so that this page is current whatever that call
    // left there.
    gCurPage = &m_page;
    gCurStaff = first->m_numStaves > 0 ? first->GetStaff (first->GetFirstStaff()) : nullptr;
    gArtist->SetMusicFont (-1.0f, -1);
    gStemWidth = m_page.ScaleToSixteenths (gEngraver.stemLineUnits);
    // The pushed font is needed only to measure the notehead; popping it brings back the music
    // font set just before.
    gArtist->PushFont();
    gArtist->SetMusicFont (static_cast<float> (first->GetMusicFontSize()), 0);
    gHeadWidth = gArtist->GetGlyphWidthF (GLYPH_BLACK_HEAD);
    gArtist->PopFont();

    // Must be made before gUpdateRect is changed below, since it saves the value found here. Its
    // destructor restores the area on any way out, an exception included.
    const CUpdateRectKeeper keeper;
    // The region grows by four staff spacings on each side: with a spacing of 8, an area from 100
    // with width 200 becomes one from 68 with width 264. Systems and measures that end just
    // outside the repainted area are thus drawn too.
    const int p = 4 * first->GetSpacingView();
    const CRect region { gUpdateRect.m_x - p, gUpdateRect.m_y - p, std::max (0, gUpdateRect.m_width + 2 * p),
                         std::max (0, gUpdateRect.m_height + 2 * p) };
    gUpdateRect = region;

    const int count = score->IsLinearView() ? 1 : m_page.m_numLines;
    CLine* previous = nullptr;
    for (int s = 0; s < count; ++s)
    {
        CLine* line = score->IsLinearView() ? first : score->GetLine (m_page.m_topLine + s);
        if (line == nullptr)
            break;
        // The verses of each staff take their drop below the marks under it
        // before any measure draws or measures a syllable.
        CVersePlacement (*line).PlaceAll();
        gCurLine = line;
        CBar* firstBar = score->GetBar (line->m_firstBar);
        if (firstBar != nullptr)
            firstBar->LinkChain();
        gCurPage = &m_page;
        // The mark belongs to the gap above a system, so the first system of the page has none.
        if (previous != nullptr && ! score->IsLinearView())
            DrawSeparator (*line, *previous);
        // Marking comes first, because it sets each staff's in-view flag for this drawing before
        // the system and its measures are drawn.
        const bool visible = MarkVisibleStaves (*line, s, region);
        if (visible)
            line->DrawSystem();
        // Measures are visited even when the system is out of view, since something that starts in
        // them may reach into the region.
        for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars; ++b)
        {
            CBar* bar = score->GetBar (b);
            if (bar == nullptr)
                break;
            gCurBar = bar;
            // This compares horizontal extents only; the vertical test is the system's visible
            // result, which is why the two are combined below.
            const bool across = bar->GetLeft() < region.m_x + region.m_width && bar->GetRight() > region.m_x;
            if (SpanMeetsRegion (*line, *bar, visible, region) || (visible && (across || bar->m_underEndingBar != -1)))
                bar->Draw();
            else if (score->IsLinearView())
                bar->DrawEndingSpan();
            else
                bar->DrawReachingItems();
        }
        if (gShownController != -1)
            line->DrawControllerData();
        previous = line;
    }
}

// Whether the items of a measure that reach over the following measures
// (m_maxCrossBar) may draw in the region: their reach leaves the system,
// or the system is drawn and the measures they cross meet the region
// horizontally. Such a measure was drawn whole wherever it lay, so a page
// whose every measure carries a wedge over its barline was drawn whole for
// the smallest part of it; the items of one whose reach stays outside that
// can still meet the region are drawn by DrawReachingItems.
bool CPageDrawing::SpanMeetsRegion (const CLine& line, const CBar& bar, bool visible, const CRect& region)
{
    if (bar.m_maxCrossBar == 0)
        return false;
    // Measure 10 with a reach of 3 gives 13. In a system of measures 8 to 12 that is past the end,
    // so the span leaves the system and the measure is drawn whole.
    const int reach = bar.m_number + bar.m_maxCrossBar;
    CScore* score = m_page.GetScore();
    // The index is held to the score's last measure, and a measure that cannot be found counts as
    // meeting the region, so doubt leads to drawing.
    const CBar* last = score != nullptr ? score->GetBar (std::min (reach, score->GetNumBars() - 1)) : nullptr;
    if (last == nullptr || reach >= line.m_firstBar + line.m_numBars)
        return true;
    return visible && bar.GetLeft() < region.m_x + region.m_width && last->GetRight() > region.m_x;
}

// Marks the staves of system s that meet the region as drawn; a system
// outside it is still drawn for an ossia of its first track, or, through
// one staff, when the gap it shares with its neighbour meets the region.
bool CPageDrawing::MarkVisibleStaves (CLine& line, int s, const CRect& region)
{
    CScore* score = m_page.GetScore();
    CRect bounds = line.GetBounds();
    // The area is stretched to the page's left edge while its right edge stays: x 40 with width
    // 500 becomes 0 to 540.
    bounds.m_width += bounds.m_x;
    bounds.m_x = 0;
    const auto markStaves = [&line, &region] {
        for (int i = 0; i < line.m_numStaves; ++i)
        {
            CStaff& staff = *line.GetStaff (i);
            bool drawn = false;
            if (line.IsStaffShown (i))
            {
                juce::Rectangle<int> r;
                staff.GetBounds (r);
                // d is the distance from a point t spaces above the staff's top down to its bottom
                // line, and is added both above and below the staff's bounds. A five-line staff
                // with its top at 100, its bottom line at 132 and spaces of 8 gives 132 - (100 -
                // 16) = 48. Adding 0.499 before the cut rounds the space to the nearest unit.
                const int t = staff.m_lineMap == PAGE_FIVE_LINES ? 2 : staff.GetTopLineIndex() - 8;
                const int d = staff.GetBottomLineY (-1) - (staff.GetTop (0) - t * static_cast<int> (staff.GetSpaceSize (0) + 0.499f));
                drawn = CRect { r.getX(), r.getY() - d, std::max (1, r.getWidth()), r.getHeight() + 2 * d }.Meets (region);
            }
            // Only the in-view bit changes; a staff that is not shown or lies outside the region
            // loses it, and the other flags stay.
            staff.m_flagsA = static_cast<std::uint8_t> (drawn ? (staff.m_flagsA | CStaff::FLAGA_IN_VIEW)
                                                              : (staff.m_flagsA & ~CStaff::FLAGA_IN_VIEW));
        }
    };
    if (bounds.Meets (region))
    {
        markStaves();
        return true;
    }
    // One ossia in any measure makes the system count as visible. The staves are still tested one
    // by one, so it can be drawn with none of them marked.
    const CScore* shown = gScore != nullptr ? gScore : score;
    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
        if (const CTrkBar* trkBar = const_cast<CScore*> (shown)->GetTrkBar (0, b))
            if (trkBar->m_ossiaAbove > 0 || trkBar->m_ossiaBelow > 0)
            {
                markStaves();
                return true;
            }
    // Flags left from an earlier drawing are cleared before a single staff may be marked below.
    for (int i = 0; i < line.m_numStaves; ++i)
        line.GetStaff (i)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_IN_VIEW);
    if (line.m_numStaves == 0 || score->IsLinearView())
        return false;
    CRect band {};
    int marked = 0;
    if (s == 0)
    {
        // The first system has no gap above it, so it answers for the one below: tops at 100 and
        // 400 give a band from 100 to 400, marked through its last staff. If it is the page's only
        // system it stays out of view.
        const CLine* next = m_page.m_numLines > 1 ? score->GetLine (m_page.m_topLine + 1) : nullptr;
        if (next == nullptr)
            return false;
        const int top = std::min (line.GetTop(), next->GetTop());
        band = CRect { 0, top, bounds.m_width, next->GetTop() - top };
        marked = line.GetLastStaff();
    }
    else
    {
        // Later systems answer for the gap above: the band starts at the bottom line of the
        // previous system's last staff, is as high as this system, and is marked through the first
        // staff.
        const CLine* previous = score->GetLine (m_page.m_topLine + s - 1);
        if (previous == nullptr || previous->m_numStaves == 0)
            return false;
        const int y = previous->GetStaff (previous->GetLastStaff())->GetBottomLineY (-1);
        band = CRect { 0, y, bounds.m_width, line.GetHeight() };
        marked = line.GetFirstStaff();
    }
    if (! band.Meets (region))
        return false;
    line.GetStaff (marked)->m_flagsA |= CStaff::FLAGA_IN_VIEW;
    return true;
}

// The separator mark in the middle of the gap above a system, at the left
// and (or) the right of the text area.
void CPageDrawing::DrawSeparator (CLine& line, const CLine& previous)
{
    CScore* score = m_page.GetScore();
    const bool left = score->m_settings.separations;
    const bool right = score->m_settings.separationsRight;
    if (! left && ! right)
        return;
    const int size = static_cast<int> (m_page.Scale (static_cast<float> (gMusicFont.m_size)));
    // The middle of the gap, lowered by half the mark's size because a glyph is placed by its
    // baseline. A system top of 500, a previous bottom of 400 and a size of 40 give 500 + 20 - 50
    // = 470.
    const int y = line.GetTop() + size / 2 - (line.GetTop() - previous.GetBottom()) / 2;
    if (y == 0)
        return;
    const CRect rect = m_page.GetMarginRect();
    gArtist->SetMusicFont (static_cast<float> (size), 0);
    gCurStaff = line.GetStaff (line.GetFirstStaff());
    const int w = gArtist->GetGlyphWidth (GLYPH_SYSTEM_SEPARATOR);
    if (left)
    {
        // The mark ends at the system's left edge but never starts left of the text area. With the
        // area at 50 and a mark 20 wide, a system at 90 puts it at 70 to 90, and one at 60 puts it
        // at 50 to 70.
        const int x = std::max (rect.m_x + w, line.GetLeft());
        gArtist->DrawGlyph (static_cast<float> (x - w), static_cast<float> (y), GLYPH_SYSTEM_SEPARATOR);
    }
    if (right)
    {
        // The mirror case: the mark starts at the system's right edge and is pulled in so that it
        // ends within the text area.
        const int x = std::min (rect.m_x + rect.m_width - w, line.GetRight());
        gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y), GLYPH_SYSTEM_SEPARATOR);
    }
}

// Each item left for after the systems, in the hidden colour when it is of
// another voice than the current one or hidden; the list is emptied.
void CPageDrawing::DrawDeferredItems()
{
    CScore* score = m_page.GetScore();
    const TScoreContext& context = score->GetContext();
    // The list is moved out before anything is drawn, so an item added to gDeferredItems during
    // the loop cannot disturb the walk. The clear gives the moved-from vector a definite empty
    // state.
    const std::vector<TDeferredItem> items = std::move (gDeferredItems);
    gDeferredItems.clear();
    for (const TDeferredItem& entry : items)
    {
        CBarItem* item = entry.m_pItem;
        if (item == nullptr)
            continue;
        const bool otherVoice = context.m_flags[TScoreContext::FLAG_ALL_VOICES] == 0 && item->GetVoice() != context.m_voice;
        // A selected item that is hidden is drawn in its normal colour, unless it belongs to
        // another voice. Printing never uses the hidden colour.
        gDrawHidden = ! gPrinting && (otherVoice || (item->IsHidden() && ! item->IsSelected()));
        // The systems' loop has moved on by now, so the item's own track-bar or measure is made
        // current before it draws.
        if (entry.m_pTrkBar != nullptr)
        {
            entry.m_pTrkBar->LinkChain();
            item->LinkStaff();
        }
        else if (entry.m_pBar != nullptr)
            entry.m_pBar->LinkChain();
        item->Draw();
        gDrawHidden = false;
    }
}

// See the header.
void CPageDrawing::DrawInstrumentNames()
{
    CScore* score = m_page.GetScore();
    if (score == nullptr)
        return;
    // The text and its font come from gScore when one is set, while the margins and the scale are
    // those of the page's own score.
    TTitleText record;
    (gScore != nullptr ? gScore : score)->GetInstrumentNameText (record);
    if (m_page.m_number != 0 && record.m_allPages == 0)
        return;
    const juce::String text = record.GetText();
    m_page.m_namesRect = CRect {};
    if (text.isEmpty())
        return;
    const CScore& fonts = gScore != nullptr ? *gScore : *score;
    const TFontInfo font = fonts.GetActiveFont (TFontSet::INSTRUMENT);
    const TFontState saved = gArtist->GetFontState();
    m_page.SetFont (font);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const float ascent = metrics.m_ascent - m_page.Scale (2.0f);
    const float descent = metrics.m_descent;
    const int x = m_page.GetLeftEdge() + m_page.ScaleSixteenths (record.m_xOffset);
    // The first baseline lies one scaled font size below the top margin, not one ascent: a margin
    // of 100, no offset and a scaled size of 24 give 124.
    float baseline = static_cast<float> (score->GetTopMargin() + m_page.ScaleSixteenths (record.m_yOffset))
                     + m_page.Scale (static_cast<float> (font.m_size));
    m_page.m_namesRect = CRect { x, static_cast<int> (baseline - ascent), gArtist->GetStringWidth (text),
                                 static_cast<int> (descent + ascent) };
    TFontInfo scaled = font;
    scaled.m_size = static_cast<std::int32_t> (m_page.Scale (static_cast<float> (font.m_size)));
    // A backslash in the text separates lines. Each line steps down by the descent plus the
    // reduced ascent: 5 and 18 give 23.
    for (const juce::String& line : juce::StringArray::fromTokens (text, "\\", ""))
    {
        gArtist->DrawTextWithAccidental (static_cast<float> (x), baseline, line, scaled, 0, false);
        baseline += descent + ascent;
    }
    gArtist->SetFontState (saved);
}

// See the header.
bool CPageDrawing::MeasureItem (CBarItem& item, bool (*callback) (CBarItem& item, void* data), void* data)
{
    // Without a current page that has a live pane the callback is not run. False can therefore
    // mean either that nothing was measured or that the callback itself answered false.
    if (gCurPage == nullptr || gHasLivePagePane == nullptr || ! gHasLivePagePane (*gCurPage) || callback == nullptr)
        return false;
    // Lives until the return value has been worked out, so linking the staff and the whole
    // callback run inside the measuring scope.
    const CMeasureGraphics::Scope measuring;
    item.LinkStaff();
    return callback (item, data);
}
