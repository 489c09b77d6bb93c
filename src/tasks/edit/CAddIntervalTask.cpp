/*
 * Adds a head to each note visited, a number of staff steps away from one of its existing heads
 * and spelled by the key in effect. DoItem saves the track-bar, marks the attached items, lets
 * AddInterval grow the note and then makes the returned note the current item, as growing may move
 * the record. Beams, accidentals and measure widths wait for EndPass, which finds the changed
 * notes by the update mark DoItem leaves on them and does nothing unless m_bChanged is set.
 */
#include "tasks/edit/CAddIntervalTask.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarVoices.h"
#include "notation/NoteLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "tasks/edit/SystemRespacing.h"

#include <vector>

namespace
{
    // The head an interval is counted from, or -1 for a note without heads.
    int ReferenceHead (const CRawNote& note, bool up)
    {
        // With heads at 0, 2 and 4 selected, going up counts from 4 and going down from 0. Equal
        // positions keep the earlier part.
        int found = -1;
        for (int n = 0; n < note.m_numParts; ++n)
        {
            const THeadPart* head = note.GetPart (n);
            if (head == nullptr || ! head->IsSelected())
                continue;
            if (found < 0 || (up ? head->m_sPos > note.GetPart (found)->m_sPos : head->m_sPos < note.GetPart (found)->m_sPos))
                found = n;
        }
        if (found >= 0 || note.m_numParts == 0)
            return found;
        // With nothing selected the stem decides, not the interval's direction: the last part for
        // stem up, part 0 for stem down.
        return note.StemIsUp() ? note.m_numParts - 1 : 0;
    }
}

// 9512 - id up, 9519 - id down.
int CAddIntervalTask::IntervalSteps (int command)
{
    // 9504 gives 8 steps and 9511 gives 1; below, 9520 gives -1 and 9527 gives -8. A ninth is 8
    // steps because the interval's name counts both ends.
    if (command >= FIRST_ABOVE && command <= LAST_ABOVE)
        return LAST_ABOVE + 1 - command;
    if (command >= FIRST_BELOW && command <= LAST_BELOW)
        return FIRST_BELOW - 1 - command;
    return 0;
}

// The note grows a head, is laid out again and stays the walker's item.
void CAddIntervalTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;
    // The save comes before the first change, so it holds the note without its new head.
    if (! SaveTrkBar (*m_pTrkBar))
        throw TError { ERROR_OUT_OF_MEMORY };
    // Queues the area of the old shape; the second call after the layout adds the new one, so both
    // get repainted.
    AddItemRect (*item, m_pTrkBar);
    MarkAttachedForLayout (*static_cast<CRawNote*> (item));
    m_pTrkBar->LinkChain();
    CRawNote* note = AddInterval (*static_cast<CRawNote*> (item));
    note->ArrangeHeads();

    TVoiceRanges ranges;
    const int voices = CTrkBarVoices (*m_pTrkBar).GetVoiceRanges (note->GetStaff(), ranges, false);
    const CTrack* track = m_pTrkBar->GetTrack();
    // The stem is set anew only where the staff has at most one voice and the track leaves that
    // voice's stems automatic; otherwise it keeps its direction.
    if (voices <= 1 && track != nullptr && track->IsStemAuto (note->GetVoice()))
        note->SetStemDir (0, true);
    note->SetNeedsUpdate (true);
    AddItemRect (*note, m_pTrkBar);
    m_pCurItem = note;
    m_bChanged = true;
}

// The slurs over the note join the attached items in one bounded list;
// each item's track-bar is saved before its mark is set.
void CAddIntervalTask::MarkAttachedForLayout (CRawNote& note)
{
    TAttachedItems attached;
    static_cast<CNote&> (note).CollectAttachedItems (attached, ALL_HEADS);
    std::vector<TSlurOver> slurs;
    m_pTrkBar->LinkChain();
    CTrkBarSearch (*m_pTrkBar).CollectSlursOver (note, slurs, TAttachedItems::CAPACITY);
    for (const TSlurOver& over : slurs)
        if (over.slur != nullptr && over.trkBar != nullptr)
            attached.Add (0, over.slur, &note, over.trkBar);
    // The second bound keeps the index inside the array even if count exceeds its size.
    for (int i = 0; i < attached.count && i < static_cast<int> (attached.entries.size()); ++i)
    {
        const TAttachedItem& entry = attached.entries[static_cast<std::size_t> (i)];
        if (entry.item == nullptr || entry.trkBar == nullptr)
            continue;
        if (! SaveTrkBar (*entry.trkBar))
            throw TError { ERROR_OUT_OF_MEMORY };
        entry.trkBar->LinkChain();
        AddItemRect (*entry.item, entry.trkBar);
        entry.item->SetNeedsUpdate (true);
    }
    // The loop may have linked another track-bar last, so the note's own is linked again before
    // DoItem goes on.
    m_pTrkBar->LinkChain();
}

// A copy of the last head, moved by the interval from the reference head
// and spelled by the key.
CRawNote* CAddIntervalTask::AddInterval (CRawNote& note)
{
    const int steps = IntervalSteps (m_cmd);
    const bool up = steps > 0;
    const int reference = ReferenceHead (note, up);
    if (reference < 0 || steps == 0)
        return &note;
    const int fromPos = note.GetPart (reference)->m_sPos;
    note.GetPart (reference)->SetSelected (false);
    // When the new head goes toward the stem side, the whole chord is deselected, not just the
    // reference head.
    if (up == note.StemIsUp())
        for (int n = 0; n < note.m_numParts; ++n)
            note.GetPart (n)->SetSelected (false);

    int clef = 0;
    int key = 0;
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
    // Copied by value, because growing the note may move the record and leave a pointer into it
    // dangling. It is taken after the deselection, so it carries the selection state left by that.
    const THeadPart last = *note.GetPart (note.m_numParts - 1);
    auto* grown = static_cast<CRawNote*> (m_pTrkBar->AddHeadParts (&note, &last, 1));
    if (grown == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };

    THeadPart* added = grown->GetPart (grown->m_numParts - 1);
    // The position is stored in a signed byte, hence the clamp: 3 with 2 steps gives 5, while 126
    // with 8 steps stops at 127.
    const int pos = std::clamp (fromPos + steps, -128, 127);
    int keyAccidental = 0;
    // Called for the accidental it puts in keyAccidental; the pitch itself comes from HeadPitch.
    ScalePosToPitch (pos, clef, key, keyAccidental);
    added->m_sPos = static_cast<std::int8_t> (pos);
    added->m_pitch = static_cast<std::uint8_t> (HeadPitch (pos, ACC_NONE, clef, key));
    added->SetAccidental (keyAccidental);
    return grown;
}

// Beams over changed notes are re-laid out, then the accidentals, the
// marked items, the beat chart and the measure widths of the system.
void CAddIntervalTask::EndPass()
{
    if (! m_bChanged || m_pTrkBar == nullptr)
        return;
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (item->m_type != NOTE_OBJ || ! item->NeedsUpdate())
            continue;
        if (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM))
            if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (*item))
            {
                AddItemRect (*beam, m_pTrkBar);
                beam->SetNeedsUpdate (true);
            }
        AddItemRect (*item, m_pTrkBar);
        // The note is already laid out, so its mark is cleared here, while the beam's mark stays
        // for UpdateMarkedItems below.
        item->SetNeedsUpdate (false);
    }
    m_pTrkBar->LinkChain();
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    m_pTrkBar->UpdateMarkedItems (1);
    if (m_pBar != nullptr && m_pScore != nullptr)
        JustifySystemOfBar (*this, *m_pScore, m_pBar->m_number);
    m_bChanged = false;
}
