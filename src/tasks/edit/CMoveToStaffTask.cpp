#include "tasks/edit/CMoveToStaffTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CVoiceTask.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // A note or raw note that is not marked deleted.
    bool IsLiveNote (const CBarItem& item)
    {
        return ! item.IsMarkedDeleted() && (item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ);
    }

    // The note's notated duration in whole clocks.
    int WholeDuration (const CBarItem& item)
    {
        return static_cast<int> (static_cast<const CRawHead&> (item).GetDuration());
    }
}

// Survey, then (on an overlap) the lowest voice free on the target staff,
// then the moves. The framework's deselection stays off: the survey must
// see the selection the moves work on.
void CMoveToStaffTask::CruiseTrack()
{
    m_conflict = false;
    m_bAutoDeselect = false;
    m_pass = PASS_SURVEY;
    std::fill (std::begin (m_targetVoiceUsed), std::end (m_targetVoiceUsed), false);
    CCruise::CruiseTrack();

    m_targetVoice = -1;
    if (m_conflict)
    {
        const auto free = std::find (std::begin (m_targetVoiceUsed), std::end (m_targetVoiceUsed), false);
        if (free != std::end (m_targetVoiceUsed))
            m_targetVoice = static_cast<int> (free - std::begin (m_targetVoiceUsed));
    }
    m_pass = PASS_FINAL;
    CCruise::CruiseTrack();
}

// The pairs start empty at every track-bar; the final pass refills and
// beams them after its walk.
void CMoveToStaffTask::CruiseTrkBar()
{
    ResetPairs();
    CCruise::CruiseTrkBar();
    if (m_pass == PASS_FINAL)
        FinishTrkBar();
    if (m_pTrkBar != nullptr)
        m_pTrkBar->UpdateMarkedItems (0);
}

// The list's own failure becomes the memory error the task runner knows.
void CMoveToStaffTask::AddPair (TItemSV pair)
{
    try
    {
        m_pairs.AddUnique (pair);
    }
    catch (EStaffPairsError)
    {
        ThrowMemoryError();
    }
}

// The voices in use on the target staff, and whether a selected head
// overlaps a note there other than one it can join.
void CMoveToStaffTask::Survey (CRawNote& note, int target)
{
    const int sc = note.m_clock;
    for (CBarItem* other : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (other == &note || ! IsLiveNote (*other) || other->GetStaff() != target)
            continue;
        m_targetVoiceUsed[std::clamp (other->GetVoice(), 0, NUM_VOICES - 1)] = true;
        const int xc = other->m_clock;
        const int xd = WholeDuration (*other);
        for (int n = 0; n < note.m_numParts; ++n)
        {
            const THeadPart* head = note.GetPart (n);
            if (head == nullptr || ! head->IsSelected())
                continue;
            const int pd = head->m_clocks;
            if (sc + pd > xc && sc < xc + xd && pd > 0 && xd > 0)
                if (sc != xc || sc + pd > 1.5 * (xc + xd))
                    m_conflict = true;
        }
    }
}

// The note duplicated behind itself; the original keeps the unselected
// heads (and its marks only when the moved heads take a new voice), the
// copy the selected ones.
CRawNote* CMoveToStaffTask::SplitChord (CRawNote& note)
{
    CBarItem* original = m_pTrkBar->DuplicateItem (&note);
    if (original == nullptr)
        ThrowMemoryError();
    auto* kept = reinterpret_cast<CRawNote*> (original);
    for (int n = kept->m_numParts - 1; n >= 0; --n)
        if (kept->GetPart (n)->IsSelected())
            kept->RemoveHeadPart (n);
    // The marks go with the moved heads unless those take a voice of their own.
    while (m_targetVoice < 0 && kept->GetNumMarks() > 0)
    {
        CRawHead* shrunk = kept->RemoveMark (*m_pTrkBar->GetItems(), kept->GetNumMarks() - 1);
        if (shrunk == nullptr)
            break;
        kept = reinterpret_cast<CRawNote*> (shrunk);
    }
    kept->DeSelect();
    kept->ArrangeHeads();
    kept->SetNeedsUpdate (true);
    auto* copy = reinterpret_cast<CRawNote*> (m_pTrkBar->GetItems()->GetRecordAfter (kept));
    for (int n = copy->m_numParts - 1; n >= 0; --n)
        if (! copy->GetPart (n)->IsSelected())
            copy->RemoveHeadPart (n);
    copy->ArrangeHeads();
    return copy;
}

// The note and each of its heads on the target staff; ties and glissandi
// go along.
void CMoveToStaffTask::MoveNote (CRawNote& note, int target)
{
    for (int n = 0; n < note.m_numParts; ++n)
        PutHeadOnStaff (note, n, target, *m_pTrkBar, true);
    note.SetStaff (target);
    note.SetNeedsUpdate (true);
}

// A covering rest of the target staff gives way; a note there at the same
// clock takes the heads; otherwise the note simply moves.
void CMoveToStaffTask::PlaceNote (CRawNote& note, int target)
{
    const int nc = note.m_clock;
    const int nd = WholeDuration (note);
    for (CBarItem* other : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (other == &note || other->GetStaff() != target)
            continue;
        if (other->m_type == REST_OBJ)
        {
            if (nc >= other->m_clock && nc + nd <= other->m_clock + WholeDuration (*other))
            {
                other->MarkDeleted();
                break;
            }
            continue;
        }
        if (! IsLiveNote (*other) || other->m_clock != nc)
            continue;
        // The heads join the chord there; the note itself goes.
        MoveNote (note, target);
        std::vector<THeadPart> heads (note.m_numParts);
        std::memcpy (heads.data(), note.GetPart (0), sizeof (THeadPart) * heads.size());
        note.MarkDeleted();
        CBarItem* joined = m_pTrkBar->AddHeadParts (other, heads.data(), static_cast<int> (heads.size()));
        if (joined == nullptr)
            ThrowMemoryError();
        auto& chord = reinterpret_cast<CRawNote&> (*joined);
        chord.ArrangeHeads();
        chord.SetStemDir (0, false);
        chord.DeSelect();
        chord.SetNeedsUpdate (true);
        m_pCurItem = joined;
        return;
    }
    MoveNote (note, target);
    note.DeSelect();
}

// Survey in the first pass; in the final pass split, then move into the
// free voice or place.
void CMoveToStaffTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || m_pTrack == nullptr || ! IsLiveNote (*item))
        return;
    const int target = item->GetStaff() + Direction (m_cmd);
    if (target < 0 || target >= StaffCount (*m_pTrack))
        return;
    auto* note = reinterpret_cast<CRawNote*> (item);
    if (note->CountSelectedParts() == 0)
        return;
    AddPair (note->GetItemSV());
    if (m_pass == PASS_SURVEY)
    {
        Survey (*note, target);
        return;
    }

    if (note->m_numParts > 1 && note->CountSelectedParts() < note->m_numParts)
    {
        note = SplitChord (*note);
        m_pCurItem = note;
    }
    if (m_targetVoice >= 0)
    {
        MoveNote (*note, target);
        if (note->m_type == NOTE_OBJ)
            for (int n = 0; n < note->m_numParts; ++n)
                CVoiceTask::SetAttachedVoice (*note, n, m_targetVoice, *m_pTrkBar);
        note->SetVoice (m_targetVoice);
        note->DeSelect();
        AddPair (note->GetItemSV());
        return;
    }
    PlaceNote (*note, target);
    if (auto* placed = static_cast<CBarItem*> (m_pCurItem))
        AddPair (placed->GetItemSV());
}

// Stems and rests of every touched pair, the clocks and layout, then the
// beams.
void CMoveToStaffTask::FinishTrkBar()
{
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr || m_pairs.GetCount() == 0)
        return;
    m_pTrkBar->LinkChain();
    m_pTrkBar->PurgeDeletedItems();
    gBatchRelayout = true;
    for (int i = 0; i < m_pairs.GetCount(); ++i)
    {
        CTrkBarVoices (*m_pTrkBar).SetStemDirections (m_pairs[i].staff, false);
        CTrkBarRests (*m_pTrkBar).FillRests (m_pairs[i], 0, false, false);
    }
    m_pTrkBar->PurgeDeletedItems();
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    CTrkBarLayout (*m_pTrkBar).ArrangeItems (-1);
    for (int i = 0; i < m_pairs.GetCount(); ++i)
    {
        InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
        AutoBeam (m_curTrack, m_pairs[i], 0, BAR_END_CLOCK);
    }
    gBatchRelayout = false;
    m_pTrkBar->PurgeDeletedItems();
    if (m_pBar != nullptr && m_pScore != nullptr)
        RespaceSystemOfBar (*this, *m_pScore, m_pBar->m_number);
    m_pTrkBar->LinkChain();
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    AddUpdateTrkBar (*m_pTrkBar);
}

// The walk, then nothing stays selected.
void CMoveToStaffTask::DoIt()
{
    CCruise::CruiseSelection();
    if (m_pScore != nullptr)
        CSelect::Of (*m_pScore).DeselectItems();
}
