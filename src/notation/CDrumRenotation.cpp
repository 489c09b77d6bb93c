/*
 * Applies a track's drum map to the heads already in its bars, in two stages. The first walks each
 * track-bar that has items, edits heads in place or copies them out as one-head raw notes, and
 * inserts those copies once that bar's walk is over. The second runs the notation engine over the
 * whole score length for each voice that received a head. The received array links the stages, so
 * the engine starts only after the last bar is done.
 */
#include "notation/CDrumRenotation.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CNotationEngine.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarVoices.h"
#include "notation/TNotationSettings.h"

#include <cstring>
#include <vector>

namespace
{
    // A one-head raw note of a voice made from a head taken out of a note.
    std::vector<std::uint8_t> RawNoteFromHead (const CRawNote& note, const THeadPart& head, const TDrumPart& part)
    {
        std::vector<std::uint8_t> bytes (CRawNote::FIXED_SIZE + CRawNote::PART_SIZE, 0);
        // The fixed part brings the source note's slot and staff along; type, length, head count,
        // voice, stem and some flags are then overwritten for the new note.
        std::memcpy (bytes.data(), &note, CRawNote::FIXED_SIZE);
        std::memcpy (bytes.data() + CRawNote::FIXED_SIZE, &head, sizeof (THeadPart));
        auto& raw = *reinterpret_cast<CRawNote*> (bytes.data());
        raw.m_type = RAWNOTE_OBJ;
        raw.m_length = static_cast<std::int16_t> (bytes.size());
        raw.m_numParts = 1;
        raw.m_valueFlags = static_cast<std::uint8_t> (raw.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
        raw.SetRhythmFlag (CRawHead::HAS_BEAM, false);
        // The mask clears the upper three bits first, otherwise the old voice number would mix
        // with the new one.
        raw.m_flags = static_cast<std::uint8_t> ((raw.m_flags & 0x1F) | ((part.voice & 7) << BAR_ITEM_VOICE_SHIFT));
        THeadPart* copy = raw.GetPart (0);
        copy->m_sPos = static_cast<std::int8_t> (part.staffPos);
        copy->m_flags = static_cast<std::uint8_t> ((copy->m_flags & 0x03) | ((part.head & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
        copy->SetLinkBits (THeadPart::TIE_IN | THeadPart::TIE_OUT, false);
        raw.SetStemUp (part.voice != 1);
        return bytes;
    }
}

// Heads kept in their note move to their parts; the others become raw notes
// of their parts' voices, and those voices are notated.
bool CDrumRenotation::RenotateTrack (CTrack& track)
{
    CScore* score = track.m_pScore;
    if (score == nullptr)
        return false;
    bool received[TNotationSettings::NUM_VOICES] = {};
    for (int bar = 0; bar < track.GetNumTrkBars(); ++bar)
    {
        CTrkBar* trkBar = track.GetTrkBar (bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        bool beamMarked = false;
        std::vector<std::vector<std::uint8_t>> removed;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextAnyNoteOrRaw (cursor))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            // The beam is looked up while the note is still whole, since the loop below may mark
            // the note deleted.
            if (note.HasFlag (CRawHead::HAS_BEAM))
                if (CBeam* beam = FindBeam (*trkBar, note))
                {
                    beam->SetNeedsUpdate (true);
                    beamMarked = true;
                }
            // Counting down keeps the indices still to be visited valid when a head is deleted.
            for (int n = note.m_numParts - 1; n >= 0; --n)
            {
                // A copy, because the head is still needed after the note's own parts have been
                // changed.
                const THeadPart head = *note.GetPart (n);
                const int index = track.FindDrumPartByPitch (head.m_pitch);
                TDrumPart part {};
                // A head whose pitch has no drum part stays as it is.
                if (! track.GetDrumPart (index, part))
                    continue;
                if (part.voice == note.GetVoice())
                {
                    note.ShiftHeadPos (n, part.staffPos - head.m_sPos);
                    THeadPart* moved = note.GetPart (n);
                    moved->m_flags = static_cast<std::uint8_t> ((moved->m_flags & 0x03) | ((part.head & 0x3F) << THeadPart::HEAD_TYPE_SHIFT));
                    moved->m_accFlags = static_cast<std::uint8_t> (moved->m_accFlags & 0x1F);
                    continue;
                }
                removed.push_back (RawNoteFromHead (note, head, part));
                received[part.voice & 7] = true;
                // The last head is never cut out; the note is marked deleted instead. With two
                // heads that both leave, n = 1 is deleted, then n = 0 finds one part left and
                // marks the note.
                if (note.m_numParts > 1)
                    note.DeleteHeadPart (n);
                else
                    note.m_flags = static_cast<std::uint8_t> (note.m_flags | BAR_ITEM_DELETED);
            }
            if (! note.IsMarkedDeleted())
                note.UpdateForNotes();
        }
        if (beamMarked)
            trkBar->UpdateMarkedItems (2);
        // Inserted only now because the walk above also stops at raw notes and could meet the new
        // ones.
        for (auto& bytes : removed)
            if (trkBar->InsertItem (*reinterpret_cast<CBarItem*> (bytes.data()), false) == nullptr)
                return false;
        trkBar->PurgeDeletedItems();
    }

    InitNotationForRenotation (score);
    bool notated = false;
    for (int voice = 0; voice < TNotationSettings::NUM_VOICES; ++voice)
    {
        if (! received[voice])
            continue;
        if (NotateBars (track.m_number, 0, score->GetNumBars() - 1, 0, 0, voice) != CNotationEngine::NOTATE_OK)
            return false;
        notated = true;
    }
    if (notated)
        for (int bar = 0; bar < track.GetNumTrkBars(); ++bar)
            if (CTrkBar* trkBar = track.GetTrkBar (bar))
            {
                trkBar->LinkChain();
                CBarItem* rest = nullptr;
                while (trkBar->GetNextItemOfType (rest, REST_OBJ, { -1, -1 }))
                    CTrkBarVoices (*trkBar).PositionRest (*rest);
            }
    // False also when no head changed voice, even though heads may have been moved within their
    // notes.
    return notated;
}
