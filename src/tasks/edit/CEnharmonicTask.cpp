#include "tasks/edit/CEnharmonicTask.h"

#include "items/CChord.h"
#include "items/CGuitarFrame.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarVoices.h"
#include "music/PitchTables.h"

#include <vector>

// Tied notes are respelled with the heads they are tied to.
void CEnharmonicTask::CruiseTracks()
{
    SelectTiedRange();
    CCruise::CruiseTracks();
}

// The heads the command leaves alone are deselected for the respelling
// and selected again after it; chord symbols and guitar frames take their
// next spelling, and the frame's own command steps only a frame's root.
void CEnharmonicTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    if (m_cmd == CMD_FRAME_SPELLING)
    {
        if (item->m_type == GUITARFRAME_OBJ)
        {
            static_cast<CGuitarFrame*> (item)->CycleEnharmonic (true, false);
            AddItemRect (*item, m_pTrkBar);
        }
        return;
    }
    if (item->m_type == CHORD_OBJ || item->m_type == GUITARFRAME_OBJ)
    {
        m_pTrkBar->LinkChain();
        item->Respell();
        AddItemRect (*item, m_pTrkBar);
        return;
    }
    if (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ)
        return;
    auto& note = *static_cast<CRawNote*> (item);
    if (note.HasNoteFlag (CRawNote::TABLATURE))
        return;
    std::vector<bool> selected (static_cast<std::size_t> (note.m_numParts));
    for (int n = 0; n < note.m_numParts; ++n)
    {
        THeadPart* head = note.GetPart (n);
        selected[static_cast<std::size_t> (n)] = head->IsSelected();
        const int kind = head->GetAccidental();
        if ((m_cmd == CMD_SHARPS_TO_FLATS && kind != ACC_SHARP) || (m_cmd == CMD_FLATS_TO_SHARPS && kind != ACC_FLAT))
            head->SetSelected (false);
    }
    int clef = 0;
    int key = 0;
    m_pTrkBar->LinkChain();
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
    note.CycleEnharmonic (clef, key);
    for (int n = 0; n < note.m_numParts; ++n)
        note.GetPart (n)->SetSelected (selected[static_cast<std::size_t> (n)]);
    if (item->m_type != NOTE_OBJ)
        return;
    m_bChanged = true;
    note.ArrangeHeads();
    TVoiceRanges ranges;
    if (CTrkBarVoices (*m_pTrkBar).GetVoiceRanges (note.GetStaff(), ranges, false) < 2)
        note.SetStemDir (0, true);
    if (note.HasFlag (CRawHead::HAS_BEAM))
        if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (note))
            beam->SetNeedsUpdate (true);
    AddItemRect (note, m_pTrkBar);
}

// The marked items and the accidentals of the track-bar.
void CEnharmonicTask::EndPass()
{
    if (! m_bChanged || m_pTrkBar == nullptr)
        return;
    m_bChanged = false;
    m_pTrkBar->LinkChain();
    m_pTrkBar->UpdateMarkedItems (0);
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
}
