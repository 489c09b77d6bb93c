#include "items/CTrkBarStems.h"

#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/CTrkBarServices.h"

#include <algorithm>
#include <vector>

namespace
{
    // A record's byte offset in its buffer, which survives a buffer move.
    std::int64_t StemOffsetIn (CItemArray& items, const CBarItem* record)
    {
        return reinterpret_cast<const std::uint8_t*> (record) - items.GetData();
    }

    // The record at a byte offset, or null when it no longer lies whole
    // inside the buffer.
    CBarItem* StemRecordIn (CItemArray& items, std::int64_t offset)
    {
        if (offset < 0 || offset + BAR_ITEM_HEADER_SIZE > items.GetSize())
            return nullptr;
        auto* record = reinterpret_cast<CBarItem*> (items.GetData() + offset);
        return record->m_length >= BAR_ITEM_HEADER_SIZE && offset + record->m_length <= items.GetSize() ? record : nullptr;
    }

}

// Tuplets are held aside (marked deleted) while their notes turn, so that
// the note layout does not fit them to half-turned groups, then flipped
// once with the group.
bool CTrkBarStems::SetVoiceStems (int voice, bool up)
{
    CItemArray* items = m_trkBar.GetItems();
    if (items == nullptr)
        return false;

    std::vector<std::int64_t> tuplets;
    bool changed = false;
    bool visited = false;

    for (CBarItem* item = items->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
         item = items->GetRecordAfter (item))
    {
        if (item->m_type != NOTE_OBJ || item->IsDeleted() || item->GetVoice() != voice)
            continue;
        visited = true;
        auto& note = reinterpret_cast<CRawNote&> (*item);
        if (note.StemIsUp() == up)
            continue;

        changed = true;
        if (note.HasFlag (CRawHead::HAS_TUPLET))
            if (CBarItem* tuplet = CTrkBarSearch (m_trkBar).FindTuplet (note);
                tuplet != nullptr && tuplet->m_clock == note.m_clock && ! tuplet->IsDeleted()
                && static_cast<int> (tuplets.size()) < MAX_TUPLETS)
            {
                tuplets.push_back (StemOffsetIn (*items, tuplet));
                tuplet->m_flags |= BAR_ITEM_DELETED;
            }

        if ((item = TurnStem (*item, up)) == nullptr)
            break;
    }

    for (auto it = tuplets.rbegin(); it != tuplets.rend(); ++it)
        if (CBarItem* tuplet = StemRecordIn (*items, *it))
        {
            tuplet->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
            if ((reinterpret_cast<const CTuplet&> (*tuplet).m_tupletFlags & CTuplet::MANUAL_FLIP) == 0)
                tuplet->Flip (false);
            tuplet->SetNeedsUpdate (true);
        }

    if (! visited)
        return false;

    m_trkBar.UpdateMarkedItems (0);
    m_trkBar.LinkChain();
    RespaceSystem();

    const int track = m_trkBar.m_track;
    if (CScore* score = m_trkBar.GetScore(); score != nullptr && m_trkBar.GetBarIndex() > 0)
        if (CTrkBar* before = score->GetTrkBar (track, m_trkBar.GetBarIndex() - 1))
            AlignTiedNotes (*before, track, false);
    AlignTiedNotes (m_trkBar, track, false);
    // Turned stems push the items around them anew.
    if (changed)
        CTrkBarServices (m_trkBar).RedoCollisions();
    return changed;
}

// The system is saved in the running task before its widths change, so
// that the caller's undo gives them back.
void CTrkBarStems::RespaceSystem()
{
    CScore* score = m_trkBar.GetScore();
    CBar* bar = score != nullptr ? score->GetBar (m_trkBar.GetBarIndex()) : nullptr;
    if (bar == nullptr || bar->m_lineIndex < 0)
        return;
    CLine* line = score->GetLine (bar->m_lineIndex);
    if (line == nullptr)
        return;
    CScoreTask* task = score->GetCurrentTask();
    if (task != nullptr && ! task->SaveLine (bar->m_lineIndex))
        ThrowMemoryError();
    if (! bar->BuildBeatChart() || ! line->ResetBarWidths (true, false))
        ThrowMemoryError();
    if (task != nullptr)
        task->AddUpdateLine (*line);
}

// Each step may move records, so the note is found again by its offset.
CBarItem* CTrkBarStems::TurnStem (CBarItem& note, bool up)
{
    CItemArray* items = m_trkBar.GetItems();
    if (items == nullptr || note.m_type != NOTE_OBJ)
        return &note;

    const std::int64_t at = StemOffsetIn (*items, &note);
    reinterpret_cast<CRawNote&> (note).SetStemUp (up);
    note.ArrangeHeads();
    CBarItem* item = StemRecordIn (*items, at);
    if (item == nullptr)
        return nullptr;
    reinterpret_cast<CNote&> (*item).RelinkTies();
    if ((item = StemRecordIn (*items, at)) == nullptr)
        return nullptr;
    MirrorBeamOf (reinterpret_cast<CRawNote&> (*item));
    return StemRecordIn (*items, at);
}

// Lowest and highest head.
void CTrkBarStems::OuterHeads (const CRawNote& note, int& low, int& high)
{
    low = high = note.m_firstPart.m_sPos;
    for (int p = 1; p < note.m_numParts; ++p)
        if (const THeadPart* head = note.GetPart (p))
        {
            low = std::min<int> (low, head->m_sPos);
            high = std::max<int> (high, head->m_sPos);
        }
}

// The beam's end on this note, mirrored around the note's heads.
void CTrkBarStems::MirrorBeamOf (CRawNote& note)
{
    if (! note.HasFlag (CRawHead::HAS_BEAM))
        return;

    CTrkBarSearch search (m_trkBar);
    CBarItem* found = search.FindBeam (note);
    if (found == nullptr || found->m_type != BEAM_OBJ)
        return;

    auto& beam = reinterpret_cast<CBeam&> (*found);
    int low = 0, high = 0;
    OuterHeads (note, low, high);
    const int middle2 = low + high;   // twice the middle position
    if (search.FindStartNote (beam) == &note)
        beam.m_startSPos = static_cast<std::int8_t> (std::clamp (middle2 - beam.m_startSPos, -128, 127));
    if (search.FindEndNote (beam) == &note)
        beam.m_endSPos = static_cast<std::int8_t> (std::clamp (middle2 - beam.m_endSPos, -128, 127));
    beam.m_options &= static_cast<std::uint8_t> (~CBeam::SAME_STAFF);
    beam.SetNeedsUpdate (true);
}

// Notes tied in realign from their ties in, the others from their ties out.
void CTrkBarStems::AlignTiedNotes (CTrkBar& trkBar, int track, bool selectedOnly)
{
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return;

    for (CBarItem* item = items->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
         item = items->GetRecordAfter (item))
    {
        if (item->m_type != NOTE_OBJ || item->IsDeleted())
            continue;
        auto& note = reinterpret_cast<CNote&> (*item);
        if (selectedOnly && note.CountSelectedParts() == 0)
            continue;
        if (note.HasTieIn() || note.HasTieOut())
            note.AlignTies (track, false);
    }
}
