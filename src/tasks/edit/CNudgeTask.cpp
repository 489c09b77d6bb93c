#include "tasks/edit/CNudgeTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "prefs/TPrefs.h"

#include <juce_core/juce_core.h>

#include <algorithm>

bool gNudgeAudition = false;

namespace
{
    // How long an auditioned note sounds, milliseconds.
    constexpr int NUDGE_AUDITION_MS = 10;
}

// Nothing to hear.
void ResetNudgeTaskGlobals()
{
    gNudgeAudition = false;
}

// The base's begin; the first walk is still to come.
bool CNudgeTask::CommandTask (CScore* score, const juce::String& name, int command, int parameter)
{
    const bool begun = CCruise::CommandTask (score, name, command, parameter);
    m_bFirstRun = true;
    return begun;
}

// A vertical nudge carries the tied notes along from its first run on.
void CNudgeTask::CruiseTracks()
{
    if (m_bFirstRun && IsVertical())
        SelectTiedRange();
    m_bWalking = true;
    m_bFirstRun = false;
    gNudgeAudition = true;
    CCruise::CruiseTracks();
    FinishTask();
    m_bWalking = false;
}

// A slur, tie, beam or other spanner whose start or end note is selected
// moves with that note.
bool CNudgeTask::HangsFromSelectedNote (CBarItem& item)
{
    if (m_pTrkBar == nullptr || item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ || item.m_type == REST_OBJ)
        return false;
    CTrkBarSearch search (*m_pTrkBar);
    if (CBarItem* start = search.FindStartNote (item); start != nullptr && start->IsSelected())
        return true;
    m_pTrkBar->LinkChain();
    CBarItem* end = search.FindEndNote (item);
    m_pTrkBar->LinkChain();
    return end != nullptr && end->IsSelected();
}

// Every head of the note on and, a moment later, off again through its
// track.
void CNudgeTask::Audition (CBarItem& note)
{
    if (! gNudgeAudition || ! gPrefs.m_dragNote || m_pTrack == nullptr || m_pTrack->IsTablature()
        || gTaskLinks.playNote == nullptr)
        return;
    gNudgeAudition = false;
    auto& raw = static_cast<CRawNote&> (note);
    for (int n = 0; n < raw.m_numParts; ++n)
        if (const THeadPart* head = raw.GetPart (n))
            gTaskLinks.playNote (*m_pTrack, head->m_pitch, std::max<int> (head->m_onVelocity, 1), note.GetVoice());
    juce::Thread::sleep (NUDGE_AUDITION_MS);
    for (int n = 0; n < raw.m_numParts; ++n)
        if (const THeadPart* head = raw.GetPart (n))
            gTaskLinks.playNote (*m_pTrack, head->m_pitch, 0, note.GetVoice());
}

// Onsets, pitches or places by the command; MIDI data never moves.
void CNudgeTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (! m_bWalking || item == nullptr || m_pTrkBar == nullptr)
        return;
    const bool isNote = item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ;
    m_pTrkBar->LinkChain();
    item->LinkStaff();

    if (m_cmd == CMD_ONSET_EARLIER || m_cmd == CMD_ONSET_LATER)
    {
        if (! isNote)
            return;
        const int delta = m_cmd == CMD_ONSET_EARLIER ? -m_param : m_param;
        auto& raw = static_cast<CRawNote&> (*item);
        for (int n = 0; n < raw.m_numParts; ++n)
            if (THeadPart* head = raw.GetPart (n); head != nullptr && head->IsSelected())
                head->m_offsetTime = static_cast<std::int16_t> (std::clamp (head->m_offsetTime + delta, -32768, 32767));
        m_bRepaintAll = true;
        return;
    }

    if (CTrkBar::IsMidiDataItem (*item))
        return;
    if (IsVertical())
        item->Nudge (0, m_cmd == CMD_UP ? 1 : -1);
    else if (IsHorizontal())
    {
        if (HangsFromSelectedNote (*item))
            return;
        item->Nudge (m_cmd == CMD_RIGHT ? 1 : -1, 0);
    }
    else
        return;

    m_pTrkBar->LinkChain();
    if (isNote)
        Audition (*item);
    item->SetNeedsUpdate (true);
    m_bRepaintAll = true;
}

// The measure's own selected texts and tempo marks move too; the moved
// notes lay out their heads and ties; marked items are laid out again up
// to eight measures back, then accidentals and collisions of this one.
void CNudgeTask::EndPass()
{
    m_bContinuable = true;
    if (m_pTrkBar == nullptr || m_pScore == nullptr || ! m_bWalking)
        return;

    if (m_pBar != nullptr && m_pBar->GetItems() != nullptr)
    {
        CItemArray& barItems = *m_pBar->GetItems();
        for (CBarItem* item = barItems.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = barItems.GetRecordAfter (item))
            if (! item->IsMarkedDeleted() && item->IsSelected()
                && (item->m_type == PAGETEXT_OBJ || item->m_type == TEXT_OBJ || item->m_type == TEMPO_OBJ))
            {
                SaveBar (m_bar);
                if (IsVertical())
                    item->Nudge (0, m_cmd == CMD_UP ? 1 : -1);
                else if (IsHorizontal())
                    item->Nudge (m_cmd == CMD_RIGHT ? 1 : -1, 0);
            }
    }

    m_pTrkBar->LinkChain();
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->IsSelected())
        {
            item->ArrangeHeads();
            static_cast<CNote*> (item)->AlignTies (m_curTrack, false);
        }

    const int vertical = IsVertical() ? 0 : 1;
    for (int bar = std::max (0, m_bar - RELAYOUT_BARS_BACK); bar < m_bar; ++bar)
    {
        CTrkBar* earlier = m_pScore->GetTrkBar (m_curTrack, bar);
        if (earlier == nullptr || earlier->GetItems() == nullptr)
            continue;
        bool marked = false;
        for (CBarItem* item : earlier->GetItems()->GetLiveRecords())
            marked = marked || item->NeedsUpdate();
        if (! marked)
            continue;
        SaveTrkBar (m_curTrack, bar);
        earlier->LinkChain();
        earlier->UpdateMarkedItems (vertical);
    }
    m_pTrkBar->LinkChain();
    m_pTrkBar->UpdateMarkedItems (vertical);
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    CTrkBarServices (*m_pTrkBar).RedoCollisions();
    m_pTrkBar->LinkChain();
    m_bRepaintAll = true;
}
