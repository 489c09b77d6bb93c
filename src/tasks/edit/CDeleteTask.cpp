#include "tasks/edit/CDeleteTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/NoteLinks.h"
#include "notation/TToolState.h"
#include "items/CTieType.h"
#include "tasks/edit/SystemRespacing.h"

#include <vector>

// One track and one bar more on every side: deleting can change the items
// that reach in from neighbours (ties, slurs, beams).
bool CDeleteTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    bool ok = CCruise::SaveRange (firstTrack - 1, firstBar - 1, lastTrack + 1, lastBar + 1);
    if (ok && HasSelectedPageItem())
        ok = SavePageItems();
    m_bUndoValid = ok;
    return ok;
}

// A page item that the delete will take out of the list.
bool CDeleteTask::HasSelectedPageItem() const
{
    if (m_pScore == nullptr)
        return false;
    for (int n = 0; n < m_pScore->GetNumPageItems(); ++n)
        if (const CBarItem* item = m_pScore->GetPageItem (n); item != nullptr && item->IsSelected() && ! item->IsDeleted())
            return true;
    return false;
}

// The walk; then selected or deleted page items leave the list, and a
// deleted symbol or tempo mark retimes the bars.
void CDeleteTask::DoIt()
{
    m_bNotesDeleted = m_bRestsDeleted = m_bRecalcAfter = false;
    m_bAutoDeselect = m_param != -1;
    m_bRepaintViews = true;

    CruiseSelection();

    if (m_pScore == nullptr)
        return;

    std::vector<CBarItem*> going;
    for (int n = 0; n < m_pScore->GetNumPageItems(); ++n)
        if (CBarItem* item = m_pScore->GetPageItem (n); item != nullptr && (item->IsSelected() || item->IsDeleted()))
            going.push_back (item);
    if (! going.empty())
    {
        // Removing from the end keeps the earlier records where they are.
        for (auto it = going.rbegin(); it != going.rend(); ++it)
            m_pScore->RemovePageItem (*it);
        m_bRepaintAll = true;
    }

    if (m_bRecalcAfter)
    {
        m_pScore->RecalcBars();
        m_bRepaintAll = true;
    }
}

// The selected item by the command.
void CDeleteTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;

    const TItemType type = item->m_type;
    if (item->IsNoteOrRawNote() || type == REST_OBJ)
        m_bRepaintViews = true;
    // The tool's item filter leaves everything but MIDI data alone.
    if (gToolState.m_itemFilter != -1)
    {
        m_bRepaintAll = true;
        if (! CTrkBar::IsMidiDataItem (*item))
            return;
    }

    if (type == NOTE_OBJ)
        WorkOnLinkedItems (*item);
    else if (const int span = item->GetBarSpan(); span > 0)
    {
        // What reaches into later bars changes them when it goes, and the
        // score's widest reach across bars is counted again.
        for (int bar = m_bar + 1; bar <= m_bar + span && bar < m_pScore->GetNumBars(); ++bar)
            if (! SaveTrkBar (m_curTrack, bar))
                ThrowMemoryError();
        if (m_cmd == CMD_CUT || m_cmd == CMD_CLEAR)
            m_bRecalcAfter = true;
    }
    if (type == TIE_OBJ && m_cmd == CMD_CLEAR && static_cast<const CTieType&> (*item).IsRhythmic())
        DeleteRhythmicTiesBeside (*item);

    switch (m_cmd)
    {
        case CMD_CUT:
        case CMD_CLEAR:
            item->Delete();
            if (type == SYMBOL_OBJ || type == TEMPO_OBJ)
                m_bRecalcAfter = true;
            else if (type == REST_OBJ)
                m_bRestsDeleted = true;
            else if (type == NOTE_OBJ)
                m_bNotesDeleted = true;
            break;
        case CMD_MARKS:
            if (item->IsNoteOrRest())
            {
                auto* head = reinterpret_cast<CRawHead*> (item);
                while (head != nullptr && head->GetNumMarks() > 0)
                {
                    head = head->RemoveMark (*m_pTrkBar->GetItems(), 0);
                    if (head == nullptr)
                        ThrowMemoryError();
                }
                if (head != nullptr && head->HasFlag (CRawHead::HAS_TUPLET))
                    if (CBarItem* tuplet = CTrkBarSearch (*m_pTrkBar).FindTuplet (*head))
                        tuplet->SetNeedsUpdate (true);
                m_pCurItem = head;
            }
            break;
        case CMD_BEAMS:
            if (type == BEAM_OBJ)
                item->Delete();
            break;
        case CMD_DUPLICATES:
            item->SetSelected (false);
            if (type == NOTE_OBJ)
                RemoveDuplicateHeads (*item);
            break;
        default:
            break;
    }
    m_bFound = true;
}

// The note's beam, tuplet, ties and the like, wherever they lie: a
// track-bar of another bar is saved first and made current while its item
// is worked on; a beam is rebuilt, or goes with "Beams".
void CDeleteTask::WorkOnLinkedItems (CBarItem& note)
{
    TAttachedItems linked;
    m_pTrkBar->LinkChain();
    static_cast<CNote&> (note).CollectAttachedItems (linked, WHOLE_ITEM_PART);
    for (int i = 0; i < linked.count; ++i)
    {
        const TAttachedItem& entry = linked.entries[static_cast<std::size_t> (i)];
        CTrkBar* where = entry.trkBar != nullptr ? entry.trkBar : m_pTrkBar;
        if (where != m_pTrkBar)
        {
            if (! SaveTrkBar (*where))
                ThrowMemoryError();
            where->LinkChain();
        }
        if (entry.item != nullptr && entry.item->m_type == BEAM_OBJ)
        {
            if (m_cmd == CMD_BEAMS)
                entry.item->Delete();
            else
                entry.item->SetNeedsUpdate (true);
        }
        if (where != m_pTrkBar)
            m_pTrkBar->LinkChain();
    }
}

// A rhythmic tie stands for all the ties of its chord: the others of its
// clock, slot and voice go with it.
void CDeleteTask::DeleteRhythmicTiesBeside (const CBarItem& tie)
{
    for (CBarItem* other : m_pTrkBar->GetItems()->GetLiveRecords())
        if (other != &tie && other->m_type == TIE_OBJ && other->m_clock == tie.m_clock && other->m_slot == tie.m_slot
            && other->GetVoice() == tie.GetVoice())
            other->Delete();
}

// From the last head down, each compared with the earlier ones; of a
// pair the earlier goes when only it shows its accidental, else the
// later; then the scan starts again from the last head.
void CDeleteTask::RemoveDuplicateHeads (CBarItem& item)
{
    auto& note = reinterpret_cast<CNote&> (item);
    bool removed = true;
    while (removed)
    {
        removed = false;
        for (int later = note.m_numParts - 1; later > 0 && ! removed; --later)
            for (int earlier = later - 1; earlier >= 0; --earlier)
            {
                const THeadPart* a = note.GetPart (earlier);
                const THeadPart* b = note.GetPart (later);
                if (a == nullptr || b == nullptr || a->m_pitch != b->m_pitch || a->m_offsetTime != b->m_offsetTime)
                    continue;
                const bool onlyEarlierShows = a->ShowsAccidental() && ! b->ShowsAccidental();
                note.DeleteHeadPart (onlyEarlierShows ? earlier : later);
                removed = true;
                break;
            }
    }
}

// Bar-level items of the bar, then the repairs of a track-bar where
// something was done.
void CDeleteTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_pScore == nullptr)
        return;

    bool barItems = false;
    if (m_pBar != nullptr && m_pBar->GetItems() != nullptr)
    {
        CItemArray& items = *m_pBar->GetItems();
        for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = items.GetRecordAfter (item))
        {
            if (! item->IsSelected() || item->IsDeleted())
                continue;
            barItems = true;
            if (item->m_type == TEMPO_OBJ)
                m_bRecalcAfter = true;
            m_pCurItem = item;
            DoItem();
        }
    }

    if (m_bFound)
    {
        m_pTrkBar->LinkChain();
        // Deleted notes stay in the buffer, marked, while the gaps are
        // filled: the notes after them keep their clocks and the rests take
        // the deleted notes' time. A voice left with no note or rest gets
        // none; its empty measure shows the whole rest the track draws.
        if (! m_bNotesDeleted)
            m_pTrkBar->RecalcClocks (nullptr, nullptr);
        if (m_bNotesDeleted || m_bRestsDeleted)
            for (int staff = 0; staff < NUM_VOICES; ++staff)
                if (m_staffUsed[staff]
                    && ! CTrkBarRests (*m_pTrkBar).FillRests (TItemSV { staff, m_voice }, CTrkBarRests::NO_CLOCK, false, false))
                    ThrowMemoryError();
        m_pTrkBar->PurgeDeletedItems();
        m_pTrkBar->RecalcClocks (nullptr, nullptr);
        CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
        m_pTrkBar->UpdateMarkedItems (0);
        RespaceSystemOfBar (*this, *m_pScore, m_bar);
        m_pTrkBar->LinkChain();

        // The remaining selected notes take their stems and ties again.
        if (CItemArray* items = m_pTrkBar->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->IsSelected())
                {
                    auto& note = reinterpret_cast<CNote&> (*item);
                    note.SetStemDir (3, true);
                    if (note.HasTieOut())
                        note.AlignTies (m_curTrack, false);
                }
        m_bFound = false;
    }

    if (barItems && ! m_pScore->IsPartScore())
        PurgePartAlterations();

    m_bNotesDeleted = m_bRestsDeleted = false;
}
