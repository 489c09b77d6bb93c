/*
 * Edits one dynamic through a byte copy. PrepareTask fills the copy and runs the dialog on it, and
 * DoIt writes it back over the record in the score, then optionally spreads the change to other
 * dynamics of the former kind. m_pDynamic links the two steps, so the record must stay where it is
 * between them.
 */
#include "tasks/edit/CDynamicTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <cstring>

bool gDynChangeInTrack = false;
bool gDynChangeInScore = false;
bool gDynChangeValues = true;

// Off, off, on.
void ResetDynamicChangeFlags()
{
    gDynChangeInTrack = false;
    gDynChangeInScore = false;
    gDynChangeValues = true;
}

// Only a live dynamic of the full record is taken.
bool CDynamicTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, CDynamic::RECORD_LENGTH);
    if (item == nullptr)
        return false;
    m_pDynamic = static_cast<CDynamic*> (item);
    // The whole record is copied, not just the fields the dialog shows, so writing it back
    // restores the rest unchanged.
    std::memcpy (static_cast<void*> (&m_dynamic), m_pDynamic, sizeof (CDynamic));
    if (m_pTrack != nullptr)
        m_sound = TItemVoiceSound::Of (*m_pTrack, m_pDynamic->GetVoice());
    // With no dialog hooked in, the result is false and the task is cancelled.
    return gNoteItemDialogLinks.runDynamicDlg && gNoteItemDialogLinks.runDynamicDlg (*this);
}

// The track-bar holding the dynamic saved, the copy written over it.
void CDynamicTask::DoIt()
{
    if (m_pDynamic == nullptr)
        return;
    // Kept before the copy overwrites it, since ChangeAll matches on the former kind.
    const int oldKind = m_pDynamic->m_index;
    m_bRepaintViews = true;

    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (*m_pScore, *m_pDynamic, track, bar);
    // Saving must precede the write, or the saved state would already hold the edit.
    if (holder == nullptr || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    std::memcpy (static_cast<void*> (m_pDynamic), &m_dynamic, sizeof (CDynamic));
    AddUpdateTrkBar (track, bar);

    // The values flag alone spreads nothing; it only refines what ChangeAll copies.
    if (gDynChangeInTrack || gDynChangeInScore)
        ChangeAll (oldKind);
    holder->LinkChain();
}

// Every other live dynamic of the old kind in the track (or score) takes
// the new kind and playback; a velocity dynamic's controller is stored as 7.
void CDynamicTask::ChangeAll (int oldKind)
{
    CScore& score = *m_pScore;
    // The score choice wins when both are set: with four tracks the loop runs from 0 to 3,
    // otherwise over the current track alone.
    const int firstTrack = gDynChangeInScore ? 0 : m_curTrack;
    const int lastTrack = gDynChangeInScore ? score.GetNumTracks() - 1 : m_curTrack;
    const int controller = CDynamic::Ops::GetPlayController (m_dynamic, 0);

    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                // The edited dynamic is already written, and a record shorter than a full dynamic
                // must not be accessed as one.
                if (item->m_type != DYNAMIC_OBJ || item == m_pDynamic || item->GetRecordSize() < CDynamic::RECORD_LENGTH)
                    continue;
                auto& other = *static_cast<CDynamic*> (item);
                if (other.m_index != oldKind)
                    continue;
                // Reached only on a match, so track-bars without such a dynamic are neither saved
                // nor updated.
                if (! SaveTrkBar (t, b))
                    throw TError { ERROR_OUT_OF_MEMORY };
                other.m_index = m_dynamic.m_index;
                if (gDynChangeValues)
                    other.m_value = m_dynamic.m_value;
                // Mute is passed on as a single bit, leaving the other dynamic's remaining flags
                // as they are.
                other.SetMute ((m_dynamic.m_flags & BAR_ITEM_MUTE) != 0);
                other.m_playType = m_dynamic.m_playType;
                other.m_channelNum = m_dynamic.m_channelNum;
                other.SetData1 (controller);
                AddUpdateTrkBar (t, b);
            }
        }
}
