/*
 * Moves the selected heads of drum notes to another instrument of the track's drum map. DoItem
 * rewrites the heads and only marks the note and its beam as needing layout; EndPass then links
 * the chain again and lays the marked items out.
 */
#include "tasks/edit/CChangeDrumPitchTask.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

#include <algorithm>

// The drum map's line and shape for the pitch in the walked voice; hidden
// and selected bits stay.
void CChangeDrumPitchTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrack == nullptr || m_pTrkBar == nullptr)
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    if (note.CountSelectedParts() == 0)
        return;

    const int pitch = std::clamp (static_cast<int> (m_param), 0, 127);
    const int voice = item->GetVoice();
    // One lookup serves the whole note, since its selected heads all get the same pitch, line and
    // shape.
    const int position = m_pTrack->MapPitchToStaff (pitch, voice, 0, 0);
    const int shape = m_pTrack->GetDrumHead (pitch, voice, 0);
    for (int n = 0; n < note.m_numParts; ++n)
    {
        THeadPart* head = note.GetPart (n);
        if (head == nullptr || ! head->IsSelected())
            continue;
        head->m_sPos = static_cast<std::int8_t> (std::clamp (position, -128, 127));
        head->m_pitch = static_cast<std::uint8_t> (pitch);
        // The flags are rebuilt from the kept bits plus the shape, so other flag bits are cleared.
        // The mask limits the shape to six bits: 0x41 would be stored as 1.
        head->m_flags = static_cast<std::uint8_t> ((head->m_flags & (THeadPart::HIDDEN | THeadPart::SELECTED))
                                                   | ((shape & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
    }
    m_bChanged = true;
    note.SetNeedsUpdate (true);
    if (note.HasFlag (CRawHead::HAS_BEAM))
        if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (note))
        {
            beam->SetNeedsUpdate (true);
            AddItemRect (*beam, m_pTrkBar);
        }
}

// Heads, beams and what hangs on them laid out for the new places.
void CChangeDrumPitchTask::EndPass()
{
    if (m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    m_pTrkBar->UpdateMarkedItems (3);
}
