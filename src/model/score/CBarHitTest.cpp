#include "model/score/CBarHitTest.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/KeySigFields.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "model/score/CBeatChart.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // The byte of a bar-level text that says it stands for the whole bar.
    constexpr int TEXT_BAR_FLAG_BYTE = 23;

    // The view unit of handles and repeat bands: 25 while printing, else
    // (zoom + 25) × 100 / 1600.
    float HandleUnit()
    {
        if (gPrinting)
            return 25.0f;
        return static_cast<float> (gChainView.zoom + 25) * 100.0f / 1600.0f;
    }

    // A point inside a rectangle of floating edges.
    bool Contains (float x, float y, float w, float h, juce::Point<int> p)
    {
        const auto px = static_cast<float> (p.x);
        const auto py = static_cast<float> (p.y);
        return px >= x && px < x + w && py >= y && py < y + h;
    }

    // The y of a staff's top line used by the barline tops.
    int BarlineTopOf (const CStaff& staff)
    {
        const int k = staff.m_lineMap == CStaff::FIVE_LINES ? 2 : staff.GetTopLineIndex() - 8;
        return static_cast<int> (static_cast<float> (staff.GetTop (0) - k * static_cast<int> (staff.GetSpaceSize (0) + 0.499f)));
    }

    // Whether a type code is one of the bar-level items a hit test asks
    // besides the tracks' items: tempo, expression, ending.
    bool IsBarLevelItemType (TItemType type)
    {
        return type == TEMPO_OBJ || type == EXPRESSION_OBJ || type == ENDING_OBJ;
    }
}

// Sets the hit globals.
bool CBarHitTest::Hit (int kind, int part, CScoreItem* item)
{
    gHitIndex = kind;
    gHitPart = part;
    gHitItem = item;
    return true;
}

// The tests in their order (see the header).
bool CBarHitTest::HitTest (juce::Point<int> point)
{
    gHitBar = &m_bar;
    gHitItem = &m_bar;
    const CLine* line = m_bar.GetLine();
    if (m_bar.GetScore() == nullptr || line == nullptr)
    {
        m_bar.LinkChain();
        return false;
    }
    if (m_bar.IsHidden())
    {
        if (m_bar.m_lineBreak != 0 && GetHandleRect().m_width > 0)
        {
            const CRect r = GetHandleRect();
            if (juce::Rectangle<int> (r.m_x, r.m_y, r.m_width, r.m_height).contains (point))
                return Hit (KIND_BREAK_HANDLE, 0, &m_bar);
        }
    }
    else
    {
        if (HitLoopMarkers (point) || HitBarlineTops (point))
            return true;
        if (m_bar.m_makeSystem != 0)
        {
            CBar* last = m_bar.GetScore()->GetBar (line->m_firstBar + line->m_numBars - 1);
            if (last != nullptr)
            {
                const CRect r = CBarHitTest (*last).GetHandleRect();
                if (juce::Rectangle<int> (r.m_x, r.m_y, r.m_width, r.m_height).contains (point))
                    return Hit (KIND_BREAK_HANDLE, 0, &m_bar);
            }
        }
        if (m_bar.m_lineBreak != 0)
        {
            const CRect r = GetHandleRect();
            if (juce::Rectangle<int> (r.m_x, r.m_y, r.m_width, r.m_height).contains (point))
                return Hit (KIND_BREAK_HANDLE, 0, &m_bar);
        }
        if (HitBeatChart (point) || HitTexts (point) || HitBarNumber (point) || HitHitPoints (point))
            return true;
    }

    if (HitJumps (m_bar, point))
        return true;
    if (m_bar.m_underEndingBar != -1)
    {
        CBar* holder = m_bar.GetScore()->GetBar (m_bar.m_underEndingBar);
        if (holder != nullptr && holder != &m_bar && HitJumps (*holder, point))
            return true;
    }
    if (m_bar.HasStartRepeat() && GetRepeatBand (m_bar.GetLeft()).contains (point))
        return Hit (KIND_START_REPEAT, 0, &m_bar);

    m_bar.LinkChain();
    return false;
}

// The markers of a loop the measure lies in: the start marker on the start
// measure, the end marker at the right edge of the measure before the end.
bool CBarHitTest::HitLoopMarkers (juce::Point<int> point)
{
    const CScore* score = m_bar.GetScore();
    if (! gLoopOn || score == nullptr)
        return false;
    const TLoopRange& loop = score->m_loop;
    const int n = m_bar.m_number;
    const bool afterStart = n > loop.m_startBar || (n == loop.m_startBar && loop.m_startClock <= 0);
    const bool beforeEnd = n < loop.m_endBar || (n == loop.m_endBar && loop.m_endClock > 0);
    if (! afterStart || ! beforeEnd)
        return false;
    juce::Rectangle<int> bounds;
    m_bar.GetBounds (bounds);
    const float g = m_bar.Scale (6.0f);
    const float x = static_cast<float> (bounds.getX()) - 0.5f;
    const float y = static_cast<float> (bounds.getY()) - 0.5f - 3.0f * g;
    if (n == loop.m_startBar && Contains (x, y, g, 2.0f * g, point))
        return Hit (KIND_LOOP_MARKER, 0, &m_bar);
    if (loop.m_endBar == n + 1)
    {
        const float shift = static_cast<float> (std::max (bounds.getWidth() + 1, 0)) - g;
        if (Contains (x + shift, y, g, 2.0f * g, point))
            return Hit (KIND_LOOP_MARKER, 1, &m_bar);
    }
    return false;
}

// The right barline's top on every shown staff, within a small tolerance.
bool CBarHitTest::HitBarlineTops (juce::Point<int> point)
{
    const CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return false;
    const int t = std::min (static_cast<int> (m_bar.Scale (2.0f)), 6);
    const int right = m_bar.GetRight();
    for (int s = 0; s < line->m_numStaves; ++s)
    {
        if (! line->IsStaffShown (s))
            continue;
        const int ty = BarlineTopOf (*line->GetStaff (s));
        if (std::abs (point.x - right) <= t && std::abs (point.y - ty) <= t)
        {
            gFoundTrkBar = m_bar.GetScore()->GetTrkBar (0, m_bar.m_number);
            return Hit (KIND_BARLINE_TOP, s, &m_bar);
        }
    }
    return false;
}

// A square of the beat chart's display per slot: one size above the
// bar-level staff on beats, two between them.
bool CBarHitTest::HitBeatChart (juce::Point<int> point)
{
    if ((m_bar.m_flags & CBar::SHOW_BEAT_CHART) == 0 || m_bar.m_multiBarAmount != 0)
        return false;
    CBeatChart* chart = m_bar.GetBeatChart();
    if (chart == nullptr)
        return false;
    const int base = m_bar.GetBcStaffTop();
    const int g = static_cast<int> (m_bar.Scale (6.0f));
    const int beat = std::max<int> (1, m_bar.m_meter.m_beatClocks);
    for (int i = 0; i < chart->GetNumPulses(); ++i)
    {
        const TPulse& pulse = chart->GetPulse (i);
        const int left = m_bar.PosToX (pulse.slot) - g / 2;
        const int top = base + (pulse.clock % beat == 0 ? g : 2 * g);
        if (juce::Rectangle<int> (left, top, g, g).contains (point))
        {
            gFoundTrkBar = m_bar.GetScore()->GetTrkBar (-1, m_bar.m_number);
            return Hit (KIND_BEAT_CHART, i, &m_bar);
        }
    }
    return false;
}

// The film hit points of the main score that fall into the measure, by
// their bounds at their slot; the hit one's bounds go to gHitRect.
bool CBarHitTest::HitHitPoints (juce::Point<int> point)
{
    if (gTimeLineLinks.getHitPointBounds == nullptr)
        return false;
    CScore* score = m_bar.GetScore();
    const CScore& main = score->m_pParent != nullptr ? *score->m_pParent : *score;
    int hit = -1;
    juce::Rectangle<int> bounds;
    CBarTimeLine (m_bar).ForEachHitPoint ([&] (int index, int clock, int slot) {
        bounds = gTimeLineLinks.getHitPointBounds (main, index, clock, slot);
        if (! bounds.contains (point))
            return false;
        hit = index;
        return true;
    });
    if (hit < 0)
        return false;
    gHitRect = { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };
    return Hit (KIND_HIT_POINT, hit, &m_bar);
}

// The bar-level texts, each asked as a bar-wide text.
bool CBarHitTest::HitTexts (juce::Point<int> point)
{
    CBarItem* cursor = nullptr;
    while (m_bar.FindItemAt (cursor, ANY_ITEM_TYPE))
    {
        if (cursor->GetType() != TEXT_OBJ && cursor->GetType() != PAGETEXT_OBJ)
            continue;
        cursor->SetRecordByte (TEXT_BAR_FLAG_BYTE, 1);
        if (cursor->HitTest (point, WHOLE_ITEM_PART))
            return Hit (KIND_TEXT, 0, cursor);
    }
    return false;
}

// The measure's own bar number, else the governing one.
bool CBarHitTest::HitBarNumber (juce::Point<int> point)
{
    CBarItem* number = m_bar.GetBarNumberItem (false);
    if (number != nullptr && number->HitTest (point, WHOLE_ITEM_PART))
        return Hit (KIND_BAR_NUMBER, 0, number);
    return false;
}

// The jump items of a measure other than endings; an end repeat also by
// the band at the measure's right end.
bool CBarHitTest::HitJumps (CBar& holder, juce::Point<int> point)
{
    for (int n = 0;; ++n)
    {
        CBarItem* jump = holder.GetJump (n);
        if (jump == nullptr)
            return false;
        if (jump->GetType() == ENDING_OBJ)
            continue;
        const bool repeatBand = jump->GetKind() == CBar::JUMP_END_REPEAT
                                && GetRepeatBand (holder.GetRight() - GetRepeatWidth()).contains (point);
        if (repeatBand || jump->HitTest (point, WHOLE_ITEM_PART))
        {
            gHitBar = &holder;
            gFoundTrkBar = holder.GetScore()->GetTrkBar (0, holder.m_number);
            return Hit (KIND_JUMP, 0, jump);
        }
    }
}

// The repeat's width at the first shown staff's size, at least 1.
int CBarHitTest::GetRepeatWidth() const
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (CLine::FIRST_SHOWN_STAFF) : nullptr;
    float v = HandleUnit();
    if (staff != nullptr)
    {
        if (staff->m_scalePct != 0 && staff->m_scalePct != 100)
            v = v * static_cast<float> (staff->m_scalePct) / 100.0f;
        if (staff->m_pointSize != 24)
            v = v * static_cast<float> (staff->m_pointSize) / 24.0f;
    }
    return static_cast<int> (std::max (1.0f, v));
}

// From x, the repeat's width, the first shown staff's top to bottom line.
juce::Rectangle<int> CBarHitTest::GetRepeatBand (int x) const
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (CLine::FIRST_SHOWN_STAFF) : nullptr;
    if (staff == nullptr)
        return {};
    const int top = staff->GetTopLineY (0);
    return { x, top, GetRepeatWidth(), staff->GetBottomLineY (0) - top };
}

// The handle: c a handle unit, one and a half of it left of the right edge,
// a bar's Scale (20) above the system.
CRect CBarHitTest::GetHandleRect()
{
    const CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return {};
    const int c = static_cast<int> (HandleUnit());
    const int right = m_bar.GetRight();
    const int x = std::min (right, static_cast<int> (static_cast<float> (right) - 1.5f * static_cast<float> (c)));
    const int y = static_cast<int> (static_cast<float> (line->GetTop()) - m_bar.Scale (20.0f) - static_cast<float> (c) / 2.0f);
    return { x, y, right - x, c };
}

// The opening clef's area beside a staff that shows clefs.
bool CBarHitTest::HitClef (juce::Point<int> point, int s)
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (s) : nullptr;
    if (staff == nullptr || (staff->m_flagsB & CStaff::FLAGB_SHOW_CLEF) == 0)
        return false;
    juce::Rectangle<int> bounds;
    staff->GetBounds (bounds);
    const float f = staff->GetFontSize (0);
    const int left = static_cast<int> ((static_cast<float> (line->GetSpacingView()) - f) * 2.0f) + bounds.getX()
                     + static_cast<int> (staff->Scale (gEngraver.barToClef, 0) * 0.0625f);
    return juce::Rectangle<int> (left, bounds.getY(), static_cast<int> (f * 2.5f), bounds.getHeight()).contains (point);
}

// The opening meter of the system's first measure on each row of the
// staff, or the measure's own meter.
bool CBarHitTest::HitMeter (juce::Point<int> point, int s)
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (s) : nullptr;
    if (staff == nullptr)
        return false;
    if (line->m_firstBar == m_bar.m_number)
    {
        if ((staff->m_flagsB & CStaff::FLAGB_SHOW_METER) == 0)
            return false;
        const int width = static_cast<int> (staff->Scale (static_cast<float> (m_bar.GetMeterWidth()), 0) * 0.0625f);
        for (int row = 0; row < staff->GetRowCount(); ++row)
        {
            const int top = staff->GetTopLineY (row);
            if (juce::Rectangle<int> (line->GetMeterX(), top, width, staff->GetBottomLineY (row) - top).contains (point))
                return true;
        }
        return false;
    }
    if (! m_bar.IsShowMeter())
        return false;
    const int left = m_bar.GetLeft() + m_bar.GetLeftGap() + m_bar.GetSlotGap();
    const int width = static_cast<int> (staff->Scale (static_cast<float> (std::max (staff->m_spaceSize * 8, 100)), 0) * 0.0625f);
    juce::Rectangle<int> bounds;
    staff->GetBounds (bounds);
    return juce::Rectangle<int> (left, bounds.getY(), width, bounds.getHeight()).contains (point);
}

// The opening key signature of the system's first measure.
bool CBarHitTest::HitKeySig (juce::Point<int> point, int s)
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr ? line->GetStaff (s) : nullptr;
    if (staff == nullptr || line->m_firstBar != m_bar.m_number)
        return false;
    juce::Rectangle<int> bounds;
    staff->GetBounds (bounds);
    if (! bounds.contains (point))
        return false;
    const int spacing = line->GetSpacingView();
    int x = line->GetKeyX();
    if (line->m_meterWidth == 0)
        x -= 2 * spacing;
    else if (line->m_keyWidth == 0)
        x -= spacing;
    return juce::Rectangle<int> (x, bounds.getY(), spacing * std::max (1, static_cast<int> (line->m_keyAccidentals)), bounds.getHeight())
        .contains (point);
}

// Hidden items are asked only while invisibles are shown on screen.
bool CBarHitTest::TakesPart (const CBarItem& item) const
{
    if (! item.IsHidden() || item.IsSelected())
        return true;
    const CScore* score = m_bar.GetScore();
    return score != nullptr && score->m_settings.showInvisibles && ! gPrinting;
}

// Where the measure lies against the context: an item of a measure on an
// earlier page counts only when its span reaches the context's measure;
// one spanning no measures only on the context's page and, unless it is a
// hairpin, picture, text or graphic, on the context's system or a system
// next to it; a tie-type item (not a beam or bend) only when its bounds
// hold the point.
bool CBarHitTest::ReachesContext (CBarItem& item, juce::Point<int> point, const TScoreContext& context) const
{
    const CPage* page = m_bar.GetBarPage();
    const CLine* line = m_bar.GetLine();
    const int span = item.GetBarSpan();
    const int pageIndex = page != nullptr && ! m_bar.GetScore()->IsLinearView() ? page->m_number : context.m_page;
    if (pageIndex < context.m_page)
        return m_bar.m_number + span >= context.m_measure;
    if (span == 0 && pageIndex != context.m_page)
        return false;
    const TItemType type = item.GetType();
    const bool anySystem = type == HAIRPIN_OBJ || type == PICTURE_OBJ || type == TEXT_OBJ || type == GRAPHICIMAGE_OBJ;
    if (span == 0 && ! anySystem && line != nullptr && std::abs (line->m_number - context.m_system) > 1)
        return false;
    if (item.IsTieType() && ! item.IsBeam() && ! item.IsBend())
    {
        juce::Rectangle<int> bounds;
        item.GetBounds (bounds);
        return bounds.contains (point);
    }
    return true;
}

// Notes and rests of the context's own system; of the system above only
// those of its last shown staff, of the system below those of its first,
// the staves that border the context's system.
bool CBarHitTest::IsNeighbourStaff (int t, const TScoreContext& context) const
{
    const CLine* line = m_bar.GetLine();
    if (line == nullptr || m_bar.GetScore()->IsLinearView())
        return true;
    if (line->m_number == context.m_system - 1)
        return t == line->GetLastStaff();
    if (line->m_number == context.m_system + 1)
        return t == line->GetFirstStaff();
    return true;
}

// The bar-level tempo, expression and ending items.
CScoreItem* CBarHitTest::HitBarLevelItems (juce::Point<int> point)
{
    CBarItem* cursor = nullptr;
    while (m_bar.FindItemAt (cursor, ANY_ITEM_TYPE))
        if (IsBarLevelItemType (cursor->GetType()) && TakesPart (*cursor) && cursor->HitTest (point, WHOLE_ITEM_PART))
            return cursor;
    return nullptr;
}

// In a multi-measure rest only its texts, tempo marks, key signatures (not
// courtesy ones) and the rest itself are asked, then the bar-level items.
CScoreItem* CBarHitTest::HitMultiRest (juce::Point<int> point)
{
    CScore* score = m_bar.GetScore();
    for (int t = 0; t < score->GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = score->GetTrkBar (t, m_bar.m_number);
        // Each track's items are asked on their own staff.
        if (trkBar != nullptr)
            trkBar->LinkChain();
        CBarItem* cursor = nullptr;
        while (trkBar != nullptr && trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
        {
            const TItemType type = cursor->GetType();
            const bool courtesyKey = type == KEYSIG_OBJ && KeySigHasFlag (*cursor, KeySigField::COURTESY);
            const bool asked = type == PAGETEXT_OBJ || type == TEXT_OBJ || type == TEMPO_OBJ || type == MULTIREST_OBJ
                               || (type == KEYSIG_OBJ && ! courtesyKey);
            if (asked && ! cursor->IsHidden() && cursor->HitTest (point, WHOLE_ITEM_PART))
            {
                gFoundTrkBar = trkBar;
                return cursor;
            }
        }
    }
    m_bar.LinkChain();   // the bar-level items stand on the first shown staff
    return HitBarLevelItems (point);
}

// The square of a controller item's mark, two thirds of the staff's font
// size wide, centred where the system draws the mark.
bool CBarHitTest::HitControllerMark (const CBarItem& item, int t, juce::Point<int> point)
{
    const CLine* line = m_bar.GetLine();
    const CStaff* staff = line != nullptr && t < line->m_numStaves ? line->GetStaff (t) : nullptr;
    if (staff == nullptr)
        return false;
    const int a = std::max (1, static_cast<int> (staff->GetFontSize (0) * 2.0f / 3.0f));
    const int x = m_bar.GetClockX (item.GetClock());
    const int y = staff->GetBottomLineY (0) - std::clamp (item.GetValue(), 0, 127) * staff->GetHeight (0) / 128;
    return juce::Rectangle<int> (x - a / 2, y - a / 2, a, a).contains (point);
}

// The track's position in the context.
void CBarHitTest::FillContext (TScoreContext& context, int t)
{
    CScore* score = m_bar.GetScore();
    CLine* line = m_bar.GetLine();
    context.m_track = t;
    context.m_measure = m_bar.m_number;
    if (line != nullptr)
        context.m_system = line->m_number;
    context.m_staff = 0;
    gFoundTrkBar = score->GetTrkBar (t, m_bar.m_number);
    if (gFoundTrkBar != nullptr)
        gHitBar = gFoundTrkBar->GetBar();
}

// The items of every track's track-bar in the measure, then the bar-level
// tempo, expression and ending items.
CScoreItem* CBarHitTest::HitItem (juce::Point<int> point, TScoreContext& context)
{
    gHitBar = &m_bar;
    gHitIndex = -1;
    gHitItem = nullptr;
    gHitPart = 0;
    m_bar.LinkChain();
    if (gArtist != nullptr)
        gArtist->SetMusicFont (-1.0f, -1);
    CScore* score = m_bar.GetScore();
    if (score == nullptr)
        return nullptr;

    CScoreItem* found = nullptr;
    int foundTrack = -1;
    if (m_bar.m_multiBarAmount > 0)
    {
        found = HitMultiRest (point);
        foundTrack = gFoundTrkBar != nullptr && found != nullptr && found->GetType() != TEMPO_OBJ ? gFoundTrkBar->m_track : -1;
    }
    else if (m_bar.IsHidden())
        return nullptr;
    else
    {
        const bool allVoices = context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
        const int width = m_bar.GetWidth();
        for (int t = 0; t < score->GetNumTracks() && found == nullptr; ++t)
        {
            CTrkBar* trkBar = score->GetTrkBar (t, m_bar.m_number);
            // Each track's items are asked on their own staff.
            if (trkBar != nullptr)
                trkBar->LinkChain();
            CBarItem* cursor = nullptr;
            while (trkBar != nullptr && trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
            {
                const TItemType type = cursor->GetType();
                if (type == ITEMALTERED_OBJ || ! TakesPart (*cursor) || ! ReachesContext (*cursor, point, context))
                    continue;
                if (gShownController != -1)
                {
                    if (! CTrkBar::IsMidiDataItem (*cursor) || ! cursor->MatchesController (gShownController))
                        continue;
                    if (HitControllerMark (*cursor, t, point))
                    {
                        found = cursor;
                        foundTrack = t;
                        break;
                    }
                    continue;
                }
                else if (type == NOTE_OBJ || type == REST_OBJ)
                {
                    if (! gEditMidiData && std::abs (m_bar.PosToX (cursor->GetSlot()) - point.x) > width)
                        continue;
                    if (! gEditMidiData && ! IsNeighbourStaff (t, context))
                        continue;
                }
                if (! allVoices && ! cursor->GetOptionFlag() && cursor->GetVoice() != context.m_voice)
                    continue;
                if (type == KEYSIG_OBJ && KeySigHasFlag (*cursor, KeySigField::DONT_SHOW))
                    continue;
                if (cursor->HitTest (point, WHOLE_ITEM_PART))
                {
                    found = cursor;
                    foundTrack = t;
                    break;
                }
            }
        }
        if (found == nullptr)
        {
            m_bar.LinkChain();   // the bar-level items stand on the first shown staff
            found = HitBarLevelItems (point);
        }
    }
    if (found == nullptr)
        return nullptr;
    gHitItem = found;
    FillContext (context, foundTrack >= 0 ? foundTrack : score->GetContext().m_track);
    return found;
}
