#include "model/score/CBarDrawing.h"

#include "model/items/CBarItemDrawing.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/KeySigFields.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CStaffMeter.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TChainView.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/MusicGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
    // The barline code drawn with bracket ends by callers outside the measure.
    constexpr int BRACKETED_BARLINE = 255;
    // Palette colour of an invisible barline on screen.
    constexpr int INVISIBLE_BARLINE_COLOUR = 16;
    // Colour of the barline handles (blue-violet).
    constexpr std::uint32_t BARLINE_HANDLE_COLOUR = 0xFF8A2BE2;
    // Layout marker kinds.
    constexpr int MARKER_SYSTEM_START = 3;
    constexpr int MARKER_BREAK = 4;
    constexpr int MARKER_LINE_BREAK = 7;
    constexpr int MARKER_LOCK = 8;
    // A tie continued on a new system: its start and end offsets (sixteenths)
    // and its heights.
    constexpr int CONTINUED_TIE_START = -350;
    constexpr int CONTINUED_TIE_END = -25;
    constexpr int CONTINUED_TIE_SMALL = 75;
    constexpr int CONTINUED_TIE_HEIGHT = 100;
    // The measures the chain table holds at most, from the current one on.
    constexpr int MAX_CHAIN_BARS = 64;
    // The marker thickness, view units.
    constexpr float MARKER_THICKNESS = 1.0f;

    // Whether a staff takes part in barlines: shown and drawing barlines.
    bool TakesBarline (const CLine& line, int s)
    {
        const CStaff* staff = line.GetStaff (s);
        return line.IsStaffShown (s) && (staff->m_flagsA & CStaff::FLAGA_DRAW_BARLINE) != 0;
    }

    // Whether the barline of a staff runs on into the staff below.
    bool JoinsBelow (const CStaff& staff)
    {
        return (staff.m_flagsA & CStaff::FLAGA_DRAW_BARLINE) != 0 && (staff.m_flagsA & CStaff::FLAGA_CONNECTED) != 0;
    }

    // Whether a symbol stands for a barline.
    bool IsBarTypeSymbol (const CBarItem& item)
    {
        return gTrackBarDrawLinks.isBarTypeSymbol != nullptr && gTrackBarDrawLinks.isBarTypeSymbol (item);
    }

    // Whether page output is being made: printing, playing or a page picture.
    bool IsOutputOnly() { return gPrinting || gPlaying || gExportingImage; }

    // The y of a staff's top line for barlines.
    int BarlineTop (const CStaff& staff)
    {
        const int n = staff.m_lineMap == CStaff::FIVE_LINES ? 2 : staff.GetTopLineIndex() - 8;
        return staff.GetTop (0) - n * static_cast<int> (staff.GetSpaceSize (0) + 0.499f);
    }
}

// Links the measure and draws, in order, the beat chart while MIDI data are
// edited, the loop band and time line, the meter, the barlines (or a hidden
// measure's break marker), the track-bars and the bar-level items.
void CBarDrawing::Draw()
{
    m_bar.LinkChain();
    if (gEditMidiData)
        if (CBarItem* chart = FindBeatChart())
        {
            gArtist->SaveGraphicsState();
            FillChainBars();
            chart->Draw();
            gArtist->RestoreGraphicsState();
        }
    CScore* score = m_bar.GetScore();
    if (gLoopOn && ! gPrinting && score != nullptr)
        m_bar.DrawLoop (score->m_loop);
    m_bar.DrawTimeCode();
    m_bar.LinkChain();
    if (m_bar.IsShowMeter())
        DrawMeter();
    gArtist->SetMusicFont (-1.0f, -1);
    if (m_bar.GetLeftType() != 0)
        DrawLeftBarline();
    if (m_bar.m_multiBarAmount == 0 && m_bar.IsHidden())
    {
        const CLine* line = m_bar.GetLine();
        if (line != nullptr && gCurStaff != nullptr && IsLastOfSystem() && m_bar.m_lineBreak != 0)
            DrawLayoutMarker (static_cast<float> (m_bar.GetRight()),
                              static_cast<float> (line->GetTop()) - m_bar.Scale (20.0f),
                              gCurStaff->Scale (static_cast<float> (gEngraver.barLineUnits), 0) / 16.0f,
                              m_bar.m_lineBreak == 1 ? MARKER_LINE_BREAK : MARKER_BREAK, MARKER_THICKNESS);
    }
    else
        DrawRightBarline();
    gMultiRestShowsRange = false;
    DrawTrackBars();
    DrawBarItems();
    if ((m_bar.m_flags & CBar::HAS_WARNING) != 0)
        DrawWarnings();
}

// The last live beat chart of the bar-level list (the one the measure
// keeps); null without one.
CBarItem* CBarDrawing::FindBeatChart()
{
    CItemArray* items = m_bar.GetItems();
    CBarItem* chart = nullptr;
    if (items != nullptr)
        for (CBarItem* item : items->GetLiveRecords())
            if (item->GetType() == TItemType::BEATCHART_OBJ)
                chart = item;
    return chart;
}

// The left barline, left out after a closing repeat or heavier barline of the
// previous measure on the same system; then its handle.
void CBarDrawing::DrawLeftBarline()
{
    int x = m_bar.GetLeft();
    if (m_bar.GetLeftGap() + m_bar.GetMeterGap() > 0)
        x += m_bar.GetMeterGap() + m_bar.GetLeftGap() + m_bar.GetSlotGap();
    const int code = m_bar.GetLeftType();
    const CBar* previous = GetScoreBar (m_bar.GetScore(), m_bar.m_number - 1);
    const bool afterHeavier = ! IsFirstOfSystem() && code == 1 && previous != nullptr && previous->GetRightType() >= 2;
    if (! afterHeavier)
        DrawBarline (x, (code == 2 && m_bar.GetScore()->m_settings.wingedRepeats) ? 9 : code, 0);
    DrawBarlineHandle (x);
}

// The right barline of the measure (or of the last measure a multi-measure
// rest stands for), then the break and lock markers and the handle.
void CBarDrawing::DrawRightBarline()
{
    CScore* score = m_bar.GetScore();
    const CLine* line = m_bar.GetLine();
    if (score == nullptr || line == nullptr || gCurStaff == nullptr)
        return;
    const int lastIndex = m_bar.m_number + std::max (0, m_bar.m_multiBarAmount - 1);
    const CBar* q = GetScoreBar (score, std::min (lastIndex, score->GetNumBars() - 1));
    if (q == nullptr)
        return;
    const float z = gCurStaff->Scale (16.0f, 0) / 16.0f;
    const int left = m_bar.GetLeft();
    int x = m_bar.GetRight();
    const bool scoreEnd = q->m_number == score->GetNumBars() - 1;
    if (scoreEnd && q->GetRightType() == 0 && score->m_settings.doubleBarAtEnd)
    {
        DrawBarline (x, 4, 2);
        return;
    }

    const bool lastOfSystem = IsLastOfSystem();
    const int qLastOfSystem = line->m_firstBar + line->m_numBars - 1;
    const CBar* next = GetScoreBar (score, m_bar.m_number + 1);
    if (q->m_number != qLastOfSystem && m_bar.m_lineBreak == 0 && q->GetRightType() <= 1 && next != nullptr
        && next->GetLeftType() != 0)
    {
        const bool repeatAfterOpening = (next->GetMeterGap() != 0 || next->GetLeftGap() != 0) && next->HasStartRepeat();
        if (! repeatAfterOpening)
            return;
    }

    int code = q->GetRightType();
    if (code == 3 && score->m_settings.wingedRepeats)
        code = 10;
    if (! lastOfSystem && next != nullptr && next->HasStartRepeat())
        x += m_bar.ScaleSixteenths (50);
    DrawBarline (x, code, 2);

    if (IsOutputOnly())
        return;
    const float y = static_cast<float> (line->GetTop()) - m_bar.Scale (20.0f);
    const bool breaksShown = gPrefs.m_showBreaks && ! score->IsLinearView();
    if (breaksShown)
    {
        const CBar* first = GetScoreBar (score, line->m_firstBar);
        if (first != nullptr && first->m_makeSystem != 0)
        {
            if (IsFirstOfSystem())
                DrawLayoutMarker (static_cast<float> (left), y, z, MARKER_SYSTEM_START, MARKER_THICKNESS);
            if (lastOfSystem)
                DrawLayoutMarker (static_cast<float> (x), y, z, MARKER_BREAK, MARKER_THICKNESS);
        }
        else if (m_bar.m_lineBreak != 0)
            DrawLayoutMarker (static_cast<float> (x), y, z, m_bar.m_lineBreak == 1 ? MARKER_LINE_BREAK : MARKER_BREAK,
                              MARKER_THICKNESS);
        if (m_bar.IsLocked())
        {
            int d = 0;
            switch (q->GetRightType())
            {
                case 0: d = 6; break;
                case 1: d = lastOfSystem ? 12 : 6; break;
                case 3: case 4: case 10: d = 12; break;
                default: break;
            }
            const float lockX = static_cast<float> (x) - gCurStaff->Scale (static_cast<float> (d), 0);
            const float lockY = static_cast<float> (line->GetTop()) + gCurStaff->GetFontSize (0) * 0.5f;
            DrawLayoutMarker (lockX, lockY, 2.0f * z, MARKER_LOCK, MARKER_THICKNESS);
        }
    }
    DrawBarlineHandle (x);
}

// The barline across the system's groups of joined staves.
void CBarDrawing::DrawBarline (int x, int code, int side)
{
    const CLine* line = m_bar.GetLine();
    if (line == nullptr || line->m_numStaves <= 0 || code < 0)
        return;
    if (code > 10 && code != BRACKETED_BARLINE)
        return;
    if (code == 6 && (gPrinting || ! m_bar.GetScore()->m_settings.showInvisibles))
        return;
    gArtist->SetMusicFont (static_cast<float> (line->GetMusicFontSize()), 0);
    const float thickness = GetThickness();
    const int last = line->m_numStaves - 1;
    int s = 0;
    while (s <= last)
    {
        while (s <= last && ! TakesBarline (*line, s))
            ++s;
        if (s > last)
            break;
        const int first = s;
        int end = s;
        while (end < last && JoinsBelow (*line->GetStaff (end)))
            ++end;
        int bottom = end;
        while (bottom > first && ! TakesBarline (*line, bottom))
            --bottom;
        DrawGroup (*line, first, bottom, static_cast<float> (x), code, side, thickness);
        s = end + 1;
    }
}

// The barline of one group of staves, in the group's own size when it is a
// single staff of another size, and only when it meets the repaint area.
void CBarDrawing::DrawGroup (const CLine& line, int first, int last, float x, int code, int side, float thickness)
{
    const CStaff& top = *line.GetStaff (first);
    const CStaff& bottom = *line.GetStaff (last);
    const int yTop = BarlineTop (top);
    const int yBottom = bottom.GetBottomLineY (-1);
    const int systemFont = line.GetMusicFontSize();
    const int staffFont = static_cast<int> (3.0f * top.GetFontSize (0));
    const bool ownSize = first == last && staffFont != systemFont;
    if (ownSize)
    {
        gArtist->SetMusicFont (static_cast<float> (staffFont), 0);
        thickness = GetStaffThickness (top);
    }
    if (yBottom >= gUpdateRect.m_y && yTop <= gUpdateRect.m_y + gUpdateRect.m_height)
    {
        switch (code)
        {
            case 2: case 3: case 9: case 10:
            {
                gArtist->DrawBarline (x, static_cast<float> (yTop), static_cast<float> (yBottom), code, side, thickness);
                const float gap = static_cast<float> (gArtist->GetGlyphWidth (MusicGlyphs::HEAVY_BARLINE));
                float dx = 0.0f;
                if (code == 3 || code == 10)
                    dx = x - static_cast<float> (gArtist->GetGlyphWidth (MusicGlyphs::FINAL_BARLINE)) - (side != 2 ? gap / 2.0f : gap)
                         - static_cast<float> (gArtist->GetGlyphWidth (MusicGlyphs::REPEAT_DOTS));
                else
                    dx = x + static_cast<float> (gArtist->GetGlyphWidth (MusicGlyphs::REVERSE_FINAL_BARLINE)) + (side != 0 ? gap / 2.0f : gap);
                DrawRepeatDots (line, first, last, dx);
                break;
            }
            case 5:
                gArtist->DrawStyledLine (x, static_cast<float> (yTop), x, static_cast<float> (yBottom), 1, thickness);
                break;
            case 6:
            {
                const float shifted = side == 0 ? x + thickness / 2.0f : x - thickness / 2.0f;
                gArtist->SetPaletteColour (INVISIBLE_BARLINE_COLOUR);
                gArtist->DrawVBar (shifted, static_cast<float> (yTop), static_cast<float> (yBottom), 1.0f, 1);
                gArtist->SetPaletteColour (0);
                break;
            }
            case BRACKETED_BARLINE:
                gArtist->DrawBarline (x, static_cast<float> (yTop), static_cast<float> (yBottom), 8, side, thickness);
                gArtist->DrawGlyph (x, static_cast<float> (yTop), MusicGlyphs::BRACKET_TOP);
                gArtist->DrawGlyph (x, static_cast<float> (yBottom), MusicGlyphs::BRACKET_BOTTOM);
                break;
            default:
                gArtist->DrawBarline (x, static_cast<float> (yTop), static_cast<float> (yBottom), code, side, thickness);
                break;
        }
    }
    if (ownSize)
        gArtist->SetMusicFont (static_cast<float> (systemFont), 0);
}

// The dots U+E043 on each row of every shown staff of the group.
void CBarDrawing::DrawRepeatDots (const CLine& line, int first, int last, float dx)
{
    gArtist->PushFont();
    for (int s = first; s <= last; ++s)
    {
        if (! line.IsStaffShown (s))
            continue;
        const CStaff& staff = *line.GetStaff (s);
        const float f = 3.0f * staff.GetFontSize (0);
        gArtist->SetMusicFont (f, 0);
        for (int j = 0; j < staff.GetRowCount(); ++j)
            gArtist->DrawGlyph (dx, static_cast<float> (staff.GetTop (j)) + 0.66f * f, MusicGlyphs::REPEAT_DOTS);
    }
    gArtist->PopFont();
}

// The handle of a barline while systems are selected, not on a start repeat.
void CBarDrawing::DrawBarlineHandle (int x)
{
    CScore* score = m_bar.GetScore();
    const CLine* line = m_bar.GetLine();
    if (IsOutputOnly() || score == nullptr || line == nullptr)
        return;
    if (score->GetContext().m_flags[TScoreContext::FLAG_SYSTEMS_SELECTED] == 0 || m_bar.HasStartRepeat())
        return;
    gArtist->SaveGraphicsState();
    gArtist->SetColour (juce::Colour (BARLINE_HANDLE_COLOUR));
    gArtist->DrawHandle (x, line->GetTop() - 1, static_cast<int> (m_bar.Scale (3.0f)), m_bar.IsLocked());
    gArtist->RestoreGraphicsState();
}

// The measure's meter on every drawn staff without a hidden meter: on the
// row of its type for a large meter over a two- or three-row staff.
void CBarDrawing::DrawMeter()
{
    const int x = m_bar.GetLeft() + m_bar.GetLeftGap() + m_bar.GetSlotGap();
    TBarMeter record { m_bar.m_hollywoodYOffset, m_bar.m_topGapOffset, m_bar.m_bottomGapOffset, 0 };
    DrawMeterAt (x, m_bar.m_meter, record);
}

// A meter at x on every drawn staff without a hidden meter: on the row of
// its type for a large meter over a two- or three-row staff; the large
// meter's connectors after all staves.
void CBarDrawing::DrawMeterAt (int x, const TMeter& meter, TBarMeter& record)
{
    CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return;
    const bool large = (meter.m_flags2 & TMeter::FLAG2_IS_HOLLYWOOD) != 0;
    for (int s = 0; s < line->m_numStaves; ++s)
    {
        CStaff& staff = *line->GetStaff (s);
        if ((staff.m_flagsA & CStaff::FLAGA_IN_VIEW) == 0 || (staff.m_flagsB & CStaff::FLAGB_HIDE_METER) != 0)
            continue;
        if (large && (staff.m_staffType == 1 || staff.m_staffType == 2))
            staff.DrawMeter (x, staff.m_staffType, meter, &record);
        else
            for (int row = 0; row < staff.GetRowCount(); ++row)
                staff.DrawMeter (x, row, meter, &record);
    }
    if (large)
        line->DrawHollywoodConnectors (m_bar);
}

// The track-bars of the drawn staves; the measure's reach of spanning items
// never shrinks while it is drawn again.
void CBarDrawing::DrawTrackBars()
{
    m_bar.LinkChain();
    gArtist->SetMusicFont (-1.0f, -1);
    int reach = m_bar.m_maxCrossBar;
    m_bar.m_maxCrossBar = 0;
    FillChainBars();
    CScore* score = m_bar.GetScore();
    const CLine* line = m_bar.GetLine();
    if (score != nullptr && line != nullptr)
        for (int i = 0; i < score->GetNumTracks() && i < line->m_numStaves; ++i)
        {
            const CStaff* staff = line->GetStaff (i);
            CTrkBar* trkBar = score->GetTrkBar (i, m_bar.m_number);
            if (staff == nullptr || trkBar == nullptr || (staff->m_flagsA & CStaff::FLAGA_IN_VIEW) == 0)
                continue;
            trkBar->LinkChain();
            trkBar->Draw();
            reach = std::max<int> (reach, m_bar.m_maxCrossBar);
        }
    m_bar.m_maxCrossBar = static_cast<std::int16_t> (reach);
    if (line != nullptr && line->m_firstBar == m_bar.m_number && m_bar.m_number > 0)
        DrawCrossSystem();
    gArtist->SetPaletteColour (0);
}

// The ties that reach the system's first measure from the last measure of
// the system before: each drawn once as a continuation, from a copy that
// starts at the measure's left edge.
void CBarDrawing::DrawCrossSystem()
{
    CScore* score = m_bar.GetScore();
    const CLine* line = m_bar.GetLine();
    CTrkBar* current = gCurTrkBar;
    const bool showHidden = score->m_settings.showInvisibles && ! gPrinting;
    for (int p = m_bar.m_number - 1; p >= 0; --p)
    {
        CBar* earlier = score->GetBar (p);
        if (earlier == nullptr || earlier->m_number + earlier->m_maxCrossBar < m_bar.m_number)
            continue;
        for (int t = 0; t < score->GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = score->GetTrkBar (t, p);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            if (t == 0 && earlier->GetItems() != nullptr)
                for (CBarItem* item : earlier->GetItems()->GetLiveRecords())
                    if (item->GetType() != TItemType::BEATCHART_OBJ && item->GetType() != TItemType::BARNUMBER_OBJ
                        && (! item->IsHidden() || showHidden))
                        CBarDrawing (*earlier).DrawSpanningItem (*item, line->m_number);
            if (trkBar->GetItems() != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if (item->GetType() != TItemType::TIE_OBJ)
                        CBarDrawing (*earlier).DrawSpanningItem (*item, line->m_number);
        }
    }
    if (current != nullptr)
        current->LinkChain();
    for (int i = 0; i < score->GetNumTracks() && i < line->m_numStaves; ++i)
    {
        CTrkBar* previous = score->GetTrkBar (i, m_bar.m_number - 1);
        CTrkBar* own = score->GetTrkBar (i, m_bar.m_number);
        if (previous == nullptr || own == nullptr || previous->GetItems() == nullptr || ! line->GetStaff (i)->IsVisible())
            continue;
        for (CBarItem* item : previous->GetItems()->GetLiveRecords())
        {
            if (item->GetType() != TItemType::TIE_OBJ || item->GetBarSpan() != 1
                || item->GetRecordSize() < TieTypeField::TIE_HEIGHT + 2)
                continue;
            const std::unique_ptr<CScoreItem, decltype (&std::free)> copy (item->Clone(), &std::free);
            if (copy == nullptr)
                continue;
            auto& tie = static_cast<CBarItem&> (*copy);
            own->LinkChain();
            tie.SetSlotRaw (-1);
            auto* bytes = reinterpret_cast<std::uint8_t*> (copy.get());
            const auto put = [bytes] (int offset, int value) {
                const auto v = static_cast<std::int16_t> (value);
                std::memcpy (bytes + offset, &v, sizeof (v));
            };
            std::int16_t height = 0;
            std::memcpy (&height, bytes + TieTypeField::TIE_HEIGHT, sizeof (height));
            put (TieTypeField::BAR_SPAN, 0);
            put (TieTypeField::END_SLOT, 0);
            put (TieTypeField::H_OFFSET, CONTINUED_TIE_START);
            put (TieTypeField::END_H_OFFSET, CONTINUED_TIE_END);
            put (TieTypeField::TIE_HEIGHT,
                 height <= 0 ? -CONTINUED_TIE_SMALL : (tie.GetPartStaffPos (0) % 2 != 0 ? CONTINUED_TIE_SMALL : CONTINUED_TIE_HEIGHT));
            tie.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_SELECTED);
            tie.DrawBody (true);
        }
    }
    if (current != nullptr)
        current->LinkChain();
}

// The measures from this one on, as the notes and rests of its track-bars
// read them: note area, length and the step to the next system.
void CBarDrawing::FillChainBars()
{
    CScore* score = m_bar.GetScore();
    gChainView.bars.clear();
    if (score == nullptr)
        return;
    const int numBars = score->GetNumBars();
    const int end = std::min (numBars, m_bar.m_number + MAX_CHAIN_BARS);
    for (int b = m_bar.m_number; b < end; ++b)
    {
        const CBar* bar = score->GetBar (b);
        const CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
        if (line == nullptr)
            break;
        TChainBar entry;
        entry.noteLeft = bar->GetNotesLeft();
        entry.width = bar->GetNotesSpan();
        entry.length = bar->GetLength();
        entry.last = b == numBars - 1;
        entry.lastOfSystem = line->m_firstBar + line->m_numBars - 1 == b;
        entry.showBeatChart = (bar->m_flags & CBar::SHOW_BEAT_CHART) != 0;
        if (entry.lastOfSystem && ! entry.last)
            if (const CBar* next = score->GetBar (b + 1))
                entry.gapToNext = line->GetRight() - next->GetLeft();
        gChainView.bars.push_back (entry);
    }
}

// The system's barline thickness: the engraver's barline width at the
// measure's scale, wider while the Raziro set is active.
float CBarDrawing::GetThickness() const
{
    const float w = m_bar.ScaleToSixteenths (gEngraver.barLineUnits);
    return gRaziroFontSetActive ? w * 1.3f : w;
}

// A staff's barline thickness at its own size.
float CBarDrawing::GetStaffThickness (const CStaff& staff) const
{
    const float w = staff.Scale (static_cast<float> (gEngraver.barLineUnits), 0) / 16.0f;
    return gRaziroFontSetActive ? w * 1.3f : w;
}

// The measure ends its system.
bool CBarDrawing::IsLastOfSystem() const
{
    const CLine* line = m_bar.GetLine();
    return line != nullptr && line->m_firstBar + line->m_numBars - 1 == m_bar.m_number;
}

// The measure starts its system.
bool CBarDrawing::IsFirstOfSystem() const
{
    const CLine* line = m_bar.GetLine();
    return line != nullptr && line->m_firstBar == m_bar.m_number;
}

// Draws an item of this measure on system n of its span, with the measures
// from this one re-attached there (CBarItemDrawing::ForEachSystem puts them
// back on every path). A span past the score's end is clamped first.
void CBarDrawing::DrawSpanningItem (CBarItem& item, int n)
{
    CScore* score = m_bar.GetScore();
    gContinuation = 0;
    int k = std::min (item.GetBarSpan(), MAX_SPAN_BARS - 1);
    if (score == nullptr || k <= 0)
        return;
    const int last = score->GetNumBars() - 1;
    if (m_bar.m_number + k > last)
    {
        k = last - m_bar.m_number;
        item.SetEnd (k, MAX_SLOT);
    }
    const CBar* end = score->GetBar (m_bar.m_number + k);
    if (end == nullptr || end->m_lineIndex == m_bar.m_lineIndex)
        return;
    const bool isNote = item.GetType() == TItemType::NOTE_OBJ;
    CBar* const previousBar = gCurBar;
    m_bar.LinkChain();
    CBarItemDrawing (item).ForEachSystem ([this, &item, n, isNote] {
        if (gContinuation == 0 || gCurLine == nullptr || gCurLine->m_number != n)
            return false;
        // A note stays on its system; what reaches on are its trills, from
        // one music-font size left of its measure's (now moved) left edge,
        // but not before the system's first measure: the moved measure lies
        // left of the system, where nothing of it is drawn.
        if (isNote)
        {
            const int x = m_bar.GetLeft() - static_cast<int> (gCurStaff != nullptr ? gCurStaff->GetFontSize (0) : 0.0f);
            const CBar* opening = m_bar.GetScore()->GetBar (gCurLine->m_firstBar);
            item.DrawContinuation (opening != nullptr ? std::max (x, opening->GetLeft()) : x);
        }
        else
            item.Draw();
        return true;
    });
    if (previousBar != nullptr && previousBar != &m_bar)
        previousBar->LinkChain();
}

// The first shown staff's track-bar current; a hidden measure draws only
// its jumpers; every other bar-level item is drawn or, for texts and
// expressions, left to the page; then the governing bar number.
void CBarDrawing::DrawBarItems()
{
    CScore* score = m_bar.GetScore();
    CLine* line = m_bar.GetLine();
    if (score == nullptr || line == nullptr || line->m_numStaves <= 0)
        return;
    const int first = std::clamp (line->GetFirstStaff(), 0, line->m_numStaves - 1);
    CTrkBar* trkBar = score->GetTrkBar (first, m_bar.m_number);
    if (trkBar != nullptr)
        trkBar->LinkChain();
    gCurStaff = line->GetStaff (first);
    CItemArray* items = m_bar.GetItems();
    if (items == nullptr)
        return;
    if (m_bar.IsHidden())
    {
        for (CBarItem* item : items->GetLiveRecords())
            if (item->GetType() == TItemType::JUMPER_OBJ || item->GetType() == TItemType::TEXTJUMPER_OBJ)
            {
                item->LinkStaff();
                item->Draw();
            }
        return;
    }
    const bool showHidden = score->m_settings.showInvisibles && ! gPrinting;
    for (CBarItem* item : items->GetLiveRecords())
    {
        const TItemType type = item->GetType();
        if (type == TItemType::BEATCHART_OBJ)
        {
            if ((m_bar.m_flags & CBar::SHOW_BEAT_CHART) != 0 && ! gPrinting && m_bar.m_multiBarAmount == 0)
            {
                item->LinkStaff();
                item->Draw();
            }
            continue;
        }
        if (item->IsHidden() && ! showHidden)
            continue;
        gDrawHidden = item->IsHidden();
        item->LinkStaff();
        if (type == TItemType::EXPRESSION_OBJ && item->GetRecordSize() > ExpressionField::FLAGS)
            reinterpret_cast<std::uint8_t*> (item)[ExpressionField::FLAGS] |= 0x04;
        if (type == TItemType::BARNUMBER_OBJ)
        {
            if (ShowsBarNumber (*item))
                item->Draw();
        }
        else if (type == TItemType::PAGETEXT_OBJ || type == TItemType::TEXT_OBJ || type == TItemType::EXPRESSION_OBJ)
            gDeferredItems.push_back ({ item, nullptr, &m_bar });
        else
            item->Draw();
        gDrawHidden = false;
        m_bar.m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (m_bar.m_maxCrossBar, item->GetBarSpan()));
    }
    // The text an editor is making for the measure, drawn with its texts.
    if (CBarItem* edited = m_bar.m_pEditItem; edited != nullptr)
    {
        edited->LinkStaff();
        gDeferredItems.push_back ({ edited, nullptr, &m_bar });
    }
    if (trkBar != nullptr)
        trkBar->LinkChain();
    DrawGoverningBarNumber();
}

// A pickup measure that does not close with an end repeat is not counted
// (the measure after it is measure 1), so it shows no number, whichever
// measures the item numbers: numbering it too gave the pickup the number
// of the measure after it, a "1" over the pickup that opens a score.
bool CBarDrawing::ShowsBarNumber (const CBarItem&) const
{
    const int right = m_bar.GetRightType();
    return ! m_bar.IsPickup() || right == 3 || right == 10;
}

// The bar number of the measure that governs this one, drawn here.
void CBarDrawing::DrawGoverningBarNumber()
{
    CScore* score = m_bar.GetScore();
    if (m_bar.m_pBarNumberItem != nullptr || m_bar.m_barNumberBar < 0 || gMultiRestShowsRange)
        return;
    CBar* governing = score->GetBar (m_bar.m_barNumberBar);
    if (governing == nullptr)
        return;
    governing->LinkItems();
    CBarItem* number = governing->m_pBarNumberItem;
    if (number == nullptr || ! ShowsBarNumber (*number))
        return;
    number->LinkStaff();
    number->Draw();
}

// The next measure's key signatures that warn of a change, at this
// measure's end (past the barline when the next measure opens a system),
// then its meter when it shows at breaks.
void CBarDrawing::DrawWarnings()
{
    CScore* score = m_bar.GetScore();
    CLine* line = m_bar.GetLine();
    CBar* next = score != nullptr ? score->GetBar (m_bar.m_number + 1) : nullptr;
    if (line == nullptr || next == nullptr)
        return;
    const CLine* nextLine = next->GetLine();
    const bool opensSystem = nextLine != nullptr && nextLine->m_firstBar == next->m_number;
    if (m_bar.IsHidden() && ! opensSystem)
        return;
    int b = 0;
    switch (m_bar.GetRightType())
    {
        case 1: b = 50; break;
        case 4: case 7: b = 100; break;
        case 2: case 3: case 9: case 10: b = 150; break;
        default: break;
    }
    const int right = m_bar.GetRight();
    const CStaff* firstStaff = line->GetStaff (line->GetFirstStaff());
    float c = static_cast<float> (right) + (firstStaff != nullptr ? firstStaff->GetFontSize (0) : 0.0f);
    int widest = 0;
    for (int t = 0; t < score->GetNumTracks() && t < line->m_numStaves; ++t)
    {
        CTrkBar* own = score->GetTrkBar (t, m_bar.m_number);
        CTrkBar* following = score->GetTrkBar (t, next->m_number);
        const CTrack* track = score->GetTrack (t);
        if (own == nullptr || following == nullptr || following->GetItems() == nullptr || track == nullptr)
            continue;
        own->LinkChain();
        if (! track->GetStaffFlag (CTrack::STAFF_FLAG_DRAW_KEY_SIGS))
            continue;
        for (CBarItem* item : following->GetItems()->GetLiveRecords())
        {
            if (item->GetType() != TItemType::KEYSIG_OBJ || item->GetRecordSize() <= KeySigField::ATONAL)
                continue;
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (item);
            const std::uint8_t flags = bytes[KeySigField::FLAGS];
            const bool beforeBar = (flags & KeySigField::BEFORE_BAR) != 0 && (flags & KeySigField::DONT_SHOW) == 0;
            if ((flags & KeySigField::COURTESY) != 0 || (flags & KeySigField::WARNING) == 0 || ! (beforeBar || opensSystem))
                continue;
            item->LinkStaff();
            const CStaff& staff = *line->GetStaff (t);
            if (! staff.IsVisible())
                continue;
            c = opensSystem ? static_cast<float> (right) + staff.GetFontSize (0)
                            : static_cast<float> (right) - staff.Scale (static_cast<float> (b), 0) / 16.0f;
            if ((flags & KeySigField::OPAQUE) != 0)
            {
                const int x1 = static_cast<int> (c - staff.Scale (25.0f, 0) / 16.0f);
                const int x2 = static_cast<int> (static_cast<float> (line->GetRight()) - staff.Scale (75.0f, 0) / 16.0f);
                const int top = staff.GetTopLineY (0);
                gArtist->EraseRect (CRect { x1, top, std::max (0, x2 - x1), staff.GetBottomLineY (-1) - top + 1 });
                staff.DrawLinesBetween (x1, x2);
            }
            gArtist->SetMusicFont (staff.GetFontSize (0) * 3.0f, 0);
            const int cancel = (flags & KeySigField::CANCEL_MASK) >> KeySigField::CANCEL_SHIFT;
            for (int row = 0; row < staff.GetRowCount(); ++row)
                if (! staff.IsRowHidden (row))
                    staff.DrawKeySig (static_cast<int> (c), static_cast<int> (c), static_cast<std::int8_t> (bytes[KeySigField::VALUE]),
                                      static_cast<std::int8_t> (bytes[KeySigField::PREV_KEY]), bytes[KeySigField::CLEF], cancel,
                                      opensSystem ? 2 : 0, ! opensSystem, row, -1);
            // Its stored width leaves out the naturals that cancel the old
            // key before the barline; drawn here, they take room too.
            widest = std::max (widest, GetKeySigNumSymbols (*item));
        }
    }
    if ((next->m_meter.m_flags2 & TMeter::FLAG2_SHOW_AT_BREAKS) != 0 && opensSystem)
    {
        const int h = widest > 0 ? widest * 100 + gEngraver.keyToOther : 100;
        const double view = gPrinting ? 4.0 / 16.0 : (score->GetZoom() + 25) / 1600.0;
        const double m = line->m_maxSpacing * view;
        const int x = static_cast<int> (c + static_cast<float> (h * m / 100.0));
        TBarMeter record { next->m_hollywoodYOffset, next->m_topGapOffset, next->m_bottomGapOffset, 0 };
        DrawMeterAt (x, next->m_meter, record);
    }
    m_bar.LinkChain();
}

// Items of this measure that may reach into the repainted area from
// outside it: symbols, page texts, slurs, texts, barres, pictures and
// whatever reaches over later measures (a wedge, a line) whose bounds meet
// the area widened by six units.
void CBarDrawing::DrawReachingItems()
{
    CScore* score = m_bar.GetScore();
    if (score == nullptr)
        return;
    const int m = static_cast<int> (m_bar.Scale (6.0f));
    const juce::Rectangle<int> area (gUpdateRect.m_x - m, gUpdateRect.m_y - m, std::max (0, gUpdateRect.m_width + 2 * m),
                                     std::max (0, gUpdateRect.m_height + 2 * m));
    const bool shown = ! m_bar.IsHidden() && m_bar.m_multiBarAmount == 0;
    const bool showHidden = score->m_settings.showInvisibles && ! gPrinting;
    for (int t = 0; t < score->GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = score->GetTrkBar (t, m_bar.m_number);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            const TItemType type = item->GetType();
            const bool textual = type == TItemType::PAGETEXT_OBJ || type == TItemType::TEMPO_OBJ || type == TItemType::TEXT_OBJ;
            if (! shown && ! textual)
                continue;
            const bool reaches = (type == TItemType::SYMBOL_OBJ && ! IsBarTypeSymbol (*item)) || type == TItemType::PAGETEXT_OBJ
                                 || type == TItemType::SLUR_OBJ || type == TItemType::TEXT_OBJ || type == TItemType::BARRE_OBJ
                                 || type == TItemType::GRAPHICIMAGE_OBJ || item->GetBarSpan() > 0;
            if (! reaches || (item->IsHidden() && ! showHidden && ! item->IsSelected()))
                continue;
            juce::Rectangle<int> bounds;
            item->GetBounds (bounds);
            if (! bounds.intersects (area))
                continue;
            item->LinkStaff();
            item->Draw();
        }
    }
    if (gCurStaff != nullptr)
        gArtist->SetMusicFont (gCurStaff->GetFontSize (0) * 3.0f, 0);
}

// The measure's ending, when its span reaches into the repainted area.
void CBarDrawing::DrawEndingSpan()
{
    CScore* score = m_bar.GetScore();
    CBarItem* ending = m_bar.m_pEndingItem;
    if (score == nullptr || ending == nullptr)
        return;
    ending = m_bar.FindEnding();
    if (ending == nullptr)
        return;
    const CBar* end = score->GetBar (std::min (score->GetNumBars() - 1, m_bar.m_number + ending->GetBarSpan()));
    if (end == nullptr)
        return;
    if (gUpdateRect.m_x + gUpdateRect.m_width >= m_bar.GetLeft() && end->GetRight() >= gUpdateRect.m_x)
    {
        m_bar.LinkChain();
        ending->LinkStaff();
        ending->Draw();
    }
}
