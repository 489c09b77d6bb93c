// The track's drum map: look-ups, and the mapping between pitches and
// staff positions on drum, tablature and normal staves.

#include "model/items/CTrack.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "notation/PitchSpelling.h"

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
    return static_cast<int> (pitches.size());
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
