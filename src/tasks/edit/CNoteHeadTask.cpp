/*
 * Changes the heads of selected notes for three commands, one note at a time. DoItem marks the
 * note's beam for update, applies the command and has the note arrange its heads again. The box
 * command goes through SetHead for each selected head, while the two slash commands work on head 0
 * and the note's flags. EndPass then relinks the track-bar and repairs its slash notes once the
 * items are done.
 */
#include "tasks/edit/CNoteHeadTask.h"

#include "items/CTrkBarRepair.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

#include <algorithm>

// The order matters: except for entry 1, the index is itself the head type stored in the note, so
// "Rhythmic" at 2 and "Chord Slash" at 3 match RHYTHMIC_HEAD and CHORD_SLASH_HEAD.
const char* const CNoteHeadTask::kHeadNames[FIRST_FRET_INDEX] = {
    "Standard Head", "Invisible Head", "Rhythmic", "Chord Slash", "Percussion", "Slashed",
    "Back Slashed", "Circle Dot", "Sharp", "Triangle", "Diamond", "Do", "Re", "Mi", "Fa", "Sol", "La", "Ti",
};

// A fret past 26 would not fit the head's six bits and is refused, and the
// fretted pitch stays a MIDI pitch; on a drum track the drum map gives the
// pitch of the shape at that position.
void CNoteHeadTask::SetHead (CRawNote& note, int n)
{
    const int index = m_param;
    CTrack* track = m_pTrack;
    THeadPart* part = note.GetPart (n);
    if (part == nullptr || index < 0)
        return;

    if (index >= FIRST_FRET_INDEX)
    {
        // Index 23 is fret 5 and gives head type 37; on a string whose open pitch is 64 the head
        // then sounds 69.
        const int fret = index - FIRST_FRET_INDEX;
        if (fret > MAX_FRET)
            return;
        note.SetHeadType (FIRST_FRET_HEAD + fret, n);
        part = note.GetPart (n);
        if (track != nullptr)
        {
            const int string = track->GetStringStaffPos (part->m_sPos);
            part->m_pitch = static_cast<std::uint8_t> (std::clamp (track->GetOpenStringPitch (string) + fret, 0, 127));
        }
        return;
    }

    // Hiding sets a flag and leaves the head type as it was.
    if (index == INVISIBLE_INDEX)
        part->m_flags |= THeadPart::HIDDEN;
    else
        note.SetHeadType (index, n);
    part = note.GetPart (n);

    if (track == nullptr)
        return;
    // A shape brings the stem back on tablature; the fret branch has returned by now and leaves
    // the stem flag alone.
    if (track->IsTablature())
        note.SetNoteFlag (CRawNote::HIDE_STEM, false);
    if (track->IsDrumTrack())
        for (int d = 0; d < CTrack::NUM_DRUM_PARTS; ++d)
        {
            TDrumPart entry {};
            if (! track->GetDrumPart (d, entry) || entry.head != index || entry.staffPos != part->m_sPos)
                continue;
            if (part->m_pitch != entry.pitch)
            {
                part->m_pitch = static_cast<std::uint8_t> (std::clamp<int> (entry.pitch, 0, 127));
                m_bRepaintViews = true;
            }
            // The first drum entry with this shape and position decides, even if its pitch is
            // already set.
            break;
        }
}

// Only notes change; a beam over one is laid out again.
void CNoteHeadTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);

    if (note.HasFlag (CRawHead::HAS_BEAM))
        if (CBarItem* beam = CTrkBarSearch (*m_pTrkBar).FindBeam (note))
            beam->SetNeedsUpdate (true);

    switch (m_cmd)
    {
        case CMD_RHYTHMIC_SLASH:
        {
            note.SetRhythmFlag (CRawHead::RHYTHMIC, false);
            note.SetNoteFlag (CRawNote::TABLATURE, false);
            THeadPart& first = *note.GetPart (0);
            // Of the old flags only the selection survives, so a hidden head shows again.
            first.m_flags = static_cast<std::uint8_t> ((first.m_flags & THeadPart::SELECTED) | (RHYTHMIC_HEAD << THeadPart::HEAD_TYPE_SHIFT));
            if (m_pTrack == nullptr || ! m_pTrack->IsDrumTrack())
                note.SetStemUp (false);
            note.SetRhythmFlag (CRawHead::RHYTHMIC, true);
            note.SetNoteFlag (CRawNote::HIDE_STEM, false);
            break;
        }
        case CMD_CHORD_SLASH:
            note.SetHeadType (CHORD_SLASH_HEAD, 0);
            note.SetRhythmFlag (CRawHead::RHYTHMIC, true);
            // Unlike the rhythmic slash, a chord slash has no visible stem.
            note.SetNoteFlag (CRawNote::HIDE_STEM, true);
            break;
        case CMD_HEAD:
            for (int n = 0; n < note.m_numParts; ++n)
                if (const THeadPart* part = note.GetPart (n); part != nullptr && part->IsSelected())
                    SetHead (note, n);
            break;
        default: return;
    }
    note.ArrangeHeads();
}

// Ties and slurs from slash notes show from the right head again.
void CNoteHeadTask::EndPass()
{
    if (m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    CTrkBarRepair (*m_pTrkBar).RepairSlashNotes();
}
