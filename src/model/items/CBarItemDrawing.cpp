#include "model/items/CBarItemDrawing.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CBarDrawing.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/ScoreLinks.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"

#include <algorithm>
#include <vector>


namespace
{
    // The marker's width, sixteenths of a staff unit.
    constexpr float BAR_ITEM_MARKER_WIDTH = 300.0f;
    // The whole-item part of a hit.
    constexpr int HIT_WHOLE_ITEM = -32767;

    // What ForEachSystem moves and puts back: the measures it re-attaches
    // (xPos, width, system) and the drawing chain, restored when the guard
    // ends, however the operation ends.
    class CSpanShiftGuard
    {
    public:
        CSpanShiftGuard (CScore& score, int first, int count)
            : m_score (score), m_first (first), m_bar (gCurBar), m_line (gCurLine), m_staff (gCurStaff),
              m_page (gCurPage), m_trkBar (gCurTrkBar), m_dragging (gDragging)
        {
            for (int b = first; b < first + count; ++b)
                if (const CBar* bar = score.GetBar (b))
                    m_saved.push_back ({ bar->m_xPos, bar->m_width, bar->m_lineIndex });
        }

        ~CSpanShiftGuard()
        {
            for (std::size_t i = 0; i < m_saved.size(); ++i)
                if (CBar* bar = m_score.GetBar (m_first + static_cast<int> (i)))
                {
                    bar->m_xPos = m_saved[i].xPos;
                    bar->m_width = m_saved[i].width;
                    bar->m_lineIndex = m_saved[i].lineIndex;
                }
            gDragging = m_dragging;
            gContinuation = 0;
            if (m_bar != nullptr)
            {
                m_bar->LinkChain();
                CBarDrawing (*m_bar).FillChainBars();
            }
            gCurLine = m_line;
            gCurStaff = m_staff;
            gCurPage = m_page;
            gCurTrkBar = m_trkBar;
        }

        // gDragging as it was when the guard began.
        bool WasDragging() const { return m_dragging; }

        CSpanShiftGuard (const CSpanShiftGuard&) = delete;
        CSpanShiftGuard& operator= (const CSpanShiftGuard&) = delete;

    private:
        struct TSavedBar
        {
            std::int32_t xPos;
            std::int32_t width;
            std::int32_t lineIndex;
        };

        CScore& m_score;
        int m_first;
        CBar* m_bar;
        CLine* m_line;
        CStaff* m_staff;
        CPage* m_page;
        CTrkBar* m_trkBar;
        bool m_dragging;
        std::vector<TSavedBar> m_saved;
    };

    // The system of a measure index, or null.
    CLine* LineOfBar (CScore& score, int index)
    {
        const CBar* bar = score.GetBar (index);
        return bar != nullptr ? bar->GetLine() : nullptr;
    }
}

// The end measure (current + span) lies in the current system, and the
// current measure is not before it.
bool CBarItemDrawing::EndsInCurrentSystem() const
{
    const CBar* bar = gCurBar;
    const CLine* line = gCurLine;
    if (bar == nullptr || line == nullptr)
        return true;
    const int end = bar->m_number + m_item.GetBarSpan();
    return end < line->m_firstBar + line->m_numBars && bar->m_number >= line->m_firstBar;
}

// Draws the body, clipped to the current system when the span leaves it.
void CBarItemDrawing::Draw()
{
    if (EndsInCurrentSystem())
    {
        m_item.DrawBody (false);
        return;
    }
    const CScore* score = gChainScore;
    const bool showsHidden = score != nullptr && score->m_settings.showInvisibles && ! gPrinting;
    if (! m_item.IsVisible() && ! showsHidden)
        return;
    const CLine* line = gCurLine;
    // A later system's piece begins where the opening clef, key signature
    // and meter end, as a slur's continuation does; its first measure
    // begins further right, where a note standing first would leave only a
    // sliver of the curve.
    const int systemStart = gContinuation > 0 ? line->GetOpeningEndX() : line->GetStartX();
    gArtist->SaveState();
    CRect clip;
    gArtist->GetClipBounds (clip);
    // Without a context the artist reports no clip: the page has no limits.
    if (clip.m_width <= 0 || clip.m_height <= 0)
        clip = CRect { systemStart, -0x3FFFFFFF, line->GetRight() - systemStart, 0x7FFFFFFE };
    const int left = std::max (clip.m_x, systemStart);
    const int right = std::min (clip.m_x + clip.m_width, line->GetRight());
    gArtist->ClipToRect (CRect { left, clip.m_y, std::max (0, right - left), clip.m_height });
    if (m_item.IsHidden() && ! m_item.IsSelected())
        gDrawHidden = true;
    m_item.DrawBody (gContinuation > 0);
    gDrawHidden = false;
    gArtist->RestoreState();
}

// Every system of the span while the end lies beyond this one; else the
// item itself and, unless a plain (non-handle) part is dragged, its anchor.
void CBarItemDrawing::DrawDragging()
{
    const CBar* bar = gCurBar;
    const CLine* line = gCurLine;
    if (bar != nullptr && line != nullptr && bar->m_number + m_item.GetBarSpan() >= line->m_firstBar + line->m_numBars)
    {
        ForEachSystem ([this] {
            m_item.Draw();
            return false;
        });
        return;
    }
    m_item.Draw();
    if (gHitPart >= 0 || gHitPart == HIT_WHOLE_ITEM)
        m_item.DrawDragAnchor (0);
}

// See the header.
bool CBarItemDrawing::HitTest (juce::Point<int> point)
{
    if (! m_item.IsVisible() && ! m_item.IsSelected())
        return false;
    const CBar* bar = gCurBar;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    if (score != nullptr && bar->m_number + m_item.GetBarSpan() >= score->GetNumBars())
        m_item.SetEnd (score->GetNumBars() - 1 - bar->m_number, MAX_SLOT);
    if (EndsInCurrentSystem())
        return m_item.PointInside (point);
    if (score == nullptr || score->IsLinearView())
        return false;
    return ForEachSystem ([this, point] { return m_item.PointInside (point); });
}

// See the header.
bool CBarItemDrawing::IsVisible() const
{
    const CScore* score = gChainScore;
    if (m_item.IsHidden() && (score == nullptr || ! score->m_settings.showInvisibles))
        return false;
    const CLine* line = gCurLine;
    if (line == nullptr || line->m_numStaves <= 0)
        return ! m_item.IsHidden() || (score != nullptr && score->m_settings.showInvisibles);
    int index = line->GetFirstStaff();
    if (m_item.IsTrackItem() && gCurTrkBar != nullptr && gCurTrkBar->m_track >= 0)
        index = std::min (gCurTrkBar->m_track, line->m_numStaves - 1);
    return line->IsStaffShown (index);
}

// See the header.
void CBarItemDrawing::LinkStaff()
{
    const CLine* line = gCurLine;
    if (line == nullptr || line->m_numStaves <= 0)
        return;
    int index = line->GetFirstStaff();
    if (m_item.IsTrackItem() && gCurTrkBar != nullptr && gCurTrkBar->m_track >= 0)
        index = gCurTrkBar->m_track;
    if (CStaff* staff = line->GetStaff (std::clamp (index, 0, line->m_numStaves - 1)))
        gCurStaff = staff;
}

// A box the width of a small note at the item's slot, from the staff's top
// line to its bottom line, outlined, with its top and bottom edges stroked.
void CBarItemDrawing::DrawMarker()
{
    if (gPrinting || gExportingImage)
        return;
    const CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
        return;
    const int sizeClass = m_item.GetStaff();
    float width = staff->Scale (BAR_ITEM_MARKER_WIDTH, sizeClass) / 16.0f;
    if (sizeClass >= 3)
        width *= 0.75f;
    const int x = bar->PosToX (std::clamp (static_cast<int> (m_item.m_slot), 0, MAX_SLOT));
    const int top = staff->GetTopLineY (0);
    const int bottom = staff->GetBottomLineY (0);
    gArtist->DrawRect (CRect { x, top, static_cast<int> (width), bottom - top }, 1.0f);
    gArtist->DrawThickLine (static_cast<float> (x), static_cast<float> (top), static_cast<float> (x) + width,
                            static_cast<float> (top), 1.0f);
    gArtist->DrawThickLine (static_cast<float> (x), static_cast<float> (bottom), static_cast<float> (x) + width,
                            static_cast<float> (bottom), 1.0f);
}

// A line from the item's place at y two staff spaces towards the staff:
// down above the page's top staff line, up below it.
void CBarItemDrawing::DrawDragAnchor (int y)
{
    const CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
        return;
    const float x = static_cast<float> (bar->PosToX (std::clamp (static_cast<int> (m_item.m_slot), 0, MAX_SLOT)));
    const float space = 2.0f * staff->GetSpaceSize (0);
    const float towards = y < staff->GetTopLineY (0) ? static_cast<float> (y) + space : static_cast<float> (y) - space;
    gArtist->DrawThickLine (x, static_cast<float> (y), x, towards, std::max (1.0f, staff->Scale (1.0f, 0)));
}

// See the header.
bool CBarItemDrawing::ForEachSystem (const std::function<bool()>& operation)
{
    CBar* bar = gCurBar;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    if (score == nullptr)
        return operation();
    const int current = bar->m_number;
    const int numBars = score->GetNumBars();
    int n = std::min (m_item.GetBarSpan(), MAX_SPAN_BARS);
    n = std::clamp (n, 0, std::max (0, numBars - 1 - current));

    CSpanShiftGuard guard (*score, current, n + 1);
    const bool oneHandle = gDragging && ! gDragWhole;
    bar->LinkChain();
    CLine* line = bar->GetLine();
    CLine* endLine = LineOfBar (*score, current + n);
    const bool spans = line != nullptr && endLine != nullptr && endLine != line;
    if (spans && oneHandle)
        gDragging = false;
    m_item.LinkStaff();
    if (operation())
        return true;
    if (! spans)
        return false;

    // The measures from the item's own up to each following system move
    // left by the room of the systems passed (from the end of a passed
    // system to the first measure of the next) and are attached to it.
    std::vector<std::int32_t> original;
    for (int b = current; b <= current + n; ++b)
        original.push_back (static_cast<std::int32_t> (score->GetBar (b)->m_xPos));
    int shift = 0;
    for (int lineIndex = line->m_number; lineIndex < endLine->m_number; ++lineIndex)
    {
        const CLine* passed = score->GetLine (lineIndex);
        const CLine* next = score->GetLine (lineIndex + 1);
        const CBar* lastPassed = passed != nullptr ? score->GetBar (passed->m_firstBar + passed->m_numBars - 1) : nullptr;
        const CBar* firstNext = next != nullptr ? score->GetBar (next->m_firstBar) : nullptr;
        if (lastPassed == nullptr || firstNext == nullptr)
            break;
        shift += lastPassed->m_xPos + lastPassed->m_width - firstNext->m_xPos;
        for (int b = current; b < next->m_firstBar && b <= current + n; ++b)
        {
            CBar* moved = score->GetBar (b);
            moved->m_xPos = original[static_cast<std::size_t> (b - current)] - shift;
            moved->m_lineIndex = lineIndex + 1;
        }
        gContinuation = lineIndex + 1 - line->m_number;
        gDragging = oneHandle ? (lineIndex + 1 == endLine->m_number && guard.WasDragging()) : guard.WasDragging();
        bar->LinkChain();
        CBarDrawing (*bar).FillChainBars();
        // The system's own page: a span across a page break is drawn on
        // the next page's first system.
        gCurPage = GetScorePage (score, next->m_pageNumber);
        m_item.LinkStaff();
        if (operation())
            return true;
    }
    return false;
}
