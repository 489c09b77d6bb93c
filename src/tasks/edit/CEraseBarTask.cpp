#include "tasks/edit/CEraseBarTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CTrkBarLayout.h"

#include <algorithm>

// By the kind of the hit; the jumps are linked again at the end.
void CEraseBarTask::DoIt()
{
    if (m_pScore == nullptr)
        return;

    const int kind = gHitIndex;
    if (kind == CBarHitTest::KIND_HIT_POINT)
    {
        EraseHitPoint();
        return;
    }

    CBar* hitBar = gHitBar != nullptr ? gHitBar : m_pBar;
    // The measure stands as the hit item for its own elements.
    CBarItem* item = gHitItem != nullptr && gHitItem->m_type != BAR_OBJ ? static_cast<CBarItem*> (gHitItem) : nullptr;

    // The top of a barline erases the end repeat there, when the measure
    // has one, before its barline.
    if (kind == CBarHitTest::KIND_BARLINE_TOP && hitBar != nullptr)
        if (CBarItem* repeat = hitBar->FindRepeat())
        {
            gHitItem = repeat;
            gHitPart = 0;
            gHitIndex = CBarHitTest::KIND_JUMP;
            EraseBarItem (*hitBar, *repeat);
            m_pScore->RelinkAll (false);
            return;
        }

    if ((kind == CBarHitTest::KIND_JUMP || kind == CBarHitTest::KIND_ENDING) && hitBar != nullptr && item != nullptr)
        EraseBarItem (*hitBar, *item);
    else if (kind == CBarHitTest::KIND_BAR_NUMBER && hitBar != nullptr)
        EraseBarNumber (*hitBar);
    else if (kind == CBarHitTest::KIND_BREAK_HANDLE)
        EraseBreak();
    else
        EraseBarline();

    if (! m_bAddToUndo)
        return;
    m_pScore->RelinkAll (false);
    // A barline of another width moves the measures of its system: the
    // widths are worked out now as undo and redo work them out.
    m_pScore->RecalcBars();
    m_pScore->UpdateLayout();
}

// The marker list is saved whole; its swap gives it back.
void CEraseBarTask::EraseHitPoint()
{
    m_name = "Remove Hit Point";
    if (gHitPart < 0 || gHitPart >= m_pScore->GetNumHitPoints())
    {
        m_bAddToUndo = false;
        return;
    }
    if (! SaveMarkers())
        ThrowMemoryError();
    TMarkerList markers = m_pScore->GetHitPoints();
    markers.erase (markers.begin() + gHitPart);
    m_pScore->SetHitPoints (markers);
}

// From the hit measure over the measures the item spans.
void CEraseBarTask::EraseBarItem (CBar& bar, CBarItem& item)
{
    const int index = IndexOfBar (&bar);
    if (index < 0)
    {
        m_bAddToUndo = false;
        return;
    }
    if (! SaveBars (index, std::min (index + std::max (0, item.GetBarSpan()), m_pScore->GetNumBars() - 1)))
        ThrowMemoryError();
    bar.RemoveBarItem (&item);
    m_bRepaintAll = true;
}

// The bar number item a measure carries itself; one it only shows from an
// earlier measure belongs to that measure, which the page view makes the
// hit one.
void CEraseBarTask::EraseBarNumber (CBar& bar)
{
    const int index = IndexOfBar (&bar);
    if (index < 0 || bar.GetBarNumberItem (true) == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    m_pScore->SetCurPosition (m_curTrack, m_staff, index, 0);
    if (! SaveBar (index))
        ThrowMemoryError();
    bar.RemoveBarNumber();
    m_bRepaintAll = true;
}

// Every system may change, so everything is saved.
void CEraseBarTask::EraseBreak()
{
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    m_pScore->SetBarBreak (0, m_curTrack, m_bar, 0);
}

// The right barline: its own bits go first, a plain code becomes the
// system's final line where the system ends, else the next measure's left
// barline goes.
void CEraseBarTask::EraseBarline()
{
    CBar* bar = m_pScore->GetBar (m_bar);
    if (bar == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    if (! SaveBars (m_bar - 1, m_bar + 1))
        ThrowMemoryError();

    CBar* next = m_pScore->GetBar (m_bar + 1);
    const std::uint8_t code = bar->m_barTypes;
    if ((code & 0x0F) != 0)
        bar->m_barTypes = static_cast<std::uint8_t> (code & 0xF0);
    else if (code != 0)
        bar->m_barTypes = 0;
    else
    {
        const CLine* line = bar->GetLine();
        const bool endsSystem = line != nullptr && m_bar == line->m_firstBar + line->m_numBars - 1;
        if (endsSystem || next == nullptr || next->m_lineIndex != m_line)
            bar->m_barTypes = SYSTEM_END_CODE;
        else if ((next->m_barTypes & 0x0F) != 0)
            next->m_barTypes = static_cast<std::uint8_t> (next->m_barTypes & 0xF0);
        else
            bar->m_barTypes = SYSTEM_END_CODE;
    }

    if (m_bar > 0)
    {
        if (! SaveTrkBars (0, m_bar - 1, m_pScore->GetNumTracks() - 1, m_bar))
            ThrowMemoryError();
        for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (t, m_bar - 1))
            {
                trkBar->LinkChain();
                CTrkBarLayout (*trkBar).ArrangeItems (0);
            }
    }
    AddUpdateSystem (m_line);
}

// Measures are compared by address: the hit measure comes from the score.
int CEraseBarTask::IndexOfBar (const CBar* bar) const
{
    for (int b = 0; b < m_pScore->GetNumBars(); ++b)
        if (m_pScore->GetBar (b) == bar)
            return b;
    return -1;
}
