#include "items/CPedal.h"
#include "model/items/DragTaskLinks.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CBar.h"
#include "model/score/ScoreLinks.h"
#include "model/items/TDragInfo.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
    // Adds to an int16 field.
    void AddToPedalField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // The clock at a page x of a measure: the x as a position there, and
    // that position's clock.
    int PedalClockAtX (CBar& bar, int x)
    {
        return bar.PosToClock (bar.XToPos (x, false));
    }

    // The playback lengths of the measures from first up to (not with) last.
    int PedalBarsLength (CScore* score, int first, int last)
    {
        int length = 0;
        for (int b = first; b < last; ++b)
            if (CBar* bar = GetScoreBar (score, b))
                length += bar->GetLength();
        return length;
    }

    // A thick line between two points.
    void PedalLine (float x0, float y0, float x1, float y1, float thickness)
    {
        gArtist->DrawThickLine (x0, y0, x1, y1, thickness);
    }
}

// ---------------------------------------------------------------------------
// Making and points.

// See the header.
void CPedal::InitFromPlacement (int voice, int clock, int slot, int staff, int kind)
{
    std::memset (GetBytes() + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    SetType (PEDAL_OBJ);
    IBarItem (voice, clock, slot);
    SetStaff (staff);
    SetLength (RECORD_LENGTH);
    m_kind = static_cast<std::uint8_t> (kind);
    m_endSlot = static_cast<std::int16_t> (slot + 256);
    m_endVOffset = -300;
    SetAbove (true);
    SetEndStaffBits (staff);
    NameSustain();
    if (kind != NOTCHED)
        return;
    AddLength (POINT_LENGTH);
    m_numPoints = 1;
    GetPoint (0) = CBendPoint { 0, 0, 128, 0, 0, 0 };
    m_startVOffset = m_endVOffset = 0;
}

// Stored as the controller's number + 1.
void CPedal::NameSustain()
{
    m_playback.m_ctrlNum[0] = SUSTAIN_CONTROLLER + 1;
    m_playback.m_ctrlValue[0] = MAX_CONTROLLER_VALUE;
}

// Adjacent exchanges until ordered; then the end at least MIN_SLOTS on.
void CPedal::SortPoints()
{
    const int n = PointCount();
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i)
            if (GetPoint (i).m_slot > GetPoint (i + 1).m_slot)
            {
                std::swap (GetPoint (i), GetPoint (i + 1));
                swapped = true;
            }
    }
    if (m_endBar != 0)
        return;
    const int e = std::max (static_cast<int> (m_endSlot), m_slot + MIN_SLOTS);
    SetEnd (e / 1024, e % 1024);
}

// See the header.
void CPedal::DeletePoint (int i)
{
    const int n = PointCount();
    if (i < 1 || i > n)
    {
        m_flags |= BAR_ITEM_DELETED;
        return;
    }
    std::uint8_t* points = GetBytes() + RECORD_LENGTH;
    std::memmove (points + (i - 1) * POINT_LENGTH, points + i * POINT_LENGTH, static_cast<std::size_t> ((n - i) * POINT_LENGTH));
    m_numPoints = static_cast<std::int16_t> (n - 1);
    SetLength (GetSize());
}

// ---------------------------------------------------------------------------
// Drawing.

// See the header: the kind's marking, then its hooks, line and notches.
void CPedal::DrawShape (const juce::Point<int>* points, int count)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || count < 2)
        return;
    const int row = GetStaff();
    const float t = staff->PageToViewScaled (12, row);
    const int fs = static_cast<int> (staff->GetMusicFontSize (row));
    auto x0 = static_cast<float> (points[0].x);
    const auto y0 = static_cast<float> (points[0].y);
    const juce::Point<int> end = points[count - 1];
    const auto ex = static_cast<float> (end.x);
    const auto ey = static_cast<float> (end.y);
    if (m_kind == BRACKET)
    {
        PedalLine (x0, y0 - static_cast<float> (fs), x0, y0, t);
        PedalLine (x0 + 1.0f, y0, ex + t / 2.0f, ey, 1.25f * t);
        PedalLine (ex, ey - t / 2.0f, ex, ey + static_cast<float> (fs), t);
    }
    else
    {
        const bool texts = m_kind == WITH_SIGN && m_subType == UNA_CORDA;
        if (m_kind == WITH_SIGN)
        {
            if (texts)
            {
                gArtist->PushFont();
                gArtist->SetFont (gFallbackFont.m_id, ScaleLength (10.0f), 0, 0);
                gArtist->TextLeft (x0, y0, "Una Corda");
                x0 += static_cast<float> (gArtist->GetStringWidth ("Una Corda") + fs / 2);
            }
            else
            {
                const std::uint16_t glyph = m_subType == SOSTENUTO_SIGN ? SOSTENUTO_GLYPH : PEDAL_GLYPH;
                gArtist->DrawGlyph (x0, y0, glyph);
                x0 += static_cast<float> (gArtist->GetGlyphWidth (glyph) + fs / 2);
            }
        }
        int h = std::max (fs, 2);
        if (! IsAbove())
            h = -h;
        const int q = 3 * h / 4;
        const auto w = static_cast<float> (std::abs (q) / 2);
        if (m_kind == NOTCHED)
            PedalLine (x0, y0 - static_cast<float> (h), x0, y0, t);
        if (texts)
        {
            gArtist->TextLeft (ex, ey, "Tre Corde");
            gArtist->PopFont();
        }
        else
        {
            float ax = x0;
            float ay = y0;
            for (int i = 1; i + 1 < count; ++i)
            {
                const auto bx = static_cast<float> (points[i].x);
                const auto by = static_cast<float> (points[i].y);
                PedalLine (ax, ay, bx - w, by, t);
                PedalLine (bx - w, by + t, bx, by - static_cast<float> (q), t);
                PedalLine (bx, by - static_cast<float> (q), bx + w, by + t, t);
                ax = bx + w;
                ay = by;
            }
            PedalLine (ax, ay, ex + t, ey, t);
            gArtist->DrawVBar (ex, ey, ey - static_cast<float> (q), t, 1);
        }
    }
    const juce::Point<int> anchor = gDragging && gHitPart >= 0 && gHitPart < count ? points[gHitPart] : points[0];
    gTextAnchorX = anchor.x;
    gTextAnchorY = anchor.y;
}

// The sign or texts stand on the start point, as tall as the handle's box
// takes them (two music-font sizes).
juce::Rectangle<int> CPedal::GetInkBounds()
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    const CStaff* staff = gCurStaff;
    if (count < 2 || staff == nullptr)
        return {};
    const int row = GetStaff();
    const int fs = std::max (static_cast<int> (staff->GetMusicFontSize (row)), 2);
    const int t = static_cast<int> (std::ceil (1.25f * staff->PageToViewScaled (12, row)));
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i)
    {
        top = std::min (top, points[static_cast<std::size_t> (i)].y);
        bottom = std::max (bottom, points[static_cast<std::size_t> (i)].y);
    }
    if (m_kind == BRACKET)
    {
        top -= fs;
        bottom += fs;
    }
    else if (IsAbove())
        top -= fs;
    else
        bottom += fs;
    if (m_kind == WITH_SIGN)
        top = std::min (top, points[0].y - 2 * fs);
    const int left = points[0].x;
    const int right = points[static_cast<std::size_t> (count - 1)].x + (m_kind == WITH_SIGN && m_subType == UNA_CORDA ? 8 * fs : 0);
    return juce::Rectangle<int>::leftTopRightBottom (left, top, std::max (left, right), bottom).expanded (t);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// From the first to the last point, a music-font size above and below.
void CPedal::Ops::GetBounds (const CPedal& self, juce::Rectangle<int>& bounds)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = const_cast<CPedal&> (self).GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    const CStaff* staff = gCurStaff;
    if (count < 2 || staff == nullptr)
    {
        bounds = {};
        return;
    }
    const int fs = static_cast<int> (staff->GetMusicFontSize (self.GetStaff()));
    const auto first = points[0];
    const auto last = points[static_cast<std::size_t> (count - 1)];
    const int height = std::max (0, last.y - first.y + 2 * fs);
    bounds = { first.x, first.y - fs, std::max (0, last.x - first.x), height };
    if (self.m_kind == WITH_SIGN)
    {
        // The sign or texts stand above the line, and "Tre Corde" runs on
        // past the end: the boxes the handles give them are covered too.
        bounds = bounds.getUnion ({ first.x, first.y - 2 * fs, 3 * fs, 2 * fs });
        if (self.m_subType == UNA_CORDA)
            bounds = bounds.getUnion ({ last.x, last.y - 2 * fs, 8 * fs, 2 * fs });
    }
}

// The start, a kind 2's texts, the change points, then the line.
bool CPedal::Ops::HitTestPart (CPedal& self, juce::Point<int> point)
{
    std::array<juce::Point<int>, MAX_SHAPE_POINTS> points {};
    const int count = self.GetShapePoints (points.data(), MAX_SHAPE_POINTS);
    const CStaff* staff = gCurStaff;
    if (count < 2 || staff == nullptr)
        return false;
    const int m = std::min (static_cast<int> (self.ScaleLength (3.0f)), 6);
    const int fs = static_cast<int> (staff->GetMusicFontSize (self.GetStaff()));
    const auto near = [&] (juce::Point<int> p) { return std::abs (p.x - point.x) <= m && std::abs (p.y - point.y) <= m; };
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    const auto first = points[0];
    const auto last = points[static_cast<std::size_t> (count - 1)];
    if (near (first))
        return hit (0);
    if (self.m_kind == WITH_SIGN)
    {
        if (juce::Rectangle<int> (first.x, first.y - 2 * fs, 3 * fs, 2 * fs).contains (point))
            return hit (WHOLE_ITEM_PART);
        if (juce::Rectangle<int> (last.x, last.y - 2 * fs, 8 * fs, 2 * fs).contains (point))
            return hit (END_HANDLE);
    }
    for (int i = 1; i + 1 < count; ++i)
        if (near (points[static_cast<std::size_t> (i)]))
            return hit (i);
    if (point.x >= first.x && point.x <= last.x && point.y >= first.y - 3 && point.y <= last.y + 3)
        return hit (LINE_HANDLE);
    return false;
}

// One drag step (see the handles in the header).
void CPedal::Ops::MoveTo (CPedal& self, const TDragInfo& step)
{
    const int h = gHitPart;
    if (h == 0 || gCopyDrag)
        gHitPart = WHOLE_ITEM_PART;
    if (gDragWhole && h != WHOLE_ITEM_PART)
    {
        CBend::Ops::MoveTo (self, step);
        return;
    }
    const bool notBracket = self.m_kind != BRACKET;
    switch (h)
    {
        case WHOLE_ITEM_PART:
            if (step.bHorizontal)
            {
                for (int i = 0; i < self.PointCount(); ++i)
                {
                    CBendPoint& p = self.GetPoint (i);
                    p.m_slot = static_cast<std::int16_t> (std::max (p.m_slot - step.slotDelta, 200 + 50 * i));
                }
                AddToPedalField (self.m_endSlot, step.slotDelta);
            }
            else
            {
                AddToPedalField (self.m_startVOffset, step.unitDelta[1]);
                AddToPedalField (self.m_endVOffset, step.unitDelta[1]);
            }
            break;
        case 0:
            if (step.bHorizontal)
                AddToPedalField (self.m_startHOffset, step.unitDelta[0]);
            else
            {
                AddToPedalField (self.m_startVOffset, step.unitDelta[1]);
                if (notBracket)
                    AddToPedalField (self.m_endVOffset, step.unitDelta[1]);
            }
            break;
        case END_HANDLE:
            if (step.bHorizontal)
                AddToPedalField (self.m_endHOffset, step.unitDelta[0]);
            else
            {
                AddToPedalField (self.m_endVOffset, step.unitDelta[1]);
                if (notBracket)
                    AddToPedalField (self.m_startVOffset, step.unitDelta[1]);
            }
            break;
        case LINE_HANDLE:
            if (! step.bHorizontal)
            {
                AddToPedalField (self.m_startVOffset, step.unitDelta[1]);
                AddToPedalField (self.m_endVOffset, step.unitDelta[1]);
            }
            break;
        default:
            if (h >= 1 && h <= self.PointCount())
                AddToPedalField (self.GetPoint (h - 1).m_slot, step.slotDelta);
            break;
    }
}

// Only the side turns.
void CPedal::Ops::Flip (CPedal& self, bool) { self.SetAbove (! self.IsAbove()); }
// The stored controller number less one (-1 none).
int CPedal::Ops::GetPlayController (const CPedal& self, int) { return self.m_playback.m_ctrlNum[0] - 1; }
// The controller value.
int CPedal::Ops::GetPlayControllerValue (const CPedal& self, int) { return self.m_playback.m_ctrlValue[0]; }
// Stores a controller number (as number + 1).
void CPedal::Ops::SetPlayValue (CPedal& self, int, int value)
{
    self.m_playback.m_ctrlNum[0] = static_cast<std::int8_t> (std::clamp (value, -1, MAX_CONTROLLER_VALUE - 1) + 1);
}
// Stores the controller value, at most 127.
void CPedal::Ops::SetPlayValue2 (CPedal& self, int, int value)
{
    self.m_playback.m_ctrlValue[0] = static_cast<std::uint8_t> (std::clamp (value, 0, MAX_CONTROLLER_VALUE));
}

// ---------------------------------------------------------------------------
// Timing of the points.

// See TPointTime: the start at its x in the pedal's bar, a change point
// walked on bar by bar (stopped at the score's last bar on its last slot),
// the end at the end point's x in the end bar.
bool CPedal::TimePoint (CTrkBar& trkBar, int k, TPointTime& time)
{
    const int n = PointCount();
    if (k < 0 || k > n + 1)
        return false;
    trkBar.LinkChain();
    CScore* score = trkBar.GetScore();
    const int first = trkBar.GetResolvedBarIndex();
    const int numBars = GetScoreNumBars (score);
    CBar* own = GetScoreBar (score, first);
    if (own == nullptr || numBars <= 0)
        return false;
    time.value = 0;
    if (k == 0)
    {
        time.bar = first;
        time.clock = PedalClockAtX (*own, own->PosToXAbs (0, m_slot, m_startHOffset));
        time.across = m_clock + m_playback.m_offsetClock[0];
        time.value = m_playback.m_ctrlNum[0] != 0 ? m_playback.m_ctrlValue[0] : MAX_CONTROLLER_VALUE;
        return true;
    }
    int bar = first;
    int x = 0;
    if (k == n + 1)
    {
        // The end point's x, measured on the measures themselves as the
        // change points are.
        bar = std::min (first + std::max (0, static_cast<int> (m_endBar)), numBars - 1);
        x = own->PosToXAbs (bar - first, m_endSlot, m_endHOffset);
    }
    else
    {
        CBendPoint& point = GetPoint (k - 1);
        int d = m_slot + point.m_slot;
        while (d >= 1024)
        {
            if (bar >= numBars - 1)
            {
                // Past the score: the point stays on the last bar's last slot.
                point.m_slot = static_cast<std::int16_t> ((bar - first) * 1024 + LAST_SLOT - m_slot);
                d = LAST_SLOT;
                break;
            }
            ++bar;
            d -= 1024;
        }
        x = own->PosToXAbs (bar - first, std::max (0, d), m_startHOffset);
    }
    CBar* at = GetScoreBar (score, bar);
    if (at == nullptr)
        return false;
    time.bar = bar;
    time.clock = PedalClockAtX (*at, x);
    time.across = time.clock + PedalBarsLength (score, first, bar);
    return true;
}

// The bar, the clock in it and the value.
bool CPedal::GetPointEvent (CTrkBar& trkBar, int k, int& bar, int& clock, int& value)
{
    TPointTime time;
    if (! TimePoint (trkBar, k, time))
        return false;
    bar = time.bar;
    clock = time.clock;
    value = time.value;
    return true;
}

// The clock from the start of the pedal's bar and the value.
bool CPedal::GetPointClock (CTrkBar& trkBar, int k, int& clock, int& value)
{
    TPointTime time;
    if (! TimePoint (trkBar, k, time))
        return false;
    clock = time.across;
    value = time.value;
    return true;
}

// The bend's span, and the end: its bar, its clock there and from the
// pedal's bar on, and its position in the end bar; answers 2.
int CPedal::Ops::GetPlaybackEvent (CPedal& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    self.FillPlaybackSpan (trkBar, request);
    TPointTime end;
    if (self.TimePoint (trkBar, self.PointCount() + 1, end))
    {
        request.endBar = end.bar;
        request.endClock = end.clock;
        request.endClockAcross = end.across;
        if (CBar* bar = GetScoreBar (trkBar.GetScore(), end.bar))
            request.endPos = bar->ClockToPos (end.clock, false);
    }
    return 2;
}

// The pedal's own drag task.
CDragTask* CPedal::Ops::CreateDragTask (CPedal&)
{
    return gDragTaskLinks.create != nullptr ? gDragTaskLinks.create (TDragTaskKind::pedal) : nullptr;
}
