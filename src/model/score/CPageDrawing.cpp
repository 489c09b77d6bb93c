#include "model/score/CPageDrawing.h"

#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "render/CArtist.h"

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
        return juce::String (t.getDayOfMonth()) + " " + months[std::clamp (t.getMonth(), 0, 11)] + " "
               + juce::String (t.getYear());
    }

    // "12:30am": the hour on the 12-hour clock, two-digit minutes, am or pm.
    juce::String FormatPageTime (const juce::Time& t)
    {
        const int hours = t.getHours();
        const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
        return juce::String (hour12) + ":" + juce::String (t.getMinutes()).paddedLeft ('0', 2)
               + (hours < 12 ? "am" : "pm");
    }
}

juce::Time (*gPageClock)() = LocalClock;

// The date and time fields read the local time again.
void ResetPageDrawingGlobals() { gPageClock = LocalClock; }

// Replaces the fields pass by pass, in the order page, date, time, count,
// until a pass finds none of them.
juce::String CPageDrawing::ReplaceFields (const juce::String& text, int pageNumber, int numPages, const juce::Time& now)
{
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
    m_page.m_headerFooterRects[index] = CRect {};
    if (raw.isEmpty() || m_page.m_number < record.m_startingPage)
        return;
    const CRect rect = m_page.GetMarginRect();
    const bool header = index < 2;
    const juce::String text = ReplaceFields (raw, m_page.m_number + record.m_pageOffset + 1, score->GetNumPages(), gPageClock());

    gArtist->SaveGraphicsState();
    const TFontState saved = gArtist->GetFontState();
    m_page.SetFont (record.m_font);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const float ascent = metrics.m_ascent - m_page.Scale (2.0f);
    const float descent = metrics.m_descent;
    const int width = gArtist->GetStringWidth (text);

    int baseline = header ? static_cast<int> (static_cast<float> (rect.m_y) + ascent)
                          : static_cast<int> (static_cast<float> (rect.m_y + rect.m_height) - descent);
    baseline += m_page.ScaleSixteenths (record.m_yOffset);
    const int bottom = static_cast<int> (static_cast<float> (baseline) + descent);
    const int top = std::min (bottom, static_cast<int> (static_cast<float> (baseline) - ascent));
    const int xo = m_page.ScaleSixteenths (record.m_xOffset);
    int left = 0;
    if (record.m_justification == 1)
    {
        if (! header)
            m_page.m_footerTextSize = static_cast<std::int16_t> (m_page.Scale (static_cast<float> (record.m_font.m_size)));
        const int cx = rect.m_width / 2 + rect.m_x + xo;
        gArtist->TextCentred (static_cast<float> (cx), static_cast<float> (baseline), text);
        left = cx - (width + 1) / 2;
    }
    else
    {
        const bool mirrored = record.m_allPages != 0 && (m_page.m_number - record.m_startingPage) % 2 != 0;
        const bool leftJustified = mirrored ? record.m_justification != 0 : record.m_justification == 0;
        if (leftJustified)
        {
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
