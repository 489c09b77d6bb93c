#include "tasks/edit/CDragBeamTask.h"

#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"

#include <algorithm>

namespace
{
    // A 16-bit field moved and kept in its range.
    template <typename TField>
    void MoveField (TField& field, int amount)
    {
        field = static_cast<TField> (std::clamp<int> (field + amount, -32768, 32767));
    }
}

// The beam's first note decides its side.
bool CDragBeamTask::BeamAbove (CBeam& beam) const
{
    if (m_pTrkBar == nullptr)
        return true;
    CBarItem* note = CTrkBarSearch (*m_pTrkBar).FindStartNote (beam);
    return note == nullptr || ! note->IsNoteOrRawNote() || reinterpret_cast<const CRawNote*> (note)->StemIsUp();
}

// Saves the measure before and every measure the beam spans; remembers it.
void CDragBeamTask::OnMouseDown (TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != BEAM_OBJ || m_pTrkBar == nullptr)
    {
        CDragTask::OnMouseDown (drag);
        return;
    }
    auto& beam = *reinterpret_cast<CBeam*> (item);
    AddItemRect (beam, m_pTrkBar);
    SaveTrkBar (m_curTrack, std::max (0, m_bar - 1));
    for (int b = m_bar; b <= m_bar + beam.m_firstLevel.m_endBar && m_pScore != nullptr && b < m_pScore->GetNumBars(); ++b)
        SaveTrkBar (m_curTrack, b);
    m_pBeam = &beam;
    m_bAbove = BeamAbove (beam) ? 1 : 0;
    m_startPos = beam.m_startSPos;
    m_endPos = beam.m_endSPos;
    m_startOffset = beam.m_firstLevel.m_startVOffset;
    m_endOffset = beam.m_firstLevel.m_endVOffset;
    CDragTask::OnMouseDown (drag);
}

// Nothing moved: nothing more. Else the drop, the beaming module's
// re-check and the tuplets.
void CDragBeamTask::OnMouseUp (TDragInfo& drag)
{
    if (! drag.bMoved)
    {
        FinishTask();
        return;
    }
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
    CDragTask::OnMouseUp (drag);
    auto* item = static_cast<CBarItem*> (drag.pItem);
    if (item == nullptr || item->m_type != BEAM_OBJ || m_pTrkBar == nullptr)
        return;
    m_pBeam = RecheckBeam (*reinterpret_cast<CBeam*> (item));
    drag.pItem = m_pCurItem = m_pBeam;
    m_pTrkBar->LinkChain();
    if (m_pBeam == nullptr || m_pBeam->IsDeleted())
    {
        FinishTask();
        return;
    }
    MoveTuplets (*m_pBeam);
    RepaintEndSystem (*m_pBeam);
    FinishTask();
}

// The dropped beam handed to the beaming module, which re-derives its
// levels from its notes where they lie now (its ends stay where the drag
// left them) and may replace the record; the beam where it lies after.
CBeam* CDragBeamTask::RecheckBeam (CBeam& beam)
{
    InitAutoBeam (m_pScore, *m_pTrkBar, beam.Has (CBeam::BEAT_BOUND), 0, beam.Has (CBeam::GRACE));
    CBeam* rechecked = UpdateBeam (beam, 0);
    return rechecked != nullptr ? rechecked : &beam;
}

// Same side: moved by the beam's change; other side: mirrored onto it, or
// placed automatically when it was not on the beam's side.
void CDragBeamTask::MoveTuplets (CBeam& beam)
{
    const bool above = BeamAbove (beam);
    const int dStart = beam.m_startSPos - m_startPos;
    const int dEnd = beam.m_endSPos - m_endPos;
    const int dStartOffset = beam.m_firstLevel.m_startVOffset - m_startOffset;
    const int dEndOffset = beam.m_firstLevel.m_endVOffset - m_endOffset;
    const TItemSV sv = beam.GetItemSV();
    const int first = beam.m_slot;
    const int last = beam.m_firstLevel.m_endBar == 0 ? beam.m_firstLevel.m_endSlot : MAX_SLOT;
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (item->m_type != TUPLET_OBJ || item->GetItemSV() != sv)
            continue;
        auto& tuplet = *reinterpret_cast<CTuplet*> (item);
        if (tuplet.m_slot < first || tuplet.m_endBar != 0 || tuplet.m_endSlot > last)
            continue;
        const bool onBeamSide = tuplet.IsAbove() == (m_bAbove != 0);
        if (above == (m_bAbove != 0))
        {
            if (! onBeamSide)
                continue;
            MoveField (tuplet.m_startSPos, dStart);
            MoveField (tuplet.m_endSPos, dEnd);
            MoveField (tuplet.m_startVOffset, dStartOffset);
            MoveField (tuplet.m_endVOffset, dEndOffset);
        }
        else if (onBeamSide)
        {
            // Mirrored: its distance from the beam as the press found them,
            // turned to the other side of the beam where it lies now.
            tuplet.m_spanFlags = static_cast<std::uint8_t> (tuplet.m_spanFlags ^ 1);
            tuplet.m_startSPos = static_cast<std::int16_t> (beam.m_startSPos - (tuplet.m_startSPos - m_startPos));
            tuplet.m_endSPos = static_cast<std::int16_t> (beam.m_endSPos - (tuplet.m_endSPos - m_endPos));
            tuplet.m_startVOffset = static_cast<std::int16_t> (-tuplet.m_startVOffset);
            tuplet.m_endVOffset = static_cast<std::int16_t> (-tuplet.m_endVOffset);
            tuplet.m_height = static_cast<std::int16_t> (-tuplet.m_height);
        }
        else
        {
            tuplet.m_autoHOffset = tuplet.m_autoVOffset = 0;
            tuplet.SetNeedsUpdate (true);
        }
        AddItemRect (tuplet, m_pTrkBar);
    }
}

// A beam that reaches over the barline into a measure of the next system
// is drawn there too: that system is repainted as well (a kind-2 record).
void CDragBeamTask::RepaintEndSystem (const CBeam& beam)
{
    if (m_pScore == nullptr || beam.m_firstLevel.m_endBar <= 0)
        return;
    const CBar* start = m_pScore->GetBar (m_bar);
    const CBar* end = m_pScore->GetBar (std::min (m_bar + beam.m_firstLevel.m_endBar, m_pScore->GetNumBars() - 1));
    const CLine* startLine = start != nullptr ? start->GetLine() : nullptr;
    const CLine* endLine = end != nullptr ? end->GetLine() : nullptr;
    if (endLine != nullptr && endLine != startLine)
        AddUpdateSystem (endLine->m_number);
}
