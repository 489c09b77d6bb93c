#include "tasks/edit/CNewPitchTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"

#include <algorithm>
#include <cstring>


namespace
{
    // Drops the last count heads: the marks behind them move forward and
    // the record shrinks. The note where it now lies.
    CRawNote* DropLastHeads (CItemArray& items, CRawNote& note, int count)
    {
        auto* bytes = reinterpret_cast<std::uint8_t*> (&note);
        const int partsEnd = CRawNote::FIXED_SIZE + CRawNote::PART_SIZE * note.m_numParts;
        const int cut = CRawNote::PART_SIZE * count;
        const int tail = std::max (0, note.m_length - partsEnd);
        std::memmove (bytes + partsEnd - cut, bytes + partsEnd, static_cast<std::size_t> (tail));
        note.m_numParts = static_cast<std::uint8_t> (note.m_numParts - count);
        return static_cast<CRawNote*> (items.ResizeItem (&note, -cut));
    }
}

// The note of the same voice after the selected item, in its measure or
// a later one of its track, becomes the selection; with none the
// selection stays.
void SelectNextNoteAfterRedo (CScore& score)
{
    CSelect& selection = CSelect::Of (score);
    CTrkBar* trkBar = nullptr;
    CBarItem* item = selection.FindFirstSelectedItem (&trkBar);
    if (item == nullptr || trkBar == nullptr || trkBar->GetTrack() == nullptr)
        return;
    const TItemSV filter = item->GetItemSV();
    trkBar->LinkChain();
    CBarItem* next = CTrkBarSearch (*trkBar).GetNextNoteAfter (*item);
    CTrack& track = *trkBar->GetTrack();
    bool later = false;
    for (int b = 0; next == nullptr && b < track.GetNumTrkBars(); ++b)
    {
        CTrkBar* candidate = track.GetTrkBar (b);
        if (candidate == trkBar)
        {
            later = true;
            continue;
        }
        if (! later || candidate == nullptr || candidate->GetItems() == nullptr)
            continue;
        candidate->LinkChain();
        CBarItem* cursor = nullptr;
        if (candidate->GetNextNote (cursor, filter))
        {
            next = cursor;
            trkBar = candidate;
        }
    }
    if (next == nullptr)
        return;
    selection.DeselectItems();
    trkBar->LinkChain();
    selection.AddItem (next, CSelect::ALL_PARTS, trkBar, true);
}

// At most sixteen records.
void CNewPitchTask::SetPitches (const TInputNote* notes, int count)
{
    m_numPlayed = std::clamp (count, 0, MAX_PLAYED);
    std::copy_n (notes, m_numPlayed, m_played);
}

// One head per played note, each a copy of the first head at its pitch;
// on a drum track the drum map places it and gives its head.
CRawNote* CNewPitchTask::AddInterval (CRawNote& note)
{
    if (m_numPlayed <= 0 || note.m_numParts == 0)
        return &note;
    const THeadPart templ = *note.GetPart (0);
    int clef = 0;
    int key = 0;
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);

    CRawNote* result = &note;
    const int difference = m_numPlayed - note.m_numParts;
    if (difference > 0)
        result = static_cast<CRawNote*> (m_pTrkBar->AddHeadParts (&note, nullptr, difference));
    else if (difference < 0)
        result = DropLastHeads (*m_pTrkBar->GetItems(), note, -difference);
    if (result == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };

    const CTrack* track = m_pTrkBar->GetTrack();
    const bool drums = track != nullptr && track->IsDrumTrack();
    const int voice = result->GetVoice();
    for (int i = 0; i < m_numPlayed; ++i)
    {
        THeadPart* head = result->GetPart (i);
        *head = templ;
        const int pitch = std::min<int> (m_played[i].note, 127);
        head->m_pitch = static_cast<std::uint8_t> (pitch);
        if (drums)
        {
            // A drum's line and head come from the drum map.
            head->m_sPos = static_cast<std::int8_t> (std::clamp (track->MapPitchToStaff (pitch, voice, clef, key), -128, 127));
            result->SetHeadType (track->GetDrumHead (pitch, voice, 0), i);
            continue;
        }
        head->SetAccidental (KeyAccidentalOf (pitch, key));
        head->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (pitch, clef, key), -128, 127));
    }
    return result;
}

// The timer's step.
bool RedoPitchesFromQueue (CScore& score)
{
    TInputNote played[CNewPitchTask::MAX_PLAYED];
    const int count = std::clamp (GetQueuedInputNotes (played), 0, CNewPitchTask::MAX_PLAYED);
    CSelect& selection = CSelect::Of (score);
    if (count == 0 || selection.m_numNotes == 0)
        return false;
    auto* task = new CNewPitchTask;
    task->CommandTask (&score, "Redo Pitch", CNewPitchTask::CMD_REDO_PITCH, count);
    task->SetAutoDeselect (false);
    task->SetPitches (played, count);
    const bool single = selection.m_numSelected == 1;
    score.DoTask (task);
    if (single)
        SelectNextNoteAfterRedo (score);
    return true;
}

