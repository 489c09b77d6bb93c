#include "tasks/edit/CNewStaffTask.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "music/PitchSpelling.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"

#include <algorithm>

// The base and the work list with its start storage.
CNewStaffTask::CNewStaffTask() = default;

// The next-staff commands point down.
int CNewStaffTask::Direction (int command)
{
    return command == CMD_DISPLAY_NEXT || command == CMD_MOVE_NEXT ? 1 : -1;
}

// Drum and tablature tracks draw one staff.
int CNewStaffTask::StaffCount (const CTrack& track)
{
    if (track.IsDrumTrack() || track.IsTablature())
        return 1;
    return std::clamp (track.GetNumStaves(), 1, 3);
}

// The count back to 0 with the start storage of 128 pairs.
void CNewStaffTask::ResetPairs()
{
    m_pairs.SetCount (0);
}

// A fresh work list for every track-bar.
void CNewStaffTask::CruiseTrkBar()
{
    ResetPairs();
    m_flag = 0;
    CCruise::CruiseTrkBar();
}

// The head's staff bits, its position and accidental under the new staff's
// clef and key; its tie and glissandi take the staff along.
void CNewStaffTask::PutHeadOnStaff (CRawNote& note, int n, int staff, CTrkBar& trkBar, bool withAttached)
{
    THeadPart* head = note.GetPart (n);
    if (head == nullptr)
        return;
    if (withAttached && note.m_type == NOTE_OBJ)
    {
        CTrkBarSearch search (trkBar);
        const std::uint8_t links = head->m_links;
        CBarItem* attached[] = {
            (links & THeadPart::TIE_OUT) != 0 ? search.FindTieFrom (note, n, false) : nullptr,
            (links & THeadPart::TIE_IN) != 0 ? search.FindTieTo (note, n) : nullptr,
            (links & THeadPart::GLISS_OUT) != 0 ? search.FindGlissandoFrom (note, n) : nullptr,
            (links & THeadPart::GLISS_IN) != 0 ? search.FindGlissandoTo (note, n) : nullptr,
        };
        for (CBarItem* item : attached)
            if (item != nullptr)
            {
                item->SetStaff (staff);
                item->SetNeedsUpdate (true);
            }
        head = note.GetPart (n);
    }
    int clef = 0;
    int key = 0;
    CTrkBarKeys (trkBar).GetClefAndKey (note.m_slot, staff, clef, key, nullptr);
    head->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (head->m_pitch, clef, key), -128, 127));
    head->m_slide = static_cast<std::uint8_t> ((head->m_slide & 0x1F) | (staff << THeadPart::STAFF_SHIFT));
    head->SetAccidental (KeyAccidentalOf (head->m_pitch, key));
}

// Selected heads are shown on the neighbouring staff; rests and symbols
// move there; note-bound items and MIDI data stay.
void CNewStaffTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || m_pTrack == nullptr)
        return;
    const int d = Direction (m_cmd);
    const int count = StaffCount (*m_pTrack);
    const auto valid = [count] (int staff) { return staff >= 0 && staff < count; };

    if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
    {
        auto& note = reinterpret_cast<CRawNote&> (*item);
        item->AddUpdateRect();
        for (int n = 0; n < note.m_numParts; ++n)
        {
            const THeadPart* head = note.GetPart (n);
            if (head != nullptr && head->IsSelected() && valid (head->GetStaff() + d))
                PutHeadOnStaff (note, n, head->GetStaff() + d, *m_pTrkBar, false);
        }
        item->AddUpdateRect();
        note.ArrangeHeads();
        note.SetNeedsUpdate (true);
        if (note.HasFlag (CRawHead::HAS_BEAM))
            if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (*item))
                beam->SetNeedsUpdate (true);
        return;
    }
    if (CTrkBar::IsMidiDataItem (*item) || item->IsVoiceItem())
        return;
    if (valid (item->GetStaff() + d))
        item->SetStaff (item->GetStaff() + d);
    if (valid (item->GetEndStaff() + d))
        item->SetEndStaff (item->GetEndStaff() + d);
}

// After each staff pass the items are placed again.
void CNewStaffTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr)
        return;
    CTrkBarLayout (*m_pTrkBar).ArrangeItems (-1);
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    m_pTrkBar->UpdateMarkedItems (0);
    AddUpdateTrkBar (*m_pTrkBar);
}
