#include "tasks/edit/CEraseTask.h"

#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// The hit item by where it lives and its type; then the track-bar is purged
// and retimed and the score's bars recomputed.
void CEraseTask::DoIt()
{
    auto* item = static_cast<CBarItem*> (gHitItem);
    if (m_pScore == nullptr || item == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    m_pCurItem = item;

    if (ErasePageItem (*item))
        return;
    if (m_pTrkBar == nullptr || ! InTrkBar (*item) || item->m_type == MULTIREST_OBJ)
    {
        m_bAddToUndo = false;
        return;
    }

    m_pTrkBar->LinkChain();
    const int voicesBefore = CTrkBarVoices (*m_pTrkBar).CountVoices();
    SaveForItem (*item);
    AddItemRect (*item, m_pTrkBar);

    const TItemType type = item->m_type;
    const bool noteOrRestGone = RemoveItem (*item);
    if (noteOrRestGone && gPrefs.m_space)
        RespaceSystem();
    if (type == LINEBREAK_OBJ)
        m_pScore->ReflowBars (false, false, m_line, nullptr);
    if (type == SYMBOL_OBJ)
        m_bRepaintAll = true;

    m_pCurItem = nullptr;
    m_pTrkBar->PurgeDeletedItems();
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    const int voicesAfter = CTrkBarVoices (*m_pTrkBar).CountVoices();
    if (voicesAfter != voicesBefore)
        CTrkBarVoices (*m_pTrkBar).SetStemDirections (m_staff, voicesAfter <= 1);

    if (! m_pScore->IsPartScore())
        PurgePartAlterations();
    m_pScore->RecalcBars();
    m_pScore->RecalcTiming();
}

// Page items are found by address in the score's list.
bool CEraseTask::ErasePageItem (CBarItem& item)
{
    for (int n = 0; n < m_pScore->GetNumPageItems(); ++n)
        if (m_pScore->GetPageItem (n) == &item)
        {
            if (! SavePageItems())
                ThrowMemoryError();
            m_bRepaintAll = true;
            m_pScore->RemovePageItem (&item);
            m_pCurItem = nullptr;
            return true;
        }
    return false;
}

// The buffer's records are compared by address.
bool CEraseTask::InTrkBar (const CBarItem& item) const
{
    CItemArray* items = m_pTrkBar->GetItems();
    if (items == nullptr)
        return false;
    for (CBarItem* record = items->GetFirstRecord(); record != nullptr && record->m_type != EOB_OBJ;
         record = items->GetRecordAfter (record))
        if (record == &item)
            return true;
    return false;
}

// The measures the item spans; with "Space" the systems from the task's
// to the item's first, else the track's track-bars over the span.
void CEraseTask::SaveForItem (CBarItem& item)
{
    bool ok = true;
    if (item.m_type == SYMBOL_OBJ && item.GetOptionFlag())
        ok = SaveBars (m_bar, m_bar);
    const int first = m_bar;
    const int last = std::min (m_bar + std::max (0, item.GetBarSpan()), m_pScore->GetNumBars() - 1);
    if (ok && gPrefs.m_space)
    {
        const CBar* firstBar = m_pScore->GetBar (first);
        const int toLine = firstBar != nullptr ? firstBar->m_lineIndex : m_line;
        for (int line = std::min (m_line, toLine); ok && line <= std::max (m_line, toLine); ++line)
            ok = SaveLine (line);
    }
    if (ok)
        ok = SaveTrkBars (m_curTrack, first, m_curTrack, last);
    if (! ok)
        ThrowMemoryError();
}

// By type code; a note's or rest's removal answers true.
bool CEraseTask::RemoveItem (CBarItem& item)
{
    switch (item.m_type)
    {
        case CLEF_OBJ:
        case KEYSIG_OBJ:
            RemoveClefOrKey (item);
            return false;
        case OTTAVA_OBJ:
            item.Delete();
            m_bRepaintAll = true;
            return false;
        case ITEMALTERED_OBJ:
            if (! SaveAll())
                ThrowMemoryError();
            item.MarkDeleted();
            m_bRepaintAll = true;
            return false;
        case LINEBREAK_OBJ:
            if (! SaveAll())
                ThrowMemoryError();
            m_pScore->SetBarBreak (0, m_curTrack, m_bar, 0);
            item.Delete();
            m_bRepaintAll = true;
            return false;
        case PEDAL_OBJ:
            reinterpret_cast<CPedal&> (item).DeletePoint (gHitPart);
            return false;
        case TIE_OBJ:
            item.Delete();
            return false;
        default:
            break;
    }

    if (item.IsNoteOrRawNote() || item.m_type == REST_OBJ)
    {
        if (gHitArea == HIT_AREA_MARK)
        {
            RemoveMark (item);
            return false;
        }
        if (gHitPart == MARK_ONLY_PART)
        {
            item.MarkDeleted();
            return false;
        }
        if (item.m_type == REST_OBJ)
            RemoveRest (item);
        else
            RemoveNoteHeads (item);
        return true;
    }

    item.Delete();
    if (item.m_type == TEMPO_OBJ || (item.m_type == EXPRESSION_OBJ && item.GetKind() == 1))
    {
        m_bRelayoutPages = true;
        m_bRepaintAll = true;
        m_pScore->RecalcBars();
    }
    return false;
}

// The previous measure's courtesy code (high bits 0x10) goes with the clef
// or key it announced.
void CEraseTask::RemoveClefOrKey (CBarItem& item)
{
    item.Delete();
    m_bRelayoutPages = true;
    if (m_bar > 0)
        if (CBar* previous = m_pScore->GetBar (m_bar - 1); previous != nullptr && (previous->m_barTypes & 0xF0) == 0x10)
        {
            if (! SaveBar (m_bar - 1))
                ThrowMemoryError();
            previous->m_barTypes = static_cast<std::uint8_t> (previous->m_barTypes & 0x0F);
        }
    m_bRepaintAll = true;
    m_pScore->RecalcBars();
}

// The whole-note hit removes the heads from the last; a note left without
// heads is deleted and its voice filled with rests when "Rests" is on.
void CEraseTask::RemoveNoteHeads (CBarItem& item)
{
    auto& note = reinterpret_cast<CRawNote&> (item);
    if (item.m_type == NOTE_OBJ)
        reinterpret_cast<CNote&> (item).FlagAttachedItems();
    if (item.IsNoteOrRest() && reinterpret_cast<const CRawHead&> (item).HasFlag (CRawHead::HAS_TUPLET))
        if (CBarItem* tuplet = CTrkBarSearch (*m_pTrkBar).FindTuplet (item))
            tuplet->SetNeedsUpdate (true);

    if (gHitPart == WHOLE_ITEM_PART)
    {
        for (int n = note.m_numParts - 1; n >= 0 && ! item.IsDeleted(); --n)
            note.DeleteHeadPart (n);
    }
    else if (gHitPart >= 0 && gHitPart < note.m_numParts)
        note.DeleteHeadPart (gHitPart);
    else
    {
        m_bAddToUndo = false;
        return;
    }

    if (item.IsDeleted() && gPrefs.m_rests)
        FillVoice (item);
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    m_pTrkBar->UpdateMarkedItems (0);
}

// The eraser on a mark takes that mark alone; the heads stay. An index the
// item has no mark for erases nothing.
void CEraseTask::RemoveMark (CBarItem& item)
{
    auto& head = reinterpret_cast<CRawHead&> (item);
    if (gHitPart < 0 || gHitPart >= head.GetNumMarks() || m_pTrkBar->GetItems() == nullptr)
    {
        m_bAddToUndo = false;
        return;
    }
    CRawHead* result = head.RemoveMark (*m_pTrkBar->GetItems(), gHitPart);
    if (result == nullptr)
        ThrowMemoryError();
    m_pCurItem = result;
    m_bRepaintAll = true;
}

// The rest goes and its voice is laid out again.
void CEraseTask::RemoveRest (CBarItem& rest)
{
    rest.Delete();
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    m_pTrkBar->UpdateMarkedItems (0);
    if (gPrefs.m_rests)
        FillVoice (rest);
}

// The erased record stays in the buffer, marked, until the task ends: the
// heads after it keep their clocks and the rests take its time.
void CEraseTask::FillVoice (const CBarItem& item)
{
    const TItemSV sv = item.GetItemSV();
    if (! CTrkBarRests (*m_pTrkBar).FillRests (sv, CTrkBarRests::NO_CLOCK, false, false))
        ThrowMemoryError();
}

// The measure's beat chart, then every measure of the system takes its
// natural width and the system is justified.
void CEraseTask::RespaceSystem()
{
    if (m_pBar != nullptr && ! m_pBar->BuildBeatChart())
        ThrowMemoryError();
    if (CLine* line = m_pScore->GetLine (m_line))
    {
        line->ResetBarWidths (true, false);
        line->Relayout();
    }
}
