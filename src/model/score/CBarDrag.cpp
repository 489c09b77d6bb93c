#include "model/score/CBarDrag.h"

#include "model/items/CItemAltered.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/RepaintLinks.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    // The repaint kind of a page rectangle.
    constexpr int PAGE_RECT_REPAINT_KIND = 8;

    // A width field less a share, when it stays at the narrowest width.
    bool CanGive (const CBar& bar, int share)
    {
        return bar.m_userWidth - share >= CBarDrag::MIN_WIDTH;
    }

    // Moves a share of width from one measure's fields.
    void Give (CBar& bar, int share)
    {
        bar.m_userWidth = static_cast<std::int16_t> (bar.m_userWidth - share);
        bar.m_bcWidth = static_cast<std::int16_t> (bar.m_bcWidth - share);
    }
}

// Jumps and endings make the hit measure current; a hit item opens its own
// editor; a jump or start repeat posts the repeat edit command; a film hit
// point opens its editor.
void CBarDrag::EditAction()
{
    CScore* score = m_bar.GetScore();
    if (score == nullptr)
        return;
    if ((gHitIndex == CBarHitTest::KIND_JUMP || gHitIndex == CBarHitTest::KIND_ENDING) && gHitBar != nullptr)
        score->SetCurPosition (-1, -1, gHitBar->m_number, -1);
    if (gHitItem != nullptr && gHitItem != &m_bar && gHitIndex != CBarHitTest::KIND_BARLINE_TOP)
    {
        gHitItem->EditAction();
        return;
    }
    if (gHitIndex == CBarHitTest::KIND_JUMP || gHitIndex == CBarHitTest::KIND_START_REPEAT)
    {
        if (gBarEditLinks.doCommand)
            gBarEditLinks.doCommand (CMD_EDIT_REPEAT, -1);
    }
    else if (gHitIndex == CBarHitTest::KIND_HIT_POINT && gBarEditLinks.editHitPoint)
        gBarEditLinks.editHitPoint (gHitPart);
}

// The task kinds of the elements that can be dragged.
CDragTask* CBarDrag::CreateDragTask (int kind)
{
    TBarDragKind task = TBarDragKind::plain;
    switch (kind)
    {
        case CBarHitTest::KIND_BARLINE_TOP:
        case CBarHitTest::KIND_JUMP:
        case CBarHitTest::KIND_BAR_NUMBER: task = TBarDragKind::plain; break;
        case CBarHitTest::KIND_BEAT_CHART: task = TBarDragKind::beatChart; break;
        case CBarHitTest::KIND_ENDING: task = TBarDragKind::ending; break;
        case CBarHitTest::KIND_LOOP_MARKER: task = TBarDragKind::loop; break;
        default: return nullptr;
    }
    return gBarEditLinks.createDragTask ? gBarEditLinks.createDragTask (m_bar, task) : nullptr;
}

// The loop offsets start at 0; other drags remember the width asked for.
int CBarDrag::BeginDrag (int& startWidth)
{
    if (gHitIndex == CBarHitTest::KIND_LOOP_MARKER)
    {
        gLoopStartOffset = 0;
        gLoopEndOffset = 0;
        return 0;
    }
    startWidth = m_bar.m_userWidth;
    return startWidth;
}

// A loop marker or the width, then the system justified.
void CBarDrag::DragTo (int pointerX, int movement)
{
    CLine* line = m_bar.GetLine();
    if (line == nullptr)
        return;
    if (gHitIndex == CBarHitTest::KIND_LOOP_MARKER)
        DragLoopMarker (pointerX);
    else
        DragWidth (movement);
    line->JustifyBars();
}

// From the system's first measure, the measure whose right edge lies past
// the pointer (the system's last when none does).
int CBarDrag::FindBarAt (int pointerX) const
{
    const CLine* line = m_bar.GetLine();
    CScore* score = m_bar.GetScore();
    const int first = line->m_firstBar;
    const int last = first + std::max (1, static_cast<int> (line->m_numBars)) - 1;
    const CBar* firstBar = score->GetBar (first);
    if (firstBar == nullptr || pointerX < firstBar->GetLeft())
        return first - 1;
    for (int b = first; b < last; ++b)
        if (pointerX < score->GetBar (b)->GetRight())
            return b;
    return last;
}

// The end marker follows to the measure under the pointer (the markers
// change roles when it passes the start); the start marker likewise up to
// the measure before the end.
void CBarDrag::DragLoopMarker (int pointerX)
{
    CScore* score = m_bar.GetScore();
    TLoopRange& loop = score->m_loop;
    const int lastBar = score->GetNumBars() - 1;
    const int m = FindBarAt (pointerX);
    if (gHitPart == 1)
    {
        if (m < loop.m_startBar)
        {
            gHitPart = 0;
            gLoopStartOffset = 0;
            gLoopEndOffset = 0;
            return;
        }
        const int end = std::min (m, lastBar);
        gLoopEndOffset = end == m ? pointerX - score->GetBar (end)->GetRight() : 0;
        loop.m_endBar = end + 1;
    }
    else
    {
        if (m > loop.m_endBar - 1)
        {
            gHitPart = 1;
            gLoopStartOffset = 0;
            gLoopEndOffset = 0;
            return;
        }
        const int start = std::max (m, 0);
        gLoopStartOffset = start == m ? pointerX - score->GetBar (start)->GetLeft() : 0;
        loop.m_startBar = start;
    }
}

// The shown measures after this one on its system; the first of them.
int CBarDrag::CountFollowingShown (int& firstFollowing) const
{
    const CLine* line = m_bar.GetLine();
    CScore* score = m_bar.GetScore();
    const int end = std::min (line->m_firstBar + line->m_numBars, score->GetNumBars());
    int count = 0;
    firstFollowing = -1;
    for (int b = m_bar.m_number + 1; b < end; ++b)
    {
        if (score->GetBar (b)->IsHidden())
            continue;
        if (firstFollowing < 0)
            firstFollowing = b;
        ++count;
    }
    return count;
}

// The measure takes d; with Ctrl the next shown measure gives it alone,
// otherwise the following shown measures share it. A measure without
// shown measures after it on its system takes the room from the system's
// right-edge gap.
void CBarDrag::DragWidth (int d)
{
    if (m_bar.m_bcWidth + d < MIN_WIDTH)
        return;
    CLine* line = m_bar.GetLine();
    CScore* score = m_bar.GetScore();
    int next = -1;
    const int count = CountFollowingShown (next);
    if (count == 0)
        line->m_rightEdgeGap = std::max (0, line->m_rightEdgeGap - d);
    else if (gCtrlHeld)
    {
        CBar& giver = *score->GetBar (next);
        if (giver.m_userWidth - d < MIN_WIDTH || giver.m_bcWidth - d < MIN_WIDTH)
            return;
        Give (giver, d);
    }
    else
    {
        const int share = d / count;
        const int end = line->m_firstBar + line->m_numBars;
        for (int b = next; b < end && b < score->GetNumBars(); ++b)
        {
            CBar& giver = *score->GetBar (b);
            if (! giver.IsHidden() && CanGive (giver, share))
                Give (giver, share);
        }
    }
    m_bar.m_userWidth = static_cast<std::int16_t> (m_bar.m_userWidth + d);
    m_bar.m_bcWidth = static_cast<std::int16_t> (m_bar.m_bcWidth + d);
}

// A part score keeps its widths as alterations of the main score; otherwise
// a width drag ends the loop offsets. Either way a move justifies and
// repaints the system.
void CBarDrag::Drop (bool moved)
{
    CScore* score = m_bar.GetScore();
    CLine* line = m_bar.GetLine();
    if (score == nullptr || line == nullptr)
        return;
    if (gChainScore != nullptr && gChainScore->IsPartScore())
        StoreAlteredWidths();
    else
    {
        const bool loopDrag = gHitIndex == CBarHitTest::KIND_LOOP_MARKER;
        gLoopStartOffset = 0;
        gLoopEndOffset = 0;
        if (! moved || loopDrag)
            return;
    }
    line->JustifyBars();
    const CRect bounds = line->GetBounds();
    QueueRepaint (score, PAGE_RECT_REPAINT_KIND, line->m_pageNumber, { bounds.m_x, bounds.m_y, bounds.m_width, bounds.m_height });
}

// Kind 8 with two values, keyed by the main score's track of the current
// track's unique id; nothing when the main score has no such track.
void CBarDrag::StoreAlteredWidths()
{
    CScore* score = m_bar.GetScore();
    if (score == nullptr || ! score->IsPartScore())
        return;
    const CTrack* track = score->GetContext().GetTrack (*score);
    const int mainTrack = track != nullptr ? score->m_pParent->FindTrackById (track->m_uniqueId) : -1;
    if (mainTrack < 0)
        return;
    constexpr int WIDTHS_KIND = 8;
    const std::uint64_t key = CScoreParts::MakeKey (mainTrack, m_bar.m_number, 0, 0);
    if (CItemAltered* altered = score->m_pParent->SetBarMarker (WIDTHS_KIND, 0, key, true))
    {
        const std::int16_t widths[2] = { m_bar.m_bcWidth, m_bar.m_userWidth };
        altered->SetValues (2, widths);
    }
}
