#include "tasks/edit/CFlipTask.h"

#include "items/CTrkBarStems.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CTrkBarServices.h"
#include "notation/TNoteMark.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

std::uint8_t gFlipInProgress = 0;

// Not flipping.
void ResetFlipTaskGlobals()
{
    gFlipInProgress = 0;
}


// The shadow records the same edit on the main score's undo list.
bool CFlipTask::BeginTask (CScore* score, const juce::String& name)
{
    const bool begun = CCruise::BeginTask (score, name);
    // The flipped items stay selected, and the end of each pass needs
    // the selected heads.
    m_bAutoDeselect = false;
    if (score != nullptr && score->IsPartScore())
    {
        m_pShadowScore = score->GetMainScore();
        m_pShadowTask = std::make_unique<CScoreTask>();
        m_pShadowTask->BeginTask (m_pShadowScore, name);
    }
    return begun;
}

// The main score's track-bar is saved beside the part's; success either way.
bool CFlipTask::SaveTrkBar (int track, int bar)
{
    CCruise::SaveTrkBar (track, bar);
    if (m_pShadowTask != nullptr && m_pScore != nullptr)
    {
        const int mainTrack = CScore::GetPartTrack (*m_pScore, track);
        if (mainTrack >= 0)
            m_pShadowTask->SaveTrkBar (mainTrack, bar);
    }
    return true;
}

// The beaming code knows a flip is under way while the track-bar is walked.
void CFlipTask::CruiseTrkBar()
{
    m_slurSpan = 0;
    m_bCollisions = false;
    m_bStems = false;
    gFlipInProgress = 1;
    CCruise::CruiseTrkBar();
    gFlipInProgress = 0;
}

// Notes wait for EndPass; ties on a selected note are left to it.
void CFlipTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;

    if (item->m_type == NOTE_OBJ)
    {
        m_bCollisions = true;
        auto& note = reinterpret_cast<CRawNote&> (*item);
        if (m_cmd == CMD_ARTICULATIONS)
        {
            for (int m = 0; m < note.GetNumMarks(); ++m)
                if (TNoteMark* mark = note.GetMark (m))
                    mark->m_flags ^= TNoteMark::FLIP;
            m_bRepaintAll = true;
            return;
        }
        item->m_flags |= BAR_ITEM_MARKED;
        m_bStems = true;
        return;
    }

    if (m_cmd != CMD_DIRECTION)
        return;

    m_bRepaintAll = true;
    if (item->m_type == TIE_OBJ)
        if (CBarItem* start = CTrkBarSearch (*m_pTrkBar).FindStartNote (*item); start != nullptr && start->IsSelected())
            return;

    if (item->m_type == BEAM_OBJ)
    {
        if (CBarItem* first = CTrkBarSearch (*m_pTrkBar).FindStartNote (*item); first != nullptr && first->m_type == NOTE_OBJ)
        {
            first->m_flags |= BAR_ITEM_MARKED | BAR_ITEM_SELECTED;
            m_bStems = true;
        }
        return;
    }

    m_bCollisions = true;
    item->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_MARKED);
    item->Flip (false);
    if (item->m_type == SLUR_OBJ)
        m_slurSpan = item->GetBarSpan();
}

// Up, down, the other way, or what the heads call for.
bool CFlipTask::WantsStemUp (const CRawNote& note) const
{
    switch (m_cmd)
    {
        case CMD_STEM_UP: return true;
        case CMD_STEM_DOWN: return false;
        case CMD_NORMALIZE:
        {
            if (m_pTrack != nullptr && m_pTrack->IsDrumTrack())
                return note.m_firstPart.m_sPos >= 0;
            if (note.m_numParts <= 1)
                return note.m_firstPart.m_sPos < 0;
            int low = 0, high = 0;
            CTrkBarStems::OuterHeads (note, low, high);
            return std::abs (high) < std::abs (low);
        }
        default: return ! note.StemIsUp();
    }
}

// The turned stems with their heads, ties and beams, then the re-layout.
void CFlipTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr)
        return;

    bool turned = false;
    if (m_bStems)
    {
        std::vector<CTrkBar*> others;
        m_bStems = false;
        CItemArray& items = *m_pTrkBar->GetItems();
        for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = items.GetRecordAfter (item))
        {
            if (item->m_type != NOTE_OBJ || (item->m_flags & BAR_ITEM_MARKED) == 0)
                continue;
            item->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_MARKED);
            auto& note = reinterpret_cast<CRawNote&> (*item);
            if (item->IsDeleted() || note.CountSelectedParts() == 0)
                continue;

            const bool up = WantsStemUp (note);
            if (up == note.StemIsUp())
                continue;

            // The slurs over the note and a tuplet over it are laid out
            // again for the new stem; marked before the turn, which may
            // move the records of this track-bar.
            std::vector<TSlurOver> slurs;
            CTrkBarSearch (*m_pTrkBar).CollectSlursOver (*item, slurs, MAX_ATTACHED);
            for (const TSlurOver& over : slurs)
            {
                if (over.slur == nullptr || over.trkBar == nullptr)
                    continue;
                if (over.trkBar != m_pTrkBar)
                {
                    if (! SaveTrkBar (*over.trkBar))
                        ThrowMemoryError();
                    if (std::find (others.begin(), others.end(), over.trkBar) == others.end())
                        others.push_back (over.trkBar);
                }
                over.slur->SetMarked (true);
            }
            if (note.HasFlag (CRawHead::HAS_TUPLET))
                if (CBarItem* tuplet = CTrkBarSearch (*m_pTrkBar).FindTuplet (*item))
                    tuplet->SetMarked (true);
            turned = true;

            item = CTrkBarStems (*m_pTrkBar).TurnStem (*item, up);
            if (item == nullptr)
                break;
            // The note's ties take the side its new stem leaves free.
            reinterpret_cast<CNote&> (*item).AlignTies (m_curTrack, true);
        }
        // Beams keep their mirrored ends: no refit of the ends.
        gBatchRelayout = true;
        for (CTrkBar* other : others)
            other->UpdateMarkedItems (0);
        m_pTrkBar->UpdateMarkedItems (0);
        gBatchRelayout = false;
        m_pTrkBar->LinkChain();
        if (turned)
            RespaceSystemOfBar (*this, *m_pScore, m_bar);
    }

    // Ties follow their notes, from the bar before the walked one on.
    if (m_bar > m_range[FIRST_BAR] && m_bar > 0)
        if (CTrkBar* before = m_pScore->GetTrkBar (m_curTrack, m_bar - 1))
            CTrkBarStems::AlignTiedNotes (*before, m_curTrack, true);
    CTrkBarStems::AlignTiedNotes (*m_pTrkBar, m_curTrack, true);

    // Flipped items push the others apart anew, a slur's far bar too.
    if (m_bCollisions && gPrefs.m_collisions)
    {
        CTrkBarServices (*m_pTrkBar).RedoCollisions();
        if (m_slurSpan > 0)
            if (CTrkBar* far = m_pScore->GetTrkBar (m_curTrack, m_bar + m_slurSpan))
            {
                if (! SaveTrkBar (*far))
                    ThrowMemoryError();
                CTrkBarServices (*far).RedoCollisions();
            }
        m_bRepaintAll = true;
    }
}
