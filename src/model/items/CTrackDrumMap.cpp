// The track's drum map: look-ups, and the mapping between pitches and
// staff positions on drum, tablature and normal staves.

#include "model/items/CTrack.h"

#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "music/PitchSpelling.h"

#include <algorithm>
#include <set>

namespace
{
    // Whether an index names a drum map entry.
    bool ValidDrumIndex (int index)
    {
        return index >= 0 && index < CTrack::NUM_DRUM_PARTS;
    }

    // The staff positions of the drawn lines from the top, as the line map gives them.
    int DrawnLinePositions (int lineMap, std::int8_t out[CTrack::MAX_STRINGS])
    {
        int count = 0;
        for (int i = 0; i < 16 && count < CTrack::MAX_STRINGS; ++i)
            if ((lineMap & (0x8000 >> i)) != 0)
                out[count++] = static_cast<std::int8_t> (14 - 2 * i);
        return count;
    }
}

// The entry of a staff position and voice.
int CTrack::FindDrumPart (int staffPos, int voice) const
{
    for (int i = 0; i < NUM_DRUM_PARTS; ++i)
        if (m_drumMap[i].staffPos == staffPos && m_drumMap[i].voice == voice)
            return i;
    return -1;
}

// The first entry of a pitch.
int CTrack::FindDrumPartByPitch (int pitch) const
{
    for (int i = 0; i < NUM_DRUM_PARTS; ++i)
        if (m_drumMap[i].pitch == pitch)
            return i;
    return -1;
}

// The entry of a pitch and voice.
int CTrack::FindDrumPartByPitchVoice (int pitch, int voice) const
{
    for (int i = 0; i < NUM_DRUM_PARTS; ++i)
        if (m_drumMap[i].pitch == pitch && m_drumMap[i].voice == voice)
            return i;
    return -1;
}

// The head written at a staff position in a voice; 0 when none.
int CTrack::GetDrumHeadAt (int staffPos, int voice) const
{
    const int index = FindDrumPart (staffPos, voice);
    return index >= 0 ? m_drumMap[index].head : 0;
}

// The voice of a pitch's first entry; 0 when none.
int CTrack::GetDrumVoiceForPitch (int pitch) const
{
    const int index = FindDrumPartByPitch (pitch);
    return index >= 0 ? m_drumMap[index].voice : 0;
}

// The voice of the first entry at a staff position; -1 when none.
int CTrack::GetVoiceAtStaffPos (int staffPos) const
{
    for (int i = 0; i < NUM_DRUM_PARTS; ++i)
        if (m_drumMap[i].staffPos == staffPos)
            return m_drumMap[i].voice;
    return -1;
}

// The pitch at a staff position on the current track, trying every voice when the given one has none.
int CTrack::GetCurDrumPitch (int staffPos, int voice)
{
    if (gCurTrack == nullptr)
        return 0;
    int index = gCurTrack->FindDrumPart (staffPos, voice);
    for (int v = 0; index < 0 && v < 8; ++v)
        index = gCurTrack->FindDrumPart (staffPos, v);
    return index >= 0 ? gCurTrack->m_drumMap[index].pitch : 0;
}

// One field of an entry; 0 outside the map.
int CTrack::GetDrumPartPitch (int index) const
{
    return ValidDrumIndex (index) ? m_drumMap[index].pitch : 0;
}

int CTrack::GetDrumPartHead (int index) const
{
    return ValidDrumIndex (index) ? m_drumMap[index].head : 0;
}

int CTrack::GetDrumPartStaffPos (int index) const
{
    return ValidDrumIndex (index) ? m_drumMap[index].staffPos : 0;
}

int CTrack::GetDrumPartVoice (int index) const
{
    return ValidDrumIndex (index) ? m_drumMap[index].voice : 0;
}

// Copies a whole entry out; false outside the map.
bool CTrack::GetDrumPart (int index, TDrumPart& out) const
{
    if (! ValidDrumIndex (index))
        return false;
    out = m_drumMap[index];
    return true;
}

// Copies a whole entry in; nothing outside the map.
void CTrack::SetDrumPart (int index, const TDrumPart& entry)
{
    if (ValidDrumIndex (index))
        m_drumMap[index] = entry;
}

// Counts the distinct head pitches of the track's notes, stopping at 48.
int CTrack::CountDrumPitches()
{
    return static_cast<int> (GetDrumPitches().size());
}

// Head pitches of every note and raw note, each once, until 48 are found.
std::vector<int> CTrack::GetDrumPitches()
{
    std::set<int> pitches;
    for (int bar = 0; bar < GetNumTrkBars() && static_cast<int> (pitches.size()) < NUM_DRUM_PARTS; ++bar)
    {
        CTrkBar* trkBar = GetTrkBar (bar);
        CBarItem* cursor = nullptr;
        while (trkBar != nullptr && trkBar->GetNextAnyNoteOrRaw (cursor))
        {
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (cursor);
            const int parts = bytes[27];
            for (int k = 0; k < parts && 28 + 16 * k + 16 <= cursor->m_length; ++k)
            {
                pitches.insert (bytes[28 + 16 * k + 7]);
                if (static_cast<int> (pitches.size()) >= NUM_DRUM_PARTS)
                    break;
            }
        }
    }
    return std::vector<int> (pitches.begin(), pitches.end());
}

// A pitch's staff position by the track's kind.
int CTrack::MapPitchToStaff (int pitch, int voice, int clef, int key) const
{
    if (IsDrumTrack())
    {
        int index = FindDrumPartByPitchVoice (pitch, voice);
        if (index < 0)
            index = FindDrumPartByPitch (pitch);
        return index >= 0 ? m_drumMap[index].staffPos : 0;
    }
    if (IsTablature())
    {
        // The first argument names the string.
        std::int8_t lines[MAX_STRINGS] = {};
        const int count = DrawnLinePositions (m_lineMap, lines);
        if (pitch >= 0 && pitch < count)
            return lines[pitch];
    }
    return PitchToScalePos (pitch, clef, key);
}

// A pitch's head code by the track's kind.
int CTrack::GetDrumHead (int pitch, int voice, int string) const
{
    if (IsDrumTrack())
    {
        int index = FindDrumPartByPitchVoice (pitch, voice);
        if (index < 0)
            index = FindDrumPartByPitchVoice (pitch, 0);
        return index >= 0 ? m_drumMap[index].head : 0;
    }
    if (IsTablature())
    {
        // GetTuning reads strings outside 0-7 as 0 rather than past the tunings.
        const int head = pitch - GetTuning (string) - 2 * m_capo + 32;
        return head >= 32 && head <= 58 ? head : 0;
    }
    return 0;
}

// A staff position's pitch by the track's kind.
int CTrack::MapStaffToPitch (int staffPos, int voice, int clefOrFret, int key)
{
    if (IsDrumTrack())
    {
        int index = FindDrumPart (staffPos, voice);
        if (index < 0)
            index = FindDrumPart (staffPos, 0);
        if (index >= 0)
            return m_drumMap[index].pitch;
    }
    else if (IsTablature())
    {
        std::int8_t lines[MAX_STRINGS] = {};
        const int count = DrawnLinePositions (m_lineMap, lines);
        for (int j = 0; j < count; ++j)
            if (lines[j] == staffPos)
                return clefOrFret + 2 * m_capo + GetTuning (j);
    }
    int pitch = ScalePosToPitch (staffPos, clefOrFret, key);
    while (pitch < 0)
        pitch += 12;
    while (pitch > 127)
        pitch -= 12;
    return pitch;
}

namespace
{
    // Head part n of a note or raw note record; null outside its heads.
    std::uint8_t* DrumHeadBytes (CBarItem& note, int n)
    {
        auto* bytes = reinterpret_cast<std::uint8_t*> (&note);
        const int at = 28 + 16 * n;
        return n >= 0 && n < bytes[27] && at + 16 <= note.m_length ? bytes + at : nullptr;
    }

    // Byte offsets inside a head part.
    constexpr int HEAD_FLAGS = 0;       // bits 2-7 the head code
    constexpr int HEAD_LINKS = 1;       // bit 3 tie out
    constexpr int HEAD_STAFF_POS = 5;
    constexpr int HEAD_PITCH = 7;
    constexpr std::uint8_t HEAD_TIE_OUT = 0x08;
}

// Moves the part's heads, with the ties starting on them, to the new position.
void CTrack::SetDrumStaffPos (int index, int staffPos)
{
    if (! ValidDrumIndex (index))
        return;
    const int pitch = m_drumMap[index].pitch;
    m_drumMap[index].staffPos = static_cast<std::int16_t> (staffPos);
    for (int bar = 0; bar < GetNumTrkBars(); ++bar)
    {
        CTrkBar* trkBar = GetTrkBar (bar);
        if (trkBar == nullptr)
            continue;
        trkBar->LinkChain();
        bool beamMarked = false;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextAnyNoteOrRaw (cursor))
        {
            bool changed = false;
            for (int n = 0; std::uint8_t* head = DrumHeadBytes (*cursor, n); ++n)
            {
                if (head[HEAD_PITCH] != pitch)
                    continue;
                if (CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (*cursor))
                {
                    beam->SetNeedsUpdate (true);
                    beamMarked = true;
                }
                if ((head[HEAD_LINKS] & HEAD_TIE_OUT) != 0)
                {
                    if (CBarItem* tie = CTrkBarSearch (*trkBar).FindTieFrom (*cursor, n, false))
                    {
                        tie->SetStaffPos (staffPos);
                        tie->SetHeight (staffPos);
                    }
                    else
                        head[HEAD_LINKS] = static_cast<std::uint8_t> (head[HEAD_LINKS] & ~HEAD_TIE_OUT);
                }
                head[HEAD_STAFF_POS] = static_cast<std::uint8_t> (static_cast<std::int8_t> (staffPos));
                changed = true;
            }
            if (changed)
                cursor->UpdateForNotes();
        }
        if (beamMarked)
            trkBar->UpdateMarkedItems (2);
    }
}

// Gives every head of the part's pitch the new head code.
void CTrack::SetDrumHead (int index, int head)
{
    if (! ValidDrumIndex (index))
        return;
    const int pitch = m_drumMap[index].pitch;
    m_drumMap[index].head = static_cast<std::int16_t> (head);
    for (int bar = 0; bar < GetNumTrkBars(); ++bar)
    {
        CTrkBar* trkBar = GetTrkBar (bar);
        CBarItem* cursor = nullptr;
        while (trkBar != nullptr && trkBar->GetNextAnyNoteOrRaw (cursor))
            for (int n = 0; std::uint8_t* part = DrumHeadBytes (*cursor, n); ++n)
                if (part[HEAD_PITCH] == pitch)
                    part[HEAD_FLAGS] = static_cast<std::uint8_t> ((part[HEAD_FLAGS] & 0x03) | ((head & 0x3F) << 2));
    }
}

// A new pitch rewrites the track; the same pitch leaves it alone.
void CTrack::SetDrumPitch (int index, int pitch)
{
    if (! ValidDrumIndex (index) || m_drumMap[index].pitch == pitch)
        return;
    m_drumMap[index].pitch = static_cast<std::int16_t> (pitch);
    RenotateTrack();
}

// Through the notation engine above.
void CTrack::RenotateTrack()
{
    if (gTrackStaffLinks.renotateTrack != nullptr)
        gTrackStaffLinks.renotateTrack (*this);
}

// Through the voice task above; without it only the entry changes.
void CTrack::ChangeDrumVoice (int index, int voice)
{
    if (! ValidDrumIndex (index) || voice < 0 || voice > 7)
        return;
    if (gTrackStaffLinks.changeDrumVoice != nullptr)
        gTrackStaffLinks.changeDrumVoice (*this, index, voice);
    else
        m_drumMap[index].voice = static_cast<std::int16_t> (voice);
}

// Voices from the first mapped pitch of each raw note; one pitch makes a one-line staff.
void CTrack::ApplyDrumMap()
{
    std::set<int> pitches;
    int lastVoice = 0;
    for (int bar = 0; bar < GetNumTrkBars(); ++bar)
    {
        CTrkBar* trkBar = GetTrkBar (bar);
        CBarItem* cursor = nullptr;
        while (trkBar != nullptr && trkBar->GetNextAnyRawNote (cursor))
            for (int n = 0; std::uint8_t* head = DrumHeadBytes (*cursor, n); ++n)
            {
                pitches.insert (head[HEAD_PITCH]);
                const int index = FindDrumPartByPitch (head[HEAD_PITCH]);
                if (index >= 0)
                {
                    lastVoice = m_drumMap[index].voice;
                    cursor->SetVoice (lastVoice);
                    break;
                }
            }
    }
    if (pitches.size() != 1)
        return;
    const int index = FindDrumPartByPitchVoice (*pitches.begin(), lastVoice);
    if (index >= 0)
        SetDrumStaffPos (index, 0);
    SetLineMap (0x100, true);
}

// What note entry writes for a key in a voice: the device's note list named
// like the voice, else the drum map. The key's own part gives the staff
// position and head it is drawn with, so that a changed drum pitch lands
// where the map puts that sound.
void CTrack::GetDrumNoteInfo (int key, int voice, TDrumNoteInfo& out)
{
    out = TDrumNoteInfo {};
    if (! IsDrumTrack())
        return;
    if (voice >= 0 && voice < NUM_VOICES && gDeviceNameQueries.getNoteInfo != nullptr
        && gDeviceNameQueries.getNoteInfo (m_voices[voice].deviceId, GetVoiceLibrary (voice),
                                           CTrackNames::GetVoiceNameString (*this, voice), m_voiceSounds[voice], key, out))
        return;

    out = TDrumNoteInfo {};
    out.key = key;
    int index = FindDrumPartByPitchVoice (key, voice);
    for (int v = 0; index < 0 && v < NUM_VOICES; ++v)
        index = FindDrumPartByPitchVoice (key, v);
    if (index >= 0)
    {
        out.staffPos = m_drumMap[index].staffPos;
        out.head = m_drumMap[index].head;
    }
    else
    {
        out.staffPos = PitchToScalePos (key, GetClef(), 0);
    }
    const int first = FindDrumPartByPitch (key);
    out.voice = first >= 0 ? m_drumMap[first].voice : 0;
}
