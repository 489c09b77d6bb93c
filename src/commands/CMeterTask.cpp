#include "commands/CMeterTask.h"

#include "commands/MeterDialogLinks.h"
#include "commands/MeterFields.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TPart.h"
#include "model/items/CurrentChain.h"
#include "render/CMeasureGraphics.h"
#include "model/score/TScoreContext.h"
#include "notation/CTrkBarLayout.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Sets or clears a bit of a measure's flag byte.
    void SetFlag (CBar& bar, std::uint8_t bit, bool on)
    {
        bar.m_flags = static_cast<std::uint8_t> (on ? (bar.m_flags | bit) : (bar.m_flags & ~bit));
    }

    // The last measure of the range that starts at a measure: up to the
    // next one that shows a time signature or has another meter.
    int RangeEnd (CScore& score, int first)
    {
        const TMeter& meter = score.GetBar (first)->m_meter;
        for (int b = first + 1; b < score.GetNumBars(); ++b)
        {
            const CBar& bar = *score.GetBar (b);
            if (bar.IsShowMeter() || ! bar.m_meter.IsSameMeter (meter))
                return b - 1;
        }
        return score.GetNumBars() - 1;
    }

    // Raised when a snapshot failed, with linear view given back.
    [[noreturn]] void FailSnapshot (CScore& score, bool linear)
    {
        if (linear)
            score.SetLinearView (true, false);
        throw TError { ERROR_OUT_OF_MEMORY };
    }
}

// See the header; the range goes to the dialog 1-based and comes back 0-based.
bool CMeterTask::PrepareTask()
{
    CScore& score = *m_pScore;
    const int current = score.GetContext().m_measure;
    CBar* bar = score.GetBar (current);
    if (bar == nullptr)
        return false;
    m_pickup = bar->IsPickup() ? 1 : 0;
    gEditMeter = bar->m_meter;

    int first = current;
    int last = RangeEnd (score, current);
    int markedFirst = 0;
    int markedLast = 0;
    if (CSelect::Of (score).GetMarkedBarRange (markedFirst, markedLast))
    {
        first = markedFirst;
        last = markedLast;
    }
    m_range[FIRST_BAR] = first + 1;
    m_range[LAST_BAR] = last + 1;

    m_display.Fill (score, *bar);
    m_savedDisplay = m_display;
    m_savedDisplay.m_hollywood[0] = score.m_hollywood.lineWidth;
    m_savedDisplay.m_hollywood[1] = score.m_hollywood.lineXOffset;
    m_savedDisplay.m_hollywood[2] = score.m_hollywood.lineYOffset;
    m_savedDisplay.m_hollywood[3] = score.m_hollywood.topGap;
    m_savedDisplay.m_hollywood[4] = score.m_hollywood.bottomGap;
    m_savedDisplay.m_hollywood[5] = score.m_hollywood.centerHPos;

    TMeter previous {};
    if (current > 0)
        previous = score.GetBar (current - 1)->m_meter;
    if (gMeterDialogLinks.runMeterDialog == nullptr
        || ! gMeterDialogLinks.runMeterDialog (score, m_pickup, m_range, previous, m_display))
        return false;
    const int maxBar = score.GetNumBars() - 1;
    m_range[FIRST_BAR] = std::clamp (m_range[FIRST_BAR] - 1, 0, maxBar);
    m_range[LAST_BAR] = std::clamp (m_range[LAST_BAR] - 1, m_range[FIRST_BAR], maxBar);
    return true;
}

// The font and lines exchanged with the score, then measures and tracks.
void CMeterTask::SwapUndoState()
{
    m_savedDisplay.SwapWithScoreFont (*m_pScore);
    m_savedDisplay.SwapWithScoreLines (*m_pScore);
    CCruise::SwapUndoState();
}

// Drawn off-screen at 100 % on a default staff, so that the width does not
// depend on how far the view is zoomed; every zoom value is given back.
// Only a current measure that takes the new meter gets the drawn width: a
// measure outside the range keeps the width of its own meter.
void CMeterTask::MeasureMeterWidth()
{
    CScore& score = *m_pScore;
    const CMeasureGraphics::Scope measuring;
    gEditMeter.CalcWidth();

    const std::int16_t pageZoom = score.m_zoom;
    const std::int16_t linearZoom = score.m_linearZoom;
    TPart* part = score.IsPartScore() ? score.FindPart() : nullptr;
    const std::int32_t partZoom = part != nullptr ? part->viewPct : 100;
    const int chainZoom = gChainView.zoom;
    CScore* const chainScore = gChainScore;
    score.SetZoomValue (100);
    if (part != nullptr)
        part->viewPct = 100;
    gChainView.zoom = score.GetZoom();
    gChainScore = &score;

    CStaff staff;
    staff.SetDefaults();
    const int drawn = staff.DrawMeter (0, 0, gEditMeter, nullptr);
    // At 100 % one item unit is 1.25 sixteenths of a view unit.
    const int units = static_cast<int> (static_cast<std::int64_t> (drawn) * 16 * 100 / 125);
    const int current = score.GetContext().m_measure;
    if (current >= m_range[FIRST_BAR] && current <= m_range[LAST_BAR])
        if (CBar* bar = score.GetBar (current))
            bar->m_meter.m_unitSpace = static_cast<std::uint8_t> (std::clamp (units / 8, 0, 255));
    gEditMeter.CalcWidth();

    gChainScore = chainScore;
    gChainView.zoom = chainZoom;
    score.m_zoom = pageZoom;
    score.m_linearZoom = linearZoom;
    if (part != nullptr)
        part->viewPct = partZoom;
}

// Snapshots, the display settings, the meter into the range, then the
// layout of the changed measures.
void CMeterTask::DoIt()
{
    CScore& score = *m_pScore;
    const int first = m_range[FIRST_BAR];
    const int last = m_range[LAST_BAR];
    const int next = std::min (last + 1, score.GetNumBars() - 1);
    if (! SaveTracks())
        throw TError { ERROR_OUT_OF_MEMORY };
    const bool linear = score.IsLinearView();
    if (linear)
        score.SetLinearView (false, false);
    m_bRepaintAll = true;

    // The score's display settings; undo gives the saved ones back.
    TMeterDisplay applied = m_display;
    applied.SwapWithScoreFont (score);
    applied.SwapWithScoreLines (score);
    const bool hollywood = gEditMeter.IsHollywood();
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrack& track = *score.GetTrack (t);
        if (track.IsTablature())
            continue;
        const bool draw = hollywood ? (t < m_display.m_numTracks && m_display.m_trackShow[t] != 0) : true;
        track.m_staffFlags = static_cast<std::uint8_t> (draw ? (track.m_staffFlags | TMeterDisplay::DRAW_METERS)
                                                             : (track.m_staffFlags & ~TMeterDisplay::DRAW_METERS));
    }

    CBar& current = *score.GetBar (first);
    const TMeter oldMeter = current.m_meter;
    const bool respace = oldMeter.m_topNum != gEditMeter.m_topNum || oldMeter.m_botNum != gEditMeter.m_botNum
                         || oldMeter.m_numPulses != gEditMeter.m_numPulses || current.IsPickup() != (m_pickup != 0);

    if (! SaveBarArray() || ! SaveLines() || ! SavePages() || ! SaveBars (first, next) || ! SaveBarRange (first, next))
        FailSnapshot (score, linear);
    // Measured after the snapshots, so that undo gives the old width back.
    MeasureMeterWidth();
    if (last > first)
        WriteRange (oldMeter);
    else
        WriteSingleBar (oldMeter);

    score.RelinkAll (false);
    score.RecalcBars();
    RespaceRange (respace);
    if (linear)
        score.SetLinearView (true, false);
}

// Several measures: the first shows the meter, the others follow it.
void CMeterTask::WriteRange (const TMeter& oldMeter)
{
    (void) oldMeter;
    CScore& score = *m_pScore;
    const int first = m_range[FIRST_BAR];
    const int last = m_range[LAST_BAR];
    CBar& head = *score.GetBar (first);
    SetFlag (head, CBar::PICKUP, m_pickup != 0);
    m_display.StoreInBar (head);
    for (int b = first; b <= last; ++b)
    {
        CBar& bar = *score.GetBar (b);
        bar.m_meter = gEditMeter;
        bar.Recalc();
        SetFlag (bar, CBar::ALWAYS_SHOW_METER, b == first);
        if (b > first)
            bar.m_meter.SetShowAtBreaks (false);
    }
    if (last + 1 < score.GetNumBars())
    {
        CBar& after = *score.GetBar (last + 1);
        if (after.m_meter.IsSameMeter (gEditMeter))
        {
            after.m_meter.SetShowMain (false);
            SetFlag (after, CBar::ALWAYS_SHOW_METER, false);
        }
    }
}

// One measure: it shows the meter when its old one was only carried on.
void CMeterTask::WriteSingleBar (const TMeter& oldMeter)
{
    CScore& score = *m_pScore;
    const int b = m_range[FIRST_BAR];
    CBar& bar = *score.GetBar (b);
    SetFlag (bar, CBar::PICKUP, m_pickup != 0);
    SetFlag (bar, CBar::ALWAYS_SHOW_METER, false);
    m_display.StoreInBar (bar);
    if (b > 0 && oldMeter.IsSameMeter (score.GetBar (b - 1)->m_meter))
        SetFlag (bar, CBar::ALWAYS_SHOW_METER, gEditMeter.IsShowMain());
    bar.m_meter = gEditMeter;
    bar.Recalc();
    if (b + 1 < score.GetNumBars())
    {
        CBar& after = *score.GetBar (b + 1);
        if (after.m_meter.IsSameMeter (gEditMeter))
        {
            after.m_meter.SetShowMain (false);
            after.m_meter.SetShowAtBreaks (false);
            SetFlag (after, CBar::ALWAYS_SHOW_METER, false);
        }
    }
}

// Only a change of numbers, pulses or pickup rebuilds the beat charts.
void CMeterTask::RespaceRange (bool respace)
{
    CScore& score = *m_pScore;
    for (int b = m_range[FIRST_BAR]; b <= m_range[LAST_BAR]; ++b)
    {
        CBar& bar = *score.GetBar (b);
        if (respace)
        {
            const bool locked = bar.IsLocked();
            SetFlag (bar, CBar::LOCKED, false);
            bar.LinkChain();
            const bool built = bar.BuildBeatChart();
            SetFlag (*score.GetBar (b), CBar::LOCKED, locked);
            if (built)
            {
                if (CLine* line = score.GetBar (b)->GetLine())
                {
                    for (int k = 0; k < line->GetNumBars (true); ++k)
                        if (CBar* member = score.GetBar (line->m_firstBar + k))
                            member->m_userWidth = member->m_bcWidth;
                    line->JustifyBars();
                }
                for (int t = 0; t < score.GetNumTracks(); ++t)
                    if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                    {
                        trkBar->LinkChain();
                        CTrkBarLayout (*trkBar).ArrangeItems (0);
                    }
            }
        }
        for (int t = 0; t < score.GetNumTracks(); ++t)
            if (CTrkBar* trkBar = score.GetTrkBar (t, b))
            {
                trkBar->LinkChain();
                trkBar->RecalcClocks (nullptr, nullptr);
            }
    }
}
