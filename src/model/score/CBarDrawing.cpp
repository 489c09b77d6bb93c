#include "model/score/CBarDrawing.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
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

    // Whether page output is being made: printing, playing or a page picture.
    bool IsOutputOnly() { return gPrinting || gPlaying || gExportingImage; }

    // The y of a staff's top line for barlines.
    int BarlineTop (const CStaff& staff)
    {
        const int n = staff.m_lineMap == CStaff::FIVE_LINES ? 2 : staff.GetTopLineIndex() - 8;
        return staff.GetTop (0) - n * static_cast<int> (staff.GetSpaceSize (0) + 0.499f);
    }
}

// Links the measure and draws, in order, the meter, the barlines (or a
// hidden measure's break marker), the track-bars and the bar-level items.
void CBarDrawing::Draw()
{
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
    const CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return;
    const int x = m_bar.GetLeft() + m_bar.GetLeftGap() + m_bar.GetSlotGap();
    const bool large = (m_bar.m_meter.m_flags2 & TMeter::FLAG2_IS_HOLLYWOOD) != 0;
    TBarMeter record { m_bar.m_hollywoodYOffset, m_bar.m_topGapOffset, m_bar.m_bottomGapOffset, 0 };
    for (int s = 0; s < line->m_numStaves; ++s)
    {
        CStaff& staff = *line->GetStaff (s);
        if ((staff.m_flagsA & CStaff::FLAGA_IN_VIEW) == 0 || (staff.m_flagsB & CStaff::FLAGB_HIDE_METER) != 0)
            continue;
        if (large && (staff.m_staffType == 1 || staff.m_staffType == 2))
            staff.DrawMeter (x, staff.m_staffType, m_bar.m_meter, &record);
        else
            for (int row = 0; row < staff.GetRowCount(); ++row)
                staff.DrawMeter (x, row, m_bar.m_meter, &record);
    }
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
