#include "tasks/edit/CVoiceTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarLinks.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <memory>
#include <cstring>

namespace
{
    // A bend of this style is a slide between two notes.
    constexpr int VOICE_SLIDE_STYLE = 32;

    // Whether an item found as a slide really is one.
    bool IsSlide (const CBarItem* item)
    {
        return item != nullptr && item->m_type == BEND_OBJ && item->GetValue() == VOICE_SLIDE_STYLE;
    }
}

// A fresh pass buffer, then the walk.
void CVoiceTask::DoIt()
{
    m_bRepaintViews = true;
    m_count = 0;
    m_copies.clear();
    CCruise::DoIt();
}

// Ties go along: the selection first takes in every note tied to a
// selected head.
void CVoiceTask::CruiseTracks()
{
    SelectTiedRange();
    CCruise::CruiseTracks();
}

// No note of the target voice overlaps the note, except one that starts
// and ends with it.
bool CVoiceTask::NoteFitsVoice (CTrkBar& trkBar, const CBarItem& note, int voice)
{
    const auto& head = static_cast<const CRawHead&> (note);
    const double start = head.m_clock;
    const double end = head.GetEndClock();
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, { note.GetStaff(), voice }))
    {
        const auto& other = *static_cast<CRawHead*> (cursor);
        if (&other == &head || other.HasFlag (CRawHead::GRACE))
            continue;
        const bool overlaps = other.m_clock < end && other.GetEndClock() > start;
        if (overlaps && ! (other.m_clock == head.m_clock && other.GetEndClock() == end))
            return false;
    }
    return true;
}

// Every slur at the note's end (or start), each found once: the ones found
// are marked deleted while the search goes on, then unmarked.
std::vector<CBarItem*> CVoiceTask::CollectSlurs (CTrkBar& trkBar, CBarItem& note, bool ending)
{
    std::vector<CBarItem*> slurs;
    CTrkBarSearch search (trkBar);
    auto& raw = static_cast<CRawNote&> (note);
    const std::uint8_t bit = ending ? CRawNote::SLUR_IN : CRawNote::SLUR_OUT;
    while (raw.HasLink (bit) && slurs.size() < 64)
    {
        CBarItem* slur = ending ? search.FindSlurTo (note, false) : search.FindSlurFrom (note);
        if (slur == nullptr)
            break;
        slur->m_flags |= BAR_ITEM_DELETED;
        slurs.push_back (slur);
    }
    for (CBarItem* slur : slurs)
        slur->m_flags = static_cast<std::uint8_t> (slur->m_flags & ~BAR_ITEM_DELETED);
    return slurs;
}

// Glissandi, slides and ties of the head, then (one head only) its beam and
// slurs, the last slur found first.
void CVoiceTask::SetAttachedVoice (CBarItem& note, int head, int voice, CTrkBar& trkBar)
{
    auto& raw = static_cast<CRawNote&> (note);
    const THeadPart* part = raw.GetPart (head);
    if (part == nullptr)
        return;
    CTrkBarSearch search (trkBar);
    const std::uint8_t links = part->m_links;
    const std::uint8_t slide = part->m_slide;
    if ((links & THeadPart::GLISS_IN) != 0)
        if (CBarItem* item = search.FindGlissandoTo (note, head))
            item->SetVoice (voice);
    if ((links & THeadPart::GLISS_OUT) != 0)
        if (CBarItem* item = search.FindGlissandoFrom (note, head))
            item->SetVoice (voice);
    if ((slide & THeadPart::SLIDE_IN) != 0)
        if (CBarItem* item = search.FindBendTo (note, head); IsSlide (item))
            item->SetVoice (voice);
    if ((slide & THeadPart::SLIDE_OUT) != 0)
        if (CBarItem* item = search.FindBendFrom (note, head); IsSlide (item))
            item->SetVoice (voice);
    if ((links & THeadPart::TIE_IN) != 0)
        if (CBarItem* item = search.FindTieTo (note, head))
            item->SetVoice (voice);
    if ((links & THeadPart::TIE_OUT) != 0)
        if (CBarItem* item = search.FindTieFrom (note, head, false))
            item->SetVoice (voice);

    if (raw.m_numParts != 1)
        return;
    if (raw.HasFlag (CRawHead::HAS_BEAM))
        if (CBarItem* beam = search.FindBeam (note))
            beam->SetVoice (voice);
    if (note.m_type != NOTE_OBJ)
        return;
    for (bool ending : { true, false })
    {
        std::vector<CBarItem*> slurs = CollectSlurs (trkBar, note, ending);
        for (auto it = slurs.rbegin(); it != slurs.rend(); ++it)
            (*it)->SetVoice (voice);
    }
}

// The beams of the item are deleted (their notes lose the beam bit), its
// slurs take the target voice, and flags whose items are gone are cleared.
void CVoiceTask::DetachSpanners (CBarItem& item)
{
    if (m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    CTrkBarSearch search (*m_pTrkBar);
    auto& head = static_cast<CRawHead&> (item);
    std::vector<CBarItem*> beams;
    while (head.HasFlag (CRawHead::HAS_BEAM) && beams.size() < 8)
    {
        CBarItem* beam = search.FindBeam (item);
        if (beam == nullptr || beam->IsMarkedDeleted())
            break;
        beam->m_flags |= BAR_ITEM_DELETED;
        beams.push_back (beam);
    }
    for (auto it = beams.rbegin(); it != beams.rend(); ++it)
    {
        (*it)->m_flags = static_cast<std::uint8_t> ((*it)->m_flags & ~BAR_ITEM_DELETED);
        (*it)->Delete();
    }
    head.SetRhythmFlag (CRawHead::HAS_BEAM, false);

    if (item.m_type == NOTE_OBJ)
        for (bool ending : { true, false })
            for (CBarItem* slur : CollectSlurs (*m_pTrkBar, item, ending))
                slur->SetVoice (m_param);
    CTrkBarLinks (*m_pTrkBar).RepairNoteLinks (item);
}

// A note's selected heads leave it as a copy bound for the target voice;
// other items take the voice at once.
void CVoiceTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || item->GetVoice() == m_param)
        return;

    if (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ)
    {
        if (item->m_type == BEAM_OBJ)
        {
            m_pTrkBar->LinkChain();
            item->Delete();
            return;
        }
        item->SetVoice (m_param);
        if (item->m_type == REST_OBJ)
            DetachSpanners (*item);
        return;
    }

    auto& note = reinterpret_cast<CRawNote&> (*item);
    if (! note.HasFlag (CRawHead::GRACE) && ! NoteFitsVoice (*m_pTrkBar, note, m_param))
        return;
    if (note.CountSelectedParts() == 0)
        return;

    note.SetNoteFlag (CRawNote::STEM_EXTRA, false);
    note.SetNeedsUpdate (true);

    // The copy: the fixed bytes, the moved heads in their order, and the
    // marks when the note has a single head.
    const bool single = note.m_numParts == 1;
    const int marksStart = CRawNote::FIXED_SIZE + note.m_numParts * CRawNote::PART_SIZE;
    const int marksBytes = single ? std::max (0, note.GetMarksEnd() - marksStart) : 0;
    std::vector<std::uint8_t> copy (note.GetBytes(), note.GetBytes() + CRawNote::FIXED_SIZE);
    std::vector<std::uint8_t> heads;
    for (int n = note.m_numParts - 1; n >= 0; --n)
    {
        THeadPart* part = note.GetPart (n);
        if (part == nullptr || ! part->IsSelected())
            continue;
        SetAttachedVoice (note, n, m_param, *m_pTrkBar);
        if (single)
            DetachSpanners (note);
        part = note.GetPart (n);
        part->SetSelected (false);
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (part);
        heads.insert (heads.begin(), bytes, bytes + CRawNote::PART_SIZE);
        if (single)
        {
            copy.insert (copy.end(), note.GetBytes() + marksStart, note.GetBytes() + marksStart + marksBytes);
            note.MarkDeleted();
        }
        else
        {
            note.RemoveHeadPart (n);
        }
    }
    const int numHeads = static_cast<int> (heads.size()) / CRawNote::PART_SIZE;
    copy.insert (copy.begin() + CRawNote::FIXED_SIZE, heads.begin(), heads.end());
    auto& made = *reinterpret_cast<CRawNote*> (copy.data());
    made.m_numParts = static_cast<std::uint8_t> (numHeads);
    made.m_length = static_cast<std::int16_t> (copy.size());
    made.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    made.m_flags = static_cast<std::uint8_t> ((made.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_DELETED | (7 << BAR_ITEM_VOICE_SHIFT)))
                                              | (m_param << BAR_ITEM_VOICE_SHIFT));
    if (! single)
    {
        // A chord's copy keeps no marks.
        made.m_valueFlags = static_cast<std::uint8_t> (made.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
    }
    m_copies.insert (m_copies.end(), copy.begin(), copy.end());
    ++m_count;
}

// Each copy joins the target voice's note at its clock or is inserted
// there, replacing a rest of that voice; true when all were placed.
bool CVoiceTask::PlaceCopies (bool& anyNote)
{
    CTrkBarSearch search (*m_pTrkBar);
    std::size_t offset = 0;
    for (int c = 0; c < m_count && offset + CRawNote::FIXED_SIZE <= m_copies.size(); ++c)
    {
        auto& copy = *reinterpret_cast<CRawNote*> (m_copies.data() + offset);
        offset += static_cast<std::size_t> (copy.m_length);
        const TItemSV target { copy.GetStaff(), m_param };
        const bool grace = copy.HasFlag (CRawHead::GRACE);
        if (copy.m_type == NOTE_OBJ)
            anyNote = true;

        CBarItem* cursor = nullptr;
        while (m_pTrkBar->GetNextHead (cursor, target))
            if (cursor->m_type == REST_OBJ && cursor->m_clock == copy.m_clock
                && static_cast<CRawHead*> (cursor)->HasFlag (CRawHead::GRACE) == grace)
                cursor->MarkDeleted();

        CBarItem* joined = nullptr;
        cursor = nullptr;
        while (joined == nullptr && m_pTrkBar->GetNextNoteOrRaw (cursor, target))
            if (cursor->m_type == copy.m_type && cursor->m_clock == copy.m_clock
                && static_cast<CRawHead*> (cursor)->HasFlag (CRawHead::GRACE) == grace)
                joined = cursor;

        CBarItem* result = nullptr;
        if (joined != nullptr)
            result = m_pTrkBar->AddHeadParts (joined, copy.GetPart (0), copy.m_numParts);
        else
            result = CTrkBarEditing (*m_pTrkBar).InsertRecordAtClock (std::max<int> (copy.m_clock, 0), copy);
        if (result == nullptr)
            return false;
        m_pTrkBar->LinkChain();
        auto& placed = static_cast<CRawNote&> (*result);
        if (placed.m_type == NOTE_OBJ)
            placed.SetStemDir (0, false);
        placed.ArrangeHeads();
        placed.DeSelect();
    }
    return true;
}

// Slur flags whose slur is gone are cleared.
void CVoiceTask::RepairSlurFlags()
{
    CTrkBarSearch search (*m_pTrkBar);
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextAnyNote (cursor))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        if (note.HasLink (CRawNote::SLUR_OUT) && search.FindSlurFrom (*cursor) == nullptr)
            note.SetLink (CRawNote::SLUR_OUT, false);
        if (note.HasLink (CRawNote::SLUR_IN) && search.FindSlurTo (*cursor, false) == nullptr)
            note.SetLink (CRawNote::SLUR_IN, false);
    }
}

// The copies in place, stems, rests and beams of both voices, then a fresh
// buffer. A copy that cannot be placed ends the step; the rest are dropped.
void CVoiceTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr)
        return;
    m_pTrkBar->LinkChain();
    m_pTrkBar->PurgeDeletedItems();

    bool anyNote = false;
    const bool placed = PlaceCopies (anyNote);
    m_pTrkBar->PurgeDeletedItems();
    m_pTrkBar->LinkChain();

    if (placed && anyNote)
    {
        const int staff = m_itemSV.staff;
        CTrkBarVoices voices (*m_pTrkBar);
        TVoiceRanges ranges;
        if (voices.GetVoiceRanges (staff, ranges, true) >= 2)
            voices.SetStemDirections (0, false);
        gBatchRelayout = true;
        for (int voice : { m_itemSV.voice, static_cast<int> (m_param) })
            CTrkBarRests (*m_pTrkBar).FillRests ({ staff, voice }, 0, false, false);
        m_pTrkBar->PurgeDeletedItems();
        for (int voice : { m_itemSV.voice, static_cast<int> (m_param) })
        {
            InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
            AutoBeam (m_curTrack, { staff, voice }, 0, BAR_END_CLOCK);
        }
        gBatchRelayout = false;
        m_pTrkBar->PurgeDeletedItems();
        // New rests stand behind the head before them until the measure is
        // spaced again.
        if (m_pBar != nullptr && m_pScore != nullptr)
            RespaceSystemOfBar (*this, *m_pScore, m_pBar->m_number);
        m_pTrkBar->LinkChain();
        // The rests of both voices stand clear of the other voice's notes.
        CBarItem* rest = nullptr;
        while (m_pTrkBar->GetNextItemOfType (rest, REST_OBJ, { staff, -1 }))
            if (rest->GetVoice() == m_itemSV.voice || rest->GetVoice() == m_param)
                voices.PositionRest (*rest);
        if (voices.GetVoiceRanges (staff, ranges, true) >= 2)
            voices.SetStemDirections (staff, false);
    }

    RepairSlurFlags();
    AddUpdateTrkBar (*m_pTrkBar);
    m_count = 0;
    m_copies.clear();
}

// The selection becomes the heads of the entry's pitch; the task is filed
// before it runs, so that its snapshots cover what it changes.
void CVoiceTask::ChangeDrumVoice (CTrack& track, int index, int voice)
{
    CScore* score = track.m_pScore;
    TDrumPart entry {};
    if (score == nullptr || ! track.GetDrumPart (index, entry))
        return;
    auto task = std::make_unique<CVoiceTask>();
    task->CommandTask (score, "Change Voice", CMD_FIRST + voice, voice);
    if (! task->PrepareTask())
        return;
    CSelect& selection = CSelect::Of (*score);
    selection.DeselectItems();
    // The tracks are saved before the entry changes, so that undo gives the
    // entry its voice back.
    task->SaveTracks();
    entry.voice = static_cast<std::int16_t> (voice);
    track.SetDrumPart (index, entry);

    for (int bar = 0; bar < track.GetNumTrkBars(); ++bar)
    {
        CTrkBar* trkBar = track.GetTrkBar (bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextAnyNoteOrRaw (cursor))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            for (int n = 0; n < note.m_numParts; ++n)
                if (note.GetPart (n)->m_pitch == entry.pitch)
                {
                    task->SaveTrkBar (track.m_number, bar);
                    trkBar->LinkChain();
                    selection.ExtendRange (cursor, n, trkBar);
                }
        }
    }
    selection.CountItems();
    CVoiceTask* running = task.get();
    score->AddUndoTask (task.release());
    running->DoIt();
    running->FinishTask();
}
