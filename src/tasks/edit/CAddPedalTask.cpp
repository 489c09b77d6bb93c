/*
 * Gives the slur task's voice-by-voice walk its pedal version: collect one voice's notes and
 * rests, build a zeroed pedal in the shared template buffer, then shape it. The base class sets
 * the order, calling InitItem before each voice's walk and SetShape after SetStart and SetEnd.
 */
#include "tasks/edit/CAddPedalTask.h"

#include "items/CPedal.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"

#include <algorithm>
#include <cstring>

// Notes and rests of the walked voice, without the slur's stem counts.
void CAddPedalTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    if ((item->m_type == NOTE_OBJ || item->m_type == REST_OBJ) && item->GetItemSV().voice == m_voice)
    {
        if (m_pFirstNote == nullptr)
        {
            m_pFirstNote = item;
            m_pFirstTrkBar = m_pTrkBar;
        }
        else
            m_pLastNote = item;
        // Set for the first item too, so a lone note has a last track-bar while m_pLastNote stays
        // null.
        m_pLastTrkBar = m_pTrkBar;
        int position = item->GetStaffPos();
        if (item->m_type == NOTE_OBJ)
        {
            const auto& note = static_cast<const CRawNote&> (*item);
            position = note.m_numParts > 0 ? note.GetPart (0)->m_sPos : 0;
            // A first head at 3 stretches the extremes to 5 and 1.
            m_maxSPos = std::max (m_maxSPos, position + 2);
            m_minSPos = std::min (m_minSPos, position - 2);
        }
        else
        {
            m_maxSPos = std::max (m_maxSPos, position);
            m_minSPos = std::min (m_minSPos, position);
        }
        m_lastSPos = position;
        ++m_numNotes;
    }
    item->DeSelect();
}

// The kind is the command value (0-2).
void CAddPedalTask::InitItem()
{
    auto& pedal = *reinterpret_cast<CPedal*> (m_itemBuffer);
    std::memset (m_itemBuffer, 0, CPedal::RECORD_LENGTH);
    const TScoreContext& context = m_pScore->m_context;
    pedal.InitFromPlacement (std::clamp (context.m_voice, 0, NUM_VOICES - 1), 0, std::clamp (context.m_hPos, 0, 1023),
                             std::clamp (context.m_staff, 0, 7), std::clamp (m_cmd, 0, 2));
}

// Below the staff whatever the notes.
void CAddPedalTask::SetShape()
{
    auto& pedal = *reinterpret_cast<CPedal*> (m_itemBuffer);
    pedal.m_startVOffset = 0;
    // Overwrites the note positions that SetStart and SetEnd stored.
    pedal.m_startSPos = pedal.m_endSPos = PEDAL_SPOS;
    pedal.m_endVOffset = static_cast<std::int16_t> (pedal.m_kind == CPedal::BRACKET ? -100 : 0);
    // SetEnd returns early without a last note, so the span is set here: a start at slot 512 ends
    // at 768 in the same measure.
    if (m_pLastNote == nullptr)
    {
        pedal.m_endBar = 0;
        pedal.m_endSlot = static_cast<std::int16_t> (pedal.m_slot + 256);
    }
}
