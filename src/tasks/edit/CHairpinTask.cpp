/*
 * Edits a hairpin through a detached copy: PrepareTask fills m_hairpin from the score and hands it
 * to the dialog, and DoIt writes it back over the record that m_pHairpin points to. ChangeAll then
 * spreads settings from the same copy to the hairpins that match the type held before the edit.
 * Three global flags choose its range and whether the values go along.
 */
#include "tasks/edit/CHairpinTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <cstring>

bool gHairpinChangeInTrack = false;
bool gHairpinChangeInScore = false;
bool gHairpinChangeValues = true;

// Off, off, on.
void ResetHairpinChangeFlags()
{
    gHairpinChangeInTrack = false;
    gHairpinChangeInScore = false;
    gHairpinChangeValues = true;
}

// Only a live hairpin of the full record is taken.
bool CHairpinTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, CHairpin::RECORD_LENGTH);
    if (item == nullptr)
        return false;
    m_pHairpin = static_cast<CHairpin*> (item);
    std::memcpy (static_cast<void*> (&m_hairpin), m_pHairpin, sizeof (CHairpin));
    if (m_pTrack != nullptr)
        m_sound = TItemVoiceSound::Of (*m_pTrack, m_pHairpin->GetVoice());
    return gNoteItemDialogLinks.runHairpinDlg && gNoteItemDialogLinks.runHairpinDlg (*this);
}

// The track-bar holding the hairpin saved, the copy written over it.
void CHairpinTask::DoIt()
{
    if (m_pHairpin == nullptr)
        return;
    // Read before the copy goes over the record, since the copy may carry another type; ChangeAll
    // has to match the other hairpins by the type they still have.
    const int oldType = m_pHairpin->m_hairpinType;
    m_bRepaintViews = true;

    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (*m_pScore, *m_pHairpin, track, bar);
    // The save comes before the write, so it takes the old bytes; if it fails, the hairpin is
    // still unchanged.
    if (holder == nullptr || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    std::memcpy (static_cast<void*> (m_pHairpin), &m_hairpin, sizeof (CHairpin));
    AddUpdateTrkBar (track, bar);

    if ((gHairpinChangeInTrack || gHairpinChangeInScore) && m_pScore->GetNumTracks() > 0)
        ChangeAll (oldType);
    holder->LinkChain();
}

// Every other live hairpin of the old direction takes the font, mute,
// play type and controller (a velocity hairpin's stored as 7), and the
// values when asked.
void CHairpinTask::ChangeAll (int oldType)
{
    CScore& score = *m_pScore;
    // The score flag wins when both are set: with 4 tracks the loop runs from 0 to 3, otherwise it
    // covers m_curTrack alone.
    const int firstTrack = gHairpinChangeInScore ? 0 : m_curTrack;
    const int lastTrack = gHairpinChangeInScore ? score.GetNumTracks() - 1 : m_curTrack;
    // Play types other than PLAY_CONTROLLER pass -1, so the copy's m_controller spreads only when
    // it is in use.
    const int controller = m_hairpin.m_playType == CHairpin::PLAY_CONTROLLER ? m_hairpin.m_controller : -1;

    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                // The edited hairpin already holds the copy, and a shorter record would lack
                // fields used after the cast below.
                if (item->m_type != HAIRPIN_OBJ || item == m_pHairpin || item->GetRecordSize() < CHairpin::RECORD_LENGTH)
                    continue;
                auto& other = *static_cast<CHairpin*> (item);
                if (other.m_hairpinType != oldType)
                    continue;
                if (! SaveTrkBar (t, b))
                    throw TError { ERROR_OUT_OF_MEMORY };
                if (gHairpinChangeValues)
                    std::memcpy (other.m_values, m_hairpin.m_values, sizeof (other.m_values));
                other.m_font = m_hairpin.m_font;
                other.SetMute ((m_hairpin.m_flags & BAR_ITEM_MUTE) != 0);
                other.m_playType = m_hairpin.m_playType;
                other.SetCtrlNum (controller);
                AddUpdateTrkBar (t, b);
            }
        }
}
