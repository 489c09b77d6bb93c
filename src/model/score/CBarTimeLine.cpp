/*
 * Paints the time information of one measure, meaning its time code, beat ruler, tempo numbers and
 * film hit points, and separately the loop band above the system. DrawTimeCode starts with the hit
 * points, then works out one baseline from the first staff and sets the time-code font; the ruler
 * and the tempo numbers are placed from that baseline and measured with that font, so they depend
 * on being called from there. Hit points are found by one shared walk that takes a callback, and
 * both finding and drawing them go through the functions in gTimeLineLinks. DrawLoop needs none of
 * this and works from the measure's box alone.
 */
#include "model/score/CBarTimeLine.h"

#include "model/items/CItemArray.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TLoopRange.h"
#include "render/CArtist.h"
#include "render/TimeHelpers.h"

#include <algorithm>
#include <cstring>

// Shared by all measures. The functions used from it below are tested for null before they are
// called, so unset links simply give no hit points.
TTimeLineLinks gTimeLineLinks;

// No links.
void ResetTimeLineGlobals()
{
    gTimeLineLinks = TTimeLineLinks {};
}

namespace
{
    // Colours of the loop band: its gradient from top to bottom, its outline.
    constexpr std::uint32_t LOOP_TOP_COLOUR = 0xFFFFFF00;
    constexpr std::uint32_t LOOP_BOTTOM_COLOUR = 0xFFFFA500;
    constexpr std::uint32_t LOOP_OUTLINE_COLOUR = 0xFFFF0000;

    // The music-font size of a staff at the zoom of the drawing.
    float TimeLineFontSize (const CScore& score, const CStaff& staff)
    {
        return staff.GetZoomFontSize (score.GetZoom()) * 3.0f;
    }

    // The measure's box: its edges, the system's top and bottom.
    juce::Rectangle<float> MeasureBox (const CBar& bar)
    {
        // A measure without a system gets a box of zero height at y 0.
        const CLine* line = bar.GetLine();
        const float top = line != nullptr ? static_cast<float> (line->GetTop()) : 0.0f;
        const float bottom = line != nullptr ? static_cast<float> (line->GetBottom()) : top;
        return { static_cast<float> (bar.GetLeft()), top, static_cast<float> (bar.GetRight() - bar.GetLeft()), bottom - top };
    }

    // Fills a path with the band's gradient over a height and outlines it.
    void PaintLoopPath (const juce::Path& path, float top, float bottom, float thickness)
    {
        gArtist->SaveGraphicsState();
        // The gradient needs the JUCE context; without one the path is filled through the artist
        // in its current colour, and only the outline is the same in both cases.
        if (juce::Graphics* g = gArtist->GetGraphics())
        {
            g->setGradientFill (juce::ColourGradient (juce::Colour (LOOP_TOP_COLOUR), 0.0f, top,
                                                      juce::Colour (LOOP_BOTTOM_COLOUR), 0.0f, bottom, false));
            g->fillPath (path);
        }
        else
            gArtist->FillPath (path);
        gArtist->SetColour (juce::Colour (LOOP_OUTLINE_COLOUR));
        gArtist->StrokePath (path, 0, thickness, 0, 0);
        gArtist->RestoreGraphicsState();
    }
}

// The hit points, the time code at the measure's start (and the end time
// after the score's last measure), the ruler and the tempo values.
void CBarTimeLine::DrawTimeCode()
{
    DrawHitPoints();
    CScore* score = m_bar.GetScore();
    const CLine* line = m_bar.GetLine();
    // At least one staff is needed from here on, because the first and last staff are dereferenced
    // without a further test.
    if (score == nullptr || line == nullptr || line->m_numStaves <= 0)
        return;
    const auto& settings = score->m_settings;
    const bool first = m_bar.m_number == 0;
    const bool last = m_bar.m_number == score->GetNumBars() - 1;
    // Position 1 puts a code at every measure, position 2 only at the first measure of each
    // system.
    const bool wantsCode = settings.timeCode.pos == 1 || (settings.timeCode.pos == 2 && line->m_firstBar == m_bar.m_number);
    const bool wantsEnd = last && settings.timeCode.atEnd;
    if (! wantsCode && ! wantsEnd && ! settings.timeCode.drawGrid)
        return;

    const CStaff& staff = *line->GetStaff (line->GetFirstStaff());
    const float f = TimeLineFontSize (*score, staff);
    // The offset is a percentage of the font size, with one unit more when it is positive and the
    // font is larger than 6: size 20 at 50 gives 10, then 11, while -50 stays at -10.
    float v = f * static_cast<float> (staff.m_timeCodeVOffset) / 100.0f;
    if (v > 0.0f && f > 6.0f)
        v += 1.0f;
    float d = v + static_cast<float> (staff.GetTop (0));

    gArtist->SaveGraphicsState();
    const TFontState saved = gArtist->GetFontState();
    const TFontInfo font = score->GetActiveFont (TFontSet::TIME_CODE);
    // The font must be set before the metrics are read, since they describe the current font.
    m_bar.SetFont (font);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const float fontHeight = metrics.m_ascent + metrics.m_descent;
    // With the grid on, the text moves up one font height so the ruler can take its place. With d
    // at 100 and a height of 12, the code is at 88, the ruler at 100 and the tempo numbers at 72.
    if (settings.timeCode.drawGrid)
        d -= fontHeight;

    // Hiding the first code affects only this text; the end time and the ruler of measure 0 are
    // still drawn.
    if (wantsCode && ! (settings.timeCode.hideFirst && first))
    {
        const juce::String text = FormatTimeCode (settings.timeCode.frames, settings.timeCode.start, m_bar.m_smpteTime);
        if (settings.timeCode.centerText)
            gArtist->TextCentred (static_cast<float> (m_bar.GetLeft() + 1), d, text);
        else
            gArtist->TextLeft (static_cast<float> (m_bar.GetLeft() + 2), d, text);
    }
    if (wantsEnd)
    {
        const CStaff& lastStaff = *line->GetStaff (line->GetLastStaff());
        const float y = static_cast<float> (lastStaff.GetBottomLineY (-1)) + 5.0f * TimeLineFontSize (*score, lastStaff);
        gArtist->TextRight (static_cast<float> (m_bar.GetRight()), y,
                            FormatTimeCode (settings.timeCode.frames, settings.timeCode.start, static_cast<int> (score->m_totalTime)));
    }
    if (settings.timeCode.drawGrid)
    {
        DrawRuler (d + fontHeight, m_bar.Scale (static_cast<float> (font.m_size)));
        if (settings.timeCode.drawTempo)
            DrawTempos (d - fontHeight - 4.0f, fontHeight);
    }
    gArtist->SetFontState (saved);
    gArtist->RestoreGraphicsState();
}

// Each hit point of the main score whose time falls into this measure,
// drawn at its clock.
void CBarTimeLine::DrawHitPoints()
{
    if (gTimeLineLinks.drawHitPoint == nullptr)
        return;
    CScore* score = m_bar.GetScore();
    CScore* main = score != nullptr && score->m_pParent != nullptr ? score->m_pParent : score;
    // Returning false keeps the walk going through all the points. A null main score is never
    // dereferenced here, because the walk returns before its first call when the measure has no
    // score.
    ForEachHitPoint ([main] (int index, int clock, int slot) {
        gTimeLineLinks.drawHitPoint (*main, index, clock, slot);
        return false;
    });
}

// The times become measures and clocks of the main score; those of this
// measure are handed on with the slot of their clock.
bool CBarTimeLine::ForEachHitPoint (const std::function<bool (int index, int clock, int slot)>& f)
{
    CScore* score = m_bar.GetScore();
    if (score == nullptr || gTimeLineLinks.getHitPointTimes == nullptr)
        return false;
    CScore* main = score->m_pParent != nullptr ? score->m_pParent : score;
    const std::vector<int> times = gTimeLineLinks.getHitPointTimes (*main);
    for (std::size_t i = 0; i < times.size(); ++i)
    {
        // Each point starts from its own copy of the main score's context, which SetPlayPos then
        // fills with the measure and clock of that time.
        TScoreContext position = main->GetContext();
        main->SetPlayPos (static_cast<double> (times[i]), position);
        if (position.m_measure != m_bar.m_number)
            continue;
        const int clock = std::max (0, static_cast<int> (position.m_clock));
        // The slot is capped at MAX_SLOT, while the clock is passed on uncapped.
        const int slot = std::min (m_bar.ClockToPos (clock, false), MAX_SLOT);
        // A callback that answers true ends the walk, and that answer is returned; the index is
        // the point's place in the list of times.
        if (f (static_cast<int> (i), clock, slot))
            return true;
    }
    return false;
}

// The ruler's line over the measure, its number under the line's start and
// a tick at the start and at every beat.
void CBarTimeLine::DrawRuler (float y0, float fontSize)
{
    const CScore* score = m_bar.GetScore();
    const float g = score->m_fontType == 1 ? m_bar.Scale (0.9f) : m_bar.Scale (0.75f);
    const float left = static_cast<float> (m_bar.GetLeft());
    gArtist->DrawThickLine (left, y0, static_cast<float> (m_bar.GetRight()), y0, g);
    gArtist->TextLeft (left + 2.0f, y0 + fontSize + 2.0f, juce::String (m_bar.m_number + 1));
    gArtist->DrawThickLine (left, y0 - 5.0f, left, y0 + 5.0f, g);
    // A beat of at least 1 clock keeps the loop below from running forever. With beats of 480 in a
    // length of 1920, it draws ticks at 480, 960 and 1440; the end gets none.
    const int beat = std::max<int> (1, m_bar.m_meter.m_beatClocks);
    for (int clock = beat; clock < m_bar.GetLength(); clock += beat)
    {
        const float x = static_cast<float> (m_bar.PosToX (m_bar.ClockToPos (clock, true)));
        gArtist->DrawThickLine (x, y0 - 5.0f, x, y0 + 5.0f, g);
    }
}

// The tempo of each tempo mark as a number over its clock; one that would
// run into the text before it is raised, alternately by 1 and 1.4 font
// heights.
void CBarTimeLine::DrawTempos (float y, float fontHeight)
{
    CItemArray* items = m_bar.GetItems();
    if (items == nullptr)
        return;
    float previousEnd = -1.0e9f;
    int overlaps = 0;
    for (CBarItem* item : items->GetLiveRecords())
    {
        // The record must be long enough to hold the two bytes copied below.
        if (item->GetType() != TItemType::TEMPO_OBJ || item->GetRecordSize() < TempoField::VALUE + 2)
            continue;
        std::uint16_t tempo = 0;
        std::memcpy (&tempo, reinterpret_cast<const std::uint8_t*> (item) + TempoField::VALUE, sizeof (tempo));
        // The stored value is in hundredths and the fraction is dropped, so 12050 shows as 120.
        const juce::String text (tempo / 100);
        const float x = static_cast<float> (m_bar.PosToX (m_bar.ClockToPos (item->GetClock(), true)));
        float raise = 0.0f;
        // Only the preceding text is compared. At a font height of 16, a 20 wide text at x 100
        // ends at 126 with its gap; one at 120 is raised by 16 and, if equally wide, ends at 146,
        // so the next at 130 is raised by 22.4. A text that fits returns to the base height and
        // restarts the alternation.
        if (x < previousEnd)
        {
            raise = overlaps % 2 == 0 ? fontHeight : 1.4f * fontHeight;
            ++overlaps;
        }
        else
            overlaps = 0;
        gArtist->TextLeft (x, y - raise, text);
        previousEnd = x + static_cast<float> (gArtist->GetStringWidth (text)) + 0.75f * fontHeight / 2.0f;
    }
}

// See the header.
void CBarTimeLine::DrawLoop (const TLoopRange& loop)
{
    const CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return;
    const int index = m_bar.m_number;
    const float s = m_bar.Scale (6.0f);
    const juce::Rectangle<float> box = MeasureBox (m_bar);
    // A loop whose start and end measure are the same is shown as an arrow down to the system's
    // top at the start clock, in that measure only.
    if (loop.m_startBar == loop.m_endBar)
    {
        if (index != loop.m_startBar)
            return;
        const float x = static_cast<float> (m_bar.PosToX (m_bar.ClockToPos (loop.m_startClock, true))) - s;
        juce::Path arrow;
        arrow.addArrow (juce::Line<float> (x, box.getY() - 2.0f * s, x, box.getY()), s / 2.0f, s, 1.25f * s);
        PaintLoopPath (arrow, box.getY(), box.getBottom(), s / 2.0f);
        return;
    }
    // The end measure is exclusive, and a start measure entered after its first clock gets no
    // band. A loop from 2 to 5 covers 2, 3 and 4, or just 3 and 4 when the start clock is above 0.
    if (index < loop.m_startBar || index >= loop.m_endBar || (index == loop.m_startBar && loop.m_startClock > 0))
        return;
    const bool lastOfSystem = line->m_firstBar + line->m_numBars - 1 == index;
    float x = box.getX() - 0.5f + (lastOfSystem ? 0.0f : m_bar.Scale (1.0f));
    float width = std::max (0.0f, box.getWidth() + 1.0f);
    if (index == loop.m_startBar)
    {
        // The left edge moves while the right one stays: an offset of 10 turns a width of 100 into
        // 90. The end offset further down moves only the right edge.
        x += static_cast<float> (gLoopStartOffset);
        width = std::max (0.0f, width - static_cast<float> (gLoopStartOffset));
    }
    const bool beforeEnd = index == loop.m_endBar - 1;
    if (beforeEnd)
        width = std::max (0.0f, width + static_cast<float> (gLoopEndOffset));
    // The band floats above the system: with s at 6 it starts 18.5 above the top and ends 6.5
    // above it.
    const float top = box.getY() - 3.0f * s - 0.5f;
    const float height = 2.0f * s;
    const bool roundLeft = index == loop.m_startBar;
    const bool roundRight = beforeEnd;
    // The radius never exceeds half the width, so a band 4 wide gets 2 instead of 3.
    const float r = std::min (s / 2.0f, width / 2.0f);
    juce::Path band;
    // The flags run top left, top right, bottom left, bottom right. Only the outer ends of the
    // loop are rounded, so the measures between join as one band.
    band.addRoundedRectangle (x, top, width, height, r, r, roundLeft, roundRight, roundLeft, roundRight);
    PaintLoopPath (band, top, top + height, 1.0f);
}
