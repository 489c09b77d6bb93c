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
    m_pCurItem = item;
    gHitPart = CBend::END_HANDLE;
    AddUpdateTrkBar (*m_pTrkBar);
}

// The ends take the notes' positions and the matching heads' staff
// positions; a slide marks the heads it joins.
void CBendTool::AttachToNotes (CBarItem& item)
{
    auto& bend = static_cast<CTieType&> (item);
    const bool slide = item.m_type == BEND_OBJ && static_cast<CBend&> (item).m_kind == CTieType::SLIDE_KIND;
    const TItemSV filter { std::clamp (m_context.m_staff, 0, 7), m_voice };
    const int slot = PressedSlot();
    CTrkBarSearch search (*m_pTrkBar);

    int head = -1;
    int measure = m_bar;
    CBarItem* prev = search.FindPrevNote (filter, slot, &measure);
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
    CBarItem* next = search.FindNextNote (filter, slot, &measure);
    m_pTrkBar->LinkChain();
    if (next != nullptr && measure <= m_bar + 1 && next->IsNoteOrRawNote())
    {
        auto& note = reinterpret_cast<CRawNote&> (*next);
        bend.m_endHOffset = END_H_OFFSET;
        bend.m_endSlot = next->m_slot;
        bend.m_endBar = static_cast<std::int16_t> (measure - m_bar);
        const int index = head >= 0 ? Mirrored (note, std::max (0, head)) : 0;
        if (note.m_numParts > 0 && index < note.m_numParts)
        {
            bend.m_endSPos = note.GetPart (index)->m_sPos;
            if (slide)
                note.GetPart (index)->m_slide |= THeadPart::SLIDE_IN;
        }
        else
            bend.m_endSPos = 0;
    }

    if (slide)
    {
        if (bend.m_startSPos > bend.m_endSPos)
            bend.m_startVOffset = SLIDE_LIFT;
        else
            bend.m_endVOffset = SLIDE_LIFT;
    }
}
