/*
 * Resolves a point in view units to the part of one system that lies there: a bracket, a large
 * meter, a group name, a track, a measure or a staff row. The tests do not call one another, so
 * their order is up to the caller. Most link the system's chain first and then ask staves,
 * measures or the drawing code for current geometry. Rectangle tests stop at the first match,
 * while the row search compares distances. HitStaff also reads its context, whose track and filter
 * fields must be set beforehand.
 */
#include "model/score/CLineHitTest.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/NoteCodeLinks.h"
#include "model/score/CLine.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "model/score/CTrackNameLayout.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // x ≤ px < x + width and y ≤ py < y + height.
    bool Holds (const CRect& rect, juce::Point<int> point)
    {
        // The right and lower edges are excluded, so touching rectangles never both claim a point,
        // and one of zero width or height holds nothing. With x 10 and width 5, the points 10 to
        // 14 match.
        return point.x >= rect.m_x && point.x < rect.m_x + rect.m_width && point.y >= rect.m_y
               && point.y < rect.m_y + rect.m_height;
    }
}

// The first bracket rectangle that holds the point.
bool CLineHitTest::HitBracket (juce::Point<int> point, int& staff)
{
    CLine& l = m_line;
    l.LinkChain();
    // Only this global is reset; after a miss gHitPart, gHitIndex and the out staff keep their
    // earlier values.
    gHitIndex2 = -1;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        const CStaff* s = l.GetStaff (i);
        for (int k = 0; s != nullptr && k < CStaff::NUM_BRACKETS; ++k)
        {
            if (s->m_brackets[k].type == TBracket::NONE || ! Holds (l.GetBracketRect (i, k), point))
                continue;
            gHitPart = k;
            gHitIndex = i;
            gHitIndex2 = 0;
            staff = i;
            // Relies on staves running from top to bottom. With top lines at 100, 200 and 300 and
            // the point at 250, staff 1 is accepted and staff 2 ends the loop, leaving 1. Staff 0
            // is the floor even for a point above it.
            for (int j = 1; j < l.m_numStaves; ++j)
            {
                if (l.GetStaff (j)->GetTopLineY (0) > point.y)
                    break;
                gHitIndex2 = j;
            }
            return true;
        }
    }
    return false;
}

// The joining strokes as drawn; the bands above and below the meters of a
// text-font meter, 2a wide from half a width left of the meter's middle.
bool CLineHitTest::HitHollywoodMeter (juce::Point<int> point, int& staff)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr)
        return false;
    l.LinkChain();
    CLineDrawing drawing (l);
    const int end = std::min (l.m_firstBar + l.m_numBars, score->GetNumBars());
    float a = -1.0f;
    for (int b = std::max (0, l.m_firstBar); b < end; ++b)
    {
        CBar& bar = *score->GetBar (b);
        // The system's first measure is tested even when hidden or without the meter flag; later
        // ones must be shown and carry it.
        if (! bar.m_meter.IsHollywood()
            || (b != l.m_firstBar && (bar.IsHidden() || (bar.m_flags & CBar::SHOW_METER) == 0)))
            continue;
        // The negative start value means not yet measured. The width comes from the first measure
        // that gets this far and serves the later ones too.
        if (a < 0.0f)
            a = drawing.GetHollywoodWidth (bar);
        const auto hit = [&] (int s, int part)
        {
            gCurBar = &bar;
            gHitPart = part;
            staff = s;
            return true;
        };
        // Strokes are tested before the bands, so a stroke wins where the two overlap.
        for (const THollywoodConnector& c : drawing.GetHollywoodConnectors (bar, false))
            if (Holds (c.rect, point))
                return hit (c.staff, 1);
        if (! bar.m_meter.IsAlternateFont())
            continue;
        // The meter's x is cut to a whole number before half the width is taken off: x 200.7 and a
        // 30 give 185, and a band 60 wide.
        const int x0 = static_cast<int> (static_cast<float> (static_cast<int> (drawing.GetHollywoodX (bar))) - a / 2.0f);
        const int w = static_cast<int> (2.0f * a);
        for (int i = 0; i < l.m_numStaves; ++i)
        {
            const CStaff* r = l.GetStaff (i);
            const CTrack* track = l.GetTrack (i);
            if (r == nullptr || track == nullptr || ! l.IsStaffShown (i) || ! track->GetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS))
                continue;
            const int m = r->GetTop (0);
            const int t = r->m_meterPos;
            const int T = r->GetTop (r->GetLargeMeterRow());
            // The meter position serves as both offset and height, so the band ends just above the
            // middle line: m 300 and t 40 cover 260 to 299.
            if (Holds ({ x0, m - t, w, t }, point))
                return hit (i, 2);
            if (Holds ({ x0, T, w, t }, point))
                return hit (i, 3);
        }
    }
    return false;
}

// A group name's text box: anchored as drawn, a font size high.
bool CLineHitTest::HitGroupName (juce::Point<int> point, int& index)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr || l.m_numStaves <= 0)
        return false;
    l.LinkChain();
    gArtist->PushFont();
    const TFontInfo font = CTrackNameLayout::GetNameFont (*score);
    gArtist->SetFontInfo (font);
    const bool firstSystem = l.m_number == 0;
    bool hit = false;
    // A match ends the loop through the flag instead of returning, so the pushed font is always
    // popped.
    for (int i = 0; i < static_cast<int> (score->m_groupNames.size()) && ! hit; ++i)
    {
        const TGroupName& group = score->m_groupNames[static_cast<std::size_t> (i)];
        const CStaff* top = l.GetStaff (group.topTrack);
        // A group may reach past the system's last staff, so its lower end is limited to that
        // staff.
        const CStaff* bottom = l.GetStaff (std::min (group.bottomTrack, l.m_numStaves - 1));
        if (top == nullptr || bottom == nullptr)
            continue;
        const int w = gArtist->GetStringWidth (group.name);
        int x = l.GetNameX (0) + l.ToViewUnits (firstSystem ? group.nameHOffset : group.abbrHOffset);
        // With the anchor at 200 and a width of 60, a right-justified name starts at 140 and a
        // centred one at 170.
        x -= score->m_settings.rightJustifyTrackNames ? w : w / 2;
        const int y = (top->GetTopLineY (0) + bottom->GetBottomLineY (-1)) / 2
                      + l.ToViewUnits (firstSystem ? group.nameVOffset : group.abbrVOffset) - font.m_size / 2;
        if (Holds ({ x, y, w, font.m_size }, point))
        {
            index = i;
            gHitPart = i;
            hit = true;
        }
    }
    gArtist->PopFont();
    return hit;
}

// The first track whose name area holds the point.
bool CLineHitTest::FindTrackAt (juce::Point<int> point, int& index)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr)
        return false;
    gCurLine = &l;
    for (int i = 0; i < score->GetNumTracks(); ++i)
        if (Holds (CTrackNameLayout::GetNameRect (*score->GetTrack (i), l), point))
        {
            index = i;
            return true;
        }
    return false;
}

// The shown measure under x (the last shown one right of all), and the
// position, clock and beat there.
bool CLineHitTest::HitStaff (juce::Point<int> point, TScoreContext& context)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr || l.m_numBars <= 0)
        return false;
    l.LinkChain();
    const int end = std::min (l.m_firstBar + l.m_numBars, score->GetNumBars());
    CBar* hit = nullptr;
    CBar* lastShown = nullptr;
    for (int b = std::max (0, l.m_firstBar); b < end && hit == nullptr; ++b)
    {
        CBar* bar = score->GetBar (b);
        if (bar->IsHidden())
            continue;
        lastShown = bar;
        // A right edge belongs to the next measure: with edges at 300 and 500, x 300 picks the
        // second. A point left of the system picks the first shown measure.
        if (bar->GetRight() > point.x)
            hit = bar;
    }
    if (hit == nullptr)
        hit = lastShown;
    if (hit == nullptr)
        return false;
    // The fallback track is used only for the lookup; the context's own track stays -1.
    const int track = context.m_track == -1 ? score->GetContext().m_track : context.m_track;
    context.m_measure = hit->m_number;
    const int position = std::clamp (hit->XToPos (point.x, false), 0, 1023);
    context.m_hPos = position;
    // The clock the staff and voice reach at the position (the end of the
    // head left of it): a Shift-click right of a measure's last note
    // reaches past it, not only as far as that note's duration.
    CTrkBar* trkBar = score->GetTrkBar (track, hit->m_number);
    const TItemSV filter { context.m_filterStaff, context.m_filterVoice };
    // Without a linked lookup or a track measure, the clock is proportional to the position,
    // rounded to nearest. Position 1023 in a measure of 400 clocks gives 400, where plain
    // truncation would give 399.
    const int clock = trkBar != nullptr && gNoteCodeLinks.voiceClockAtSlot != nullptr
                          ? gNoteCodeLinks.voiceClockAtSlot (*trkBar, filter, position)
                          : (position * hit->GetLength() + 512) / 1024;
    context.m_clock = clock;
    // A beat length of zero or less becomes 1 to keep the division valid. Beats count from 0:
    // clock 100 with 48 per beat is beat 2.
    const int beat = hit->m_meter.m_beatClocks > 0 ? hit->m_meter.m_beatClocks : 1;
    context.m_beat = clock / beat;
    context.m_hitValues[1] = hit->GetItemXOffset (point.x, position, gCurPage);
    return true;
}

// The nearest row's middle line among the shown staves.
int CLineHitTest::FindStaffRow (juce::Point<int> point, int& row)
{
    CLine& l = m_line;
    l.LinkChain();
    int best = -1;
    int bestRow = row;
    int distance = 0;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        if (! l.IsStaffShown (i))
            continue;
        const CStaff& s = *l.GetStaff (i);
        for (int r = 0; r < s.GetRowCount(); ++r)
        {
            const int d = std::abs (s.GetTop (r) - point.y);
            // The strict comparison keeps the earlier row on a tie: with middle lines at 100 and
            // 140 and y 120, the row at 100 stays if it was met first.
            if (best < 0 || d < distance)
            {
                best = i;
                bestRow = r;
                distance = d;
                if (d == 0)
                {
                    row = r;
                    return i;
                }
            }
        }
    }
    if (best < 0)
        return 0;
    row = bestRow;
    return best;
}
