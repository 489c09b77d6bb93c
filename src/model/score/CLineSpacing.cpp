/*
 * Measures how far the staves of a system reach with their items and turns overlaps into stored
 * distances. GetStaffExtent is the base: it collects rectangles in view units, and the system
 * bounds, the content bottom and the staff spacing are read from its list and edges. For spacing,
 * GetOverlap yields an amount that is converted to score units and added to a repel field of a
 * row, staff or system; SpaceStaves or the page's Relayout then places things again. SpreadTexts
 * changes the items' own offsets instead. Measuring depends on the current chain, so the right
 * system or track-bar must be linked before bounds are read.
 */
#include "model/score/CLineSpacing.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CChainKeeper.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CVersePlacement.h"
#include "model/score/TChainView.h"
#include "prefs/TEngraverSettings.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // Passes over the rows of one staff at most.
    constexpr int MAX_ROW_PASSES = 4;

    // The bounds of a score object as a rectangle.
    CRect BoundsOf (const CScoreItem& item)
    {
        juce::Rectangle<int> r;
        item.GetBounds (r);
        return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }

    // Whether two rectangles of positive size overlap.
    bool Overlap (const CRect& a, const CRect& b)
    {
        // The comparisons are strict, so edges that merely touch do not count: spans 0 to 10 and
        // 10 to 20 are apart. A rectangle without width or height never collides.
        return a.m_width > 0 && a.m_height > 0 && b.m_width > 0 && b.m_height > 0 && a.m_x < b.m_x + b.m_width
               && b.m_x < a.m_x + a.m_width && a.m_y < b.m_y + b.m_height && b.m_y < a.m_y + a.m_height;
    }

    // Whether an item is live and shown.
    bool IsLiveShown (const CBarItem& item)
    {
        return ! item.IsMarkedDeleted() && item.IsVisible();
    }

}

// Items of a track-bar that reach beyond their staff.
bool CLineSpacing::CountsForTrack (const CBarItem& item)
{
    // Raw type numbers, compared after the cast. SpaceRows asks the same question for its marks,
    // so a change here alters both the staff's reach and the spacing of its rows; notes are
    // handled there before this test.
    static constexpr int TYPES[] = { 12, 16, 19, 20, 21, 24, 25, 27, 28, 29, 30, 31, 37, 38, 40, 112, 128, 144 };
    const int type = static_cast<int> (item.m_type);
    return std::find (std::begin (TYPES), std::end (TYPES), type) != std::end (TYPES);
}

// Bar-level items that count for the first shown staff.
bool CLineSpacing::CountsForBar (const CBarItem& item)
{
    const TItemType type = item.m_type;
    return type == BARNUMBER_OBJ || type == PAGETEXT_OBJ || type == TEMPO_OBJ || type == TEXT_OBJ
           || type == EXPRESSION_OBJ;
}

// The reach of one staff with its items.
int CLineSpacing::GetStaffExtent (int index, TRectList& list, int& top, int& bottom)
{
    CLine& l = m_line;
    CMeasureGraphics::Scope measuring;
    // Links the system before the staff's lines are read, because scaling and positions go through
    // the current page and staff.
    l.LinkChain();
    list.clear();
    CStaff* s = l.GetStaff (index);
    CScore* score = l.m_pScore;
    if (s == nullptr || score == nullptr)
    {
        // The list is already cleared here, so a caller that goes on to GetOverlap gets 0 and
        // moves nothing.
        top = bottom = 0;
        return 0;
    }
    const bool first = index == l.GetFirstStaff();
    const bool last = index == l.GetLastStaff();
    // Each staff claims half of the gap on either side, the neighbour the other half. The outer
    // sides of the system use the system gap, so in a system of one staff both sides do.
    const int above = (first ? gEngraver.systemSpace : gEngraver.staffSpace) / 2;
    // The ink-only flag drops the room under the last staff only; items can still push bottom
    // further down.
    const int below = last && m_inkOnly ? 0 : (last ? gEngraver.systemSpace : gEngraver.staffSpace) / 2;
    top = s->GetTopLineY (0) - static_cast<int> (s->Scale (static_cast<float> (above), 0) / 16.0f);
    bottom = s->GetBottomLineY (-1) + static_cast<int> (s->Scale (static_cast<float> (below), 0) / 16.0f);
    list.push_back (BoundsOf (*s));

    // Edges only ever widen, so the half gap is a minimum: with top at 100, an item starting at
    // 120 leaves it alone and one starting at 90 moves it to 90.
    auto take = [&] (const CBarItem& item) {
        const CRect r = BoundsOf (item);
        top = std::min (top, r.m_y);
        bottom = std::max (bottom, r.m_y + r.m_height);
        list.push_back (r);
    };
    const int end = std::min (l.m_firstBar + l.m_numBars, score->GetNumBars());
    // Bar-level items belong to no single track, so they are counted once, at the first staff, and
    // measured while the system itself is linked.
    if (first)
        for (int b = std::max (0, l.m_firstBar); b < end; ++b)
            if (CItemArray* items = score->GetBar (b)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                    if (CountsForBar (*item) && IsLiveShown (*item))
                        take (*item);
    // A staff that is not shown still reports its lines and half gaps, but none of its track
    // items.
    if (l.IsStaffShown (index))
    {
        // The verse rows stand where the drawing puts them, below the marks.
        CVersePlacement (l).Place (index);
        for (int b = std::max (0, l.m_firstBar); b < end; ++b)
        {
            CTrkBar* trkBar = score->GetTrkBar (index, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            // The bounds of track items are worked out on the chain of their own track-bar, so
            // this link has to come before the loop below.
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (CountsForTrack (*item) && IsLiveShown (*item))
                    take (*item);
        }
    }
    // The loop leaves the last track-bar linked; callers go on to scale and to read gCurPage,
    // which must again be those of this system.
    l.LinkChain();
    return bottom;
}

// The system's bounds, widened to its first and last staff's reach.
CRect CLineSpacing::GetExtentBounds()
{
    CRect bounds = m_line.GetBounds();
    TRectList list;
    int top = 0;
    int bottom = 0;
    GetStaffExtent (m_line.GetFirstStaff(), list, top, bottom);
    bounds.m_y = std::min (top, bottom);
    bounds.m_height = bottom - bounds.m_y;
    if (m_line.m_numStaves > 1)
    {
        // Only the bottom of the last staff is used; the upper edge was settled by the first
        // staff. The list is cleared and refilled by the call.
        GetStaffExtent (m_line.GetLastStaff(), list, top, bottom);
        bounds.m_y = std::min (bounds.m_y, bottom);
        bounds.m_height = bottom - bounds.m_y;
    }
    return bounds;
}

// The lowest reach below the top margin.
int CLineSpacing::GetContentBottom (bool measured)
{
    // Measuring relinks the chain, so the caller's position is kept for the whole call, on each
    // way out.
    CChainKeeper keeper;
    if (! measured)
        return m_line.GetBottomExtent (false);
    if (m_line.m_pScore == nullptr)
        return 0;
    TRectList list;
    int top = 0;
    int bottom = 0;
    GetStaffExtent (m_line.GetLastStaff(), list, top, bottom);
    // Read only after GetStaffExtent, whose LinkChain sets the page. Without a page the distance
    // is returned unconverted, in view units.
    const CPage* page = gCurPage;
    const int fromMargin = bottom - gChainView.topMargin;
    return page != nullptr ? page->UnscaleSixteenths (fromMargin) : fromMargin;
}

// The measured content bottom with the room below the last staff left out.
int CLineSpacing::GetInkBottom()
{
    // The flag holds for this one measurement. It must be cleared again, or later extents taken
    // through the same object would lose the room below the last staff.
    m_inkOnly = true;
    const int bottom = GetContentBottom (true);
    m_inkOnly = false;
    return bottom;
}

// The largest overlap of a grown rectangle above with one below.
int CLineSpacing::GetOverlap (const TRectList& above, const TRectList& below, int grow)
{
    int most = 0;
    for (const CRect& f : above)
    {
        // Growing by grow on both sides adds the wanted clearance to the result. A rectangle from
        // 100 to 120 grown by 5 reaches 125, so one below starting at 115 gives 10: 5 of real
        // overlap and 5 of clearance. Any hit yields at least 1, so 0 means no collision.
        const CRect g { f.m_x, f.m_y - grow, std::max (0, f.m_width), std::max (0, f.m_height + 2 * grow) };
        for (const CRect& e : below)
            if (Overlap (g, e))
                most = std::max (most, g.m_y + g.m_height - e.m_y);
    }
    return most;
}

// A note's heads, united per row they stand on, grown by the row's font
// size above and below, into that row's list.
void CLineSpacing::AddNoteRows (const CStaff& staff, const CBarItem& note, std::vector<TRectList>& lists)
{
    const int rows = static_cast<int> (lists.size());
    // One union per row, so a chord with heads on two rows puts a separate rectangle into each
    // row's list and does not tie the rows together.
    std::vector<juce::Rectangle<int>> unions (lists.size());
    for (int p = 0; p < note.GetNumParts(); ++p)
    {
        const int row = note.GetPartStaff (p);
        if (row < 0 || row >= rows)
            continue;
        juce::Rectangle<int> part;
        note.GetPartBounds (part, p);
        auto& u = unions[static_cast<std::size_t> (row)];
        u = u.isEmpty() ? part : u.getUnion (part);
    }
    for (int row = 0; row < rows; ++row)
    {
        const auto& u = unions[static_cast<std::size_t> (row)];
        if (u.isEmpty())
            continue;
        // Heads from 200 to 210 on a row of font size 30 go in as 170 to 240, which keeps marks of
        // the next row away from the note.
        const int grow = static_cast<int> (staff.GetFontSize (row));
        lists[static_cast<std::size_t> (row)].push_back ({ u.getX(), u.getY() - grow, u.getWidth(), u.getHeight() + 2 * grow });
    }
}

// The rows of a staff of two or three rows pushed apart, up to four passes.
bool CLineSpacing::SpaceRows (int index)
{
    // The staff and the score are dereferenced directly, so the caller must have checked both, as
    // SpaceTextRows does.
    CLine& l = m_line;
    CStaff& s = *l.GetStaff (index);
    CScore& score = *l.m_pScore;
    const int rows = s.GetRowCount();
    bool changedAny = false;
    const int end = std::min (l.m_firstBar + l.m_numBars, score.GetNumBars());
    for (int pass = 0; pass < MAX_ROW_PASSES; ++pass)
    {
        // Rebuilt in each pass, since SpaceStaves has moved the rows since the last measurement.
        std::vector<TRectList> lists (static_cast<std::size_t> (rows));
        const CRect own = BoundsOf (s);
        // The lines of each row enter its list with a margin of 50 score units, so rows without
        // items are kept apart too. Both neighbours carry the margin: with m at 4, lines ending at
        // 100 and the next starting at 105 overlap by 3, and the push leaves a gap of 8.
        const int m = static_cast<int> (s.Scale (50.0f, 0) / 16.0f);
        for (int j = 0; j < rows; ++j)
        {
            const int t = s.GetTopLineY (j);
            lists[static_cast<std::size_t> (j)].push_back ({ own.m_x, t - m, own.m_width, s.GetBottomLineY (j) - t + 2 * m });
        }
        for (int b = std::max (0, l.m_firstBar); b < end; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (index, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! IsLiveShown (*item))
                    continue;
                if (item->m_type == NOTE_OBJ)
                {
                    AddNoteRows (s, *item, lists);
                    continue;
                }
                // Marks that run from one row to another belong to neither, and would force apart
                // the very rows they connect. Rests and raw notes are left out whether or not
                // their type is listed.
                if (item->m_type == REST_OBJ || item->m_type == RAWNOTE_OBJ || ! CountsForTrack (*item)
                    || item->GetStaff() != item->GetEndStaff())
                    continue;
                const int row = item->GetStaff();
                if (row < 0 || row >= rows)
                    continue;
                const int grow = static_cast<int> (s.GetFontSize (row));
                CRect r = BoundsOf (*item);
                r.m_y -= grow;
                r.m_height += 2 * grow;
                lists[static_cast<std::size_t> (row)].push_back (r);
            }
        }
        bool changed = false;
        for (int j = 0; j + 1 < rows; ++j)
        {
            // No further growth: the rectangles were already widened when they were added.
            const int k = GetOverlap (lists[static_cast<std::size_t> (j)], lists[static_cast<std::size_t> (j + 1)], 0);
            if (k >= 1)
            {
                // Added to what is stored, so the pushes of successive passes accumulate.
                s.m_repel[j + 1] += s.UnscaleSixteenths (k);
                changed = true;
            }
        }
        // Back from the last track-bar to the system, before the staves are placed or the loop is
        // left.
        l.LinkChain();
        if (! changed)
            break;
        changedAny = true;
        l.SpaceStaves();
    }
    return changedAny;
}

// Rows, the staff above and the staff below kept apart.
void CLineSpacing::SpaceTextRows (int index)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    CStaff* s = l.GetStaff (index);
    if (score == nullptr || s == nullptr || ! l.IsStaffShown (index))
        return;
    CMeasureGraphics::Scope measuring;
    l.LinkChain();
    bool changed = false;
    // Rows come first, so that the staff's extent below is measured with its rows in their new
    // places.
    if (! s->IsLocked() && (s->m_staffType == 1 || s->m_staffType == 2))
        changed = SpaceRows (index);

    TRectList own;
    const bool first = index == l.GetFirstStaff();
    if (s->IsLocked())
    {
        // A locked staff offers its fixed rectangles and is not moved itself, so nothing above it
        // is measured; the staff below can still be pushed away from it.
        for (int i = 0; i < s->GetNumLocked(); ++i)
        {
            const TLockedStaffRect& r = s->GetLocked (i);
            own.push_back ({ r.x, r.y, r.width, r.height });
        }
    }
    else
    {
        TRectList above;
        if (first)
        {
            CLine* before = l.m_number > 0 ? score->GetLine (l.m_number - 1) : nullptr;
            // The first system of a page has no system above it there and is kept clear of the
            // title rectangle instead.
            if (l.m_firstOnPage != 0)
            {
                if (gCurPage != nullptr)
                    above.push_back (gCurPage->m_titleRects[0]);
            }
            else if (before != nullptr)
            {
                int t = 0;
                int b = 0;
                // The system before is measured through its own object, which leaves that system
                // linked; the extent of this staff, taken afterwards, links this one again.
                CLineSpacing (*before).GetStaffExtent (before->GetLastStaff(), above, t, b);
            }
        }
        else
        {
            const int previous = l.PrevShownStaff (index);
            int t = 0;
            int b = 0;
            if (previous >= 0)
                GetStaffExtent (previous, above, t, b);
        }
        int t = 0;
        int b = 0;
        GetStaffExtent (index, own, t, b);
        const int k = GetOverlap (above, own, static_cast<int> (s->Scale (50.0f, 0) / 16.0f));
        if (k != 0)
        {
            // The first staff passes its push to the whole system, so the staves keep their
            // distances; any other staff moves through its first row's repel.
            const int d = s->UnscaleSixteenths (k);
            if (first)
                l.m_repel += d;
            else
                s->m_repel[0] += d;
            changed = true;
        }
    }

    // The staff below: the next shown one, or the next system's first.
    CLine* belowLine = &l;
    int next = l.NextShownStaff (index);
    if (next < 0)
    {
        // A system that ends its page has no neighbour below to push, and a next system whose
        // first staff is not shown is skipped as well.
        belowLine = l.m_lastOnPage == 0 ? score->GetLine (l.m_number + 1) : nullptr;
        next = belowLine != nullptr ? belowLine->GetFirstStaff() : -1;
        if (belowLine != nullptr && ! belowLine->IsStaffShown (next))
            next = -1;
    }
    if (next >= 0)
    {
        CStaff* n = belowLine->GetStaff (next);
        if (n != nullptr && ! n->IsLocked())
        {
            TRectList list;
            int t = 0;
            int b = 0;
            CLineSpacing (*belowLine).GetStaffExtent (next, list, t, b);
            // Measuring the next system left it linked, so this one is restored before the scaling
            // and the Relayout of gCurPage below.
            l.LinkChain();
            // The clearance downwards is 100 score units, against 50 towards the staff above.
            const int k = GetOverlap (own, list, static_cast<int> (n->Scale (100.0f, 0) / 16.0f));
            if (k != 0)
            {
                const int d = n->UnscaleSixteenths (k);
                if (next == belowLine->GetFirstStaff())
                    belowLine->m_repel += d;
                else
                    n->m_repel[0] += d;
                changed = true;
            }
        }
    }
    // The repel values take effect on the page only when it is laid out again; this runs once,
    // after both neighbours were handled.
    if (changed && gCurPage != nullptr && ! score->IsLinearView())
        gCurPage->Relayout();
}

// Pairs of colliding items moved apart, measured once before anything moves.
void CLineSpacing::SpreadTexts (int index)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    CStaff* s = l.GetStaff (index);
    if (score == nullptr || s == nullptr || ! l.IsStaffShown (index))
        return;
    CMeasureGraphics::Scope measuring;
    CChainKeeper keeper;
    l.LinkChain();
    struct TEntry
    {
        CRect r;
        CBarItem* item;
        bool leadingRehearsal;   // a rehearsal text of the system's first measure
    };
    // The rectangles are a snapshot. Offsets set below do not update them, so an item that
    // collides with several others receives the sum of the moves.
    std::vector<TEntry> entries;
    const int first = std::max (0, l.m_firstBar);
    const int end = std::min (l.m_firstBar + l.m_numBars, score->GetNumBars());
    for (int b = first; b < end; ++b)
        if (CItemArray* items = score->GetBar (b)->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->IsRehearsalText() || item->IsSystemText() || item->m_type == TEMPO_OBJ)
                    entries.push_back ({ BoundsOf (*item), item, item->IsRehearsalText() && b == first });
    for (int b = first; b < end; ++b)
    {
        CTrkBar* trkBar = score->GetTrkBar (index, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        // Notes and other voice items are entered too: they do not move, but texts have to give
        // way to them.
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            entries.push_back ({ BoundsOf (*item), item, false });
    }
    l.LinkChain();

    const int m = static_cast<int> (s->Scale (12.0f, 0) / 16.0f);
    auto movable = [] (const CBarItem& item) { return ! item.IsVoiceItem() && item.m_type != DYNAMIC_OBJ; };
    auto unscale = [s] (int v) { return s->UnscaleSixteenths (v); };
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
        {
            const TEntry& a = entries[i];
            const TEntry& b = entries[j];
            // Only the first of the pair is grown, by 12 score units above and below, which
            // becomes the clearance left after a vertical move.
            const CRect grown { a.r.m_x, a.r.m_y - m, std::max (0, a.r.m_width), std::max (0, a.r.m_height + 2 * m) };
            if (! Overlap (grown, b.r))
                continue;
            // With m at 3, a text from 100 to 120 grows to 97 to 123; against one starting at 110,
            // v is 13. If it also reaches 30 into the other sideways, v is below h and it goes up
            // by 13, ending at 107, 3 clear of the other.
            const int v = grown.m_y + grown.m_height - b.r.m_y;
            if (v <= 0)
                continue;
            const int h = a.r.m_x + a.r.m_width - b.r.m_x;
            if (v >= h)
            {
                // The item further left moves left. If that one may not move, the pair stays as it
                // is, and so do two items with the same left edge.
                if (a.r.m_x < b.r.m_x && movable (*a.item))
                    a.item->SetHOffset (a.item->GetHOffset() - unscale (h));
                else if (b.r.m_x < a.r.m_x && movable (*b.item))
                    b.item->SetHOffset (b.item->GetHOffset() - unscale (b.r.m_x + b.r.m_width - a.r.m_x));
            }
            else if (grown.m_y < b.r.m_y && movable (*a.item))
            {
                // A rehearsal text of the first measure gives way to the left by the horizontal
                // overlap and 50 score units more, and keeps its height.
                if (a.leadingRehearsal)
                    a.item->SetHOffset (a.item->GetHOffset() - (unscale (h) + 50));
                else
                    a.item->SetVOffset (a.item->GetVOffset() - unscale (v));
            }
            else if (b.r.m_y < grown.m_y && movable (*b.item))
            {
                if (b.leadingRehearsal)
                    b.item->SetHOffset (b.item->GetHOffset() - (unscale (b.r.m_x + b.r.m_width - a.r.m_x) + 50));
                else
                    b.item->SetVOffset (b.item->GetVOffset() - unscale (b.r.m_height + b.r.m_y - grown.m_y));
            }
        }
}
