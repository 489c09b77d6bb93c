#include "tasks/core/CBendTool.h"

#include "items/CBarre.h"
#include "items/CBend.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // The head of a note whose staff position lies nearest a position (the
    // first of equals).
    int NearestHead (const CRawNote& note, int staffPos)
    {
        int best = 0;
        for (int n = 1; n < note.m_numParts; ++n)
            if (std::abs (note.GetPart (n)->m_sPos - staffPos) < std::abs (note.GetPart (best)->m_sPos - staffPos))
                best = n;
        return best;
    }

    // A stem-up note counts its heads from the other end.
    int Mirrored (const CRawNote& note, int head)
    {
        return note.StemIsUp() ? note.m_numParts - head - 1 : head;
    }
}

// The bends' codes count their kinds from 0; the slide's code is no kind
// of its own (one past the bends would make it the first vibrato) and the
// vibrato's one past that would make a kind beyond the vibratos.
int CBendTool::KindOfCode (int code)
{
    if (code == SLIDE_CODE)
        return CTieType::SLIDE_KIND;
    if (code == VIBRATO_CODE)
        return CBend::FIRST_VIBRATO;
    return std::clamp (code - FIRST_BEND_CODE, 0, CBend::TREMOLO_DIP);
}

// The item is made at the press.
CBendTool::CBendTool()
{
    BeginTool ("Insert Guitar Bend", TOOL_COMMAND);
    MakeItem();
}

// A barre for the palette's later codes (kept straight for sub-index 0),
// else a bend of the palette's kind.
void CBendTool::MakeItem()
{
    if (m_pTrkBar == nullptr)
        AbortTool();
    const int code = gToolState.m_code;
    const bool barre = code >= FIRST_BARRE_CODE;
    const int clock = static_cast<int> (m_context.m_clock);
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    const int slot = PressedSlot();

    alignas (8) std::uint8_t bytes[CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH] {};
    if (barre)
    {
        reinterpret_cast<CBarre*> (bytes)->InitFromPlacement (m_voice, clock, slot, staff, PressedStaffPos(),
                                                               code - FIRST_BARRE_CODE);
        if (gToolState.m_sub == 0)
        {
            m_drag.bHorizontal = true;
            gShiftDown = true;
            m_bCanConstrain = true;
        }
    }
    else
    {
        auto& bend = *reinterpret_cast<CBend*> (bytes);
        bend.InitFromPlacement (m_voice, clock, slot, staff, PressedStaffPos(), KindOfCode (code));
        if (bend.m_kind == CBend::FIRST_VIBRATO)
            bend.m_kind = static_cast<std::uint8_t> (CBend::FIRST_VIBRATO + gVibratoWave);
    }
    CBarItem* item = InsertOrAbort (*reinterpret_cast<CBarItem*> (bytes));
    AttachToNotes (*item);
    const auto& made = static_cast<const CTieType&> (*item);
    m_madeOffsets[0] = made.m_startHOffset;
    m_madeOffsets[1] = made.m_startVOffset;
    m_madeOffsets[2] = made.m_endHOffset;
    m_madeOffsets[3] = made.m_endVOffset;
    m_pCurItem = item;
    gHitPart = CBend::END_HANDLE;
    AddUpdateTrkBar (*m_pTrkBar);
}

// The staff of the press (0-7) and the tool's voice.
TItemSV CBendTool::NoteFilter() const
{
    return { std::clamp (m_context.m_staff, 0, 7), m_voice };
}

// The ends take the notes' positions and the matching heads' staff
// positions; a slide marks the heads it joins.
void CBendTool::AttachToNotes (CBarItem& item)
{
    auto& bend = static_cast<CTieType&> (item);
    const bool slide = CTieType::IsSlideBend (item);
    const TItemSV filter = NoteFilter();
    const int slot = PressedSlot();
    CTrkBarSearch search (*m_pTrkBar);

    // A press on a head lies at its slot or right of it: that note starts
    // the item (the note strictly before would make the pressed note the end).
    int head = -1;
    int measure = m_bar;
    CBarItem* prev = search.FindPrevNote (filter, slot + 1, &measure);
    m_pTrkBar->LinkChain();
    if (prev != nullptr && measure == m_bar && prev->IsNoteOrRawNote())
    {
        auto& note = reinterpret_cast<CRawNote&> (*prev);
        item.m_slot = prev->m_slot;
        item.m_clock = prev->m_clock;
        bend.m_startHOffset = START_H_OFFSET;
        head = NearestHead (note, PressedStaffPos());
        bend.m_startSPos = note.GetPart (head)->m_sPos;
        if (slide)
            note.GetPart (head)->m_slide |= THeadPart::SLIDE_OUT;
        head = Mirrored (note, head);
    }

    measure = m_bar;
    CBarItem* next = search.FindNextNote (filter, item.m_slot, &measure);
    m_pTrkBar->LinkChain();
    if (next != nullptr && measure <= m_bar + 1 && next->IsNoteOrRawNote())
        AttachEnd (bend, *next, measure, head);
    else if (slide)
    {
        if (bend.m_startSPos > bend.m_endSPos)
            bend.m_startVOffset = SLIDE_LIFT;
        else
            bend.m_endVOffset = SLIDE_LIFT;
    }
}

// See the header; startHead is the start's head counted from the stem's
// end (-1 without a start note).
void CBendTool::AttachEnd (CTieType& item, CBarItem& end, int measure, int startHead)
{
    auto& note = reinterpret_cast<CRawNote&> (end);
    const bool slide = CTieType::IsSlideBend (item);
    item.m_endHOffset = END_H_OFFSET;
    item.m_endSlot = end.m_slot;
    item.m_endBar = static_cast<std::int16_t> (measure - m_bar);
    const int index = startHead >= 0 ? Mirrored (note, startHead) : 0;
    if (note.m_numParts > 0 && index < note.m_numParts)
    {
        item.m_endSPos = note.GetPart (index)->m_sPos;
        if (slide)
            note.GetPart (index)->m_slide |= THeadPart::SLIDE_IN;
    }
    else
        item.m_endSPos = 0;

    if (slide)
        CBend::LiftSlide (item);
}

// The measure and slot under the pointer at the release; past the next
// measure it stands for that measure's end, before the item's own measure
// it reaches nothing.
CBarItem* CBendTool::ReachedNote (const TDragInfo& drag, const CTieType& item, int& measure)
{
    int bar = 0;
    int slot = 0;
    int offset = 0;
    if (! BarUnderPointer (drag, bar, slot, offset) || bar < m_bar)
        return nullptr;
    if (bar > m_bar + 1)
    {
        bar = m_bar + 1;
        slot = 1023;
    }
    CTrkBar* released = m_pTrkBar->GetSibling (bar);
    m_pTrkBar->LinkChain();
    if (released == nullptr)
        return nullptr;
    measure = bar;
    CBarItem* note = CTrkBarSearch (*released).FindPrevNote (NoteFilter(), slot + 1, &measure);
    m_pTrkBar->LinkChain();
    const bool after = note != nullptr && (measure > m_bar || note->m_slot > item.m_slot);
    return after && measure >= m_bar && note->IsNoteOrRawNote() ? note : nullptr;
}

// The drag moved the end by the pointer's steps; the release puts it on
// the note reached (or back on the note after the press), with the ends a
// click gives. The base's drop would place the item by its box (the amount
// text and the offsets included), off both notes.
void CBendTool::OnMouseUp (TDragInfo& drag)
{
    const bool moved = drag.bMoved;
    auto* item = m_pCurItem != nullptr && m_pTrkBar != nullptr ? static_cast<CTieType*> (m_pCurItem) : nullptr;
    if (moved && item != nullptr)
    {
        int measure = m_bar;
        CBarItem* end = ReachedNote (drag, *item, measure);
        if (end == nullptr)
        {
            measure = m_bar;
            end = CTrkBarSearch (*m_pTrkBar).FindNextNote (NoteFilter(), item->m_slot, &measure);
            m_pTrkBar->LinkChain();
            if (end != nullptr && (measure > m_bar + 1 || ! end->IsNoteOrRawNote()))
                end = nullptr;
        }
        if (end != nullptr)
        {
            // The start's head, found again on the start note by its position.
            int startHead = -1;
            int startMeasure = m_bar;
            CBarItem* start = CTrkBarSearch (*m_pTrkBar).FindPrevNote (NoteFilter(), item->m_slot + 1, &startMeasure);
            m_pTrkBar->LinkChain();
            if (start != nullptr && startMeasure == m_bar && start->m_slot == item->m_slot && start->IsNoteOrRawNote())
            {
                auto& note = reinterpret_cast<CRawNote&> (*start);
                startHead = Mirrored (note, NearestHead (note, item->m_startSPos));
            }
            if (CTieType::IsSlideBend (*item))
            {
                int head = 0;
                if (CBarItem* old = CTrkBarSearch (*m_pTrkBar).FindTiedHead (*item, head, false))
                    item->SetNoteLinkIn (*old, false, head);
                m_pTrkBar->LinkChain();
            }
            item->m_startHOffset = m_madeOffsets[0];
            item->m_startVOffset = m_madeOffsets[1];
            item->m_endHOffset = m_madeOffsets[2];
            item->m_endVOffset = m_madeOffsets[3];
            AttachEnd (*item, *end, measure, startHead);
            AddUpdateTrkBar (*m_pTrkBar);
        }
        // The end stands where the drag left it when no note follows.
        drag.bMoved = false;
    }
    CEditTool::OnMouseUp (drag);
    drag.bMoved = moved;
}
