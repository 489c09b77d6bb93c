#include "notation/CHeadSpelling.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CurrentChain.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/DragState.h"

#include <algorithm>

namespace
{
    // A pitch raised or lowered by a sign (a natural or none leaves it); a
    // double flat stands one column out, away from its wide glyph's neighbour.
    int AlterPitch (THeadPart& head, int pitch, int accidental)
    {
        switch (accidental)
        {
            case ACC_SHARP: return pitch + 1;
            case ACC_FLAT: return pitch - 1;
            case ACC_DOUBLE_SHARP: return pitch + 2;
            case ACC_DOUBLE_FLAT:
                head.m_accOffset = 24;
                return pitch - 2;
            default: return pitch;
        }
    }
}

// The key's pitch at the position, altered by the accidental against the key's own.
void CHeadSpelling::SetHeadPitchFromPos (int n, int accidental, int clef, int key)
{
    THeadPart* h = m_note.GetPart (n);
    if (h == nullptr)
        return;
    int keyAcc = 0;
    int pitch = ScalePosToPitch (h->m_sPos, clef, key, keyAcc);
    if (accidental == ACC_NATURAL)
        pitch += keyAcc == ACC_SHARP ? -1 : (keyAcc == ACC_FLAT ? 1 : 0);
    else if (accidental != keyAcc)
        pitch = AlterPitch (*h, pitch, accidental);
    h->m_pitch = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
}

// The plain letter's pitch under the clef, altered by the accidental alone.
void CHeadSpelling::SpellHead (int n, int accidental, bool parenthesised, int clef, int key)
{
    THeadPart* h = m_note.GetPart (n);
    if (h == nullptr)
        return;
    h->m_accOffset = 0;
    if (accidental < 0)
    {
        h->SetAccBits (THeadPart::COURTESY, false);
        h->SetAccidental (0);
        h->m_pitch = static_cast<std::uint8_t> (std::clamp (ScalePosToPitch (h->m_sPos, clef, key), 0, 127));
        RedoBarAccidentals();
        return;
    }
    const int fromC = h->m_sPos - ClefInfo (clef).posOffset;
    int pitch = 60 + 12 * FloorDiv (fromC, 7) + gDegreeToSemitone[FloorMod (fromC, 7)];
    if (pitch >= 128)
        pitch = 116 + FloorMod (pitch - 116, 12);
    else if (pitch < 0)
        pitch = FloorMod (pitch, 12);
    pitch = AlterPitch (*h, pitch, accidental);
    h->m_pitch = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
    h->SetAccidental (accidental);
    h->SetAccBits (THeadPart::COURTESY, parenthesised);
    if (parenthesised)
        h->m_accOffset = static_cast<std::uint8_t> (h->m_accOffset + 12);
    h->SetAccBits (THeadPart::LOCK_ACC, gAltDown || parenthesised);
    RedoBarAccidentals();
}

// The current track-bar's accidentals, then the layout of this voice's
// notes from this note's slot on.
void CHeadSpelling::RedoBarAccidentals()
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    CTrkBarKeys (*trkBar).RedoAccidentals();
    const int slot = m_note.GetSlot();
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextNote (cursor, TItemSV { m_note.GetStaff(), m_note.GetVoice() }))
        if (cursor->GetSlot() >= slot)
            cursor->ArrangeHeads();
}

// The letter and the sign in use give the enharmonic spelling and the step
// of the position; other combinations stay.
void CHeadSpelling::CycleEnharmonic (int clef, int key, int n)
{
    if (m_note.HasNoteFlag (CRawNote::TABLATURE))
        return;
    // { new accidental, position step } by sign 0-5, for C/F, E/B and D/G/A.
    struct TRespell
    {
        int accidental;
        int step;
        bool valid;
    };
    static constexpr TRespell CF[6] = { { 1, -1, true }, { 2, 1, true }, { 0, -1, true },
                                        { 1, -1, true }, { 0, 1, true }, { 0, 0, false } };
    static constexpr TRespell EB[6] = { { 2, 1, true }, { 0, 1, true }, { 1, -1, true },
                                        { 2, 1, true }, { 1, 1, true }, { 0, -1, true } };
    static constexpr TRespell DGA[6] = { { 0, 0, false }, { 2, 1, true }, { 1, -1, true },
                                         { 0, 0, false }, { 0, 1, true }, { 0, -1, true } };
    bool changed = false;
    for (int k = 0; k < m_note.m_numParts; ++k)
    {
        THeadPart* h = m_note.GetPart (k);
        if (h == nullptr || (n >= 0 ? k != n : ! h->IsSelected()))
            continue;
        int keyAcc = 0;
        ScalePosToPitch (h->m_sPos, clef, key, keyAcc);
        const int sign = h->GetAccidental() != 0 ? h->GetAccidental() : keyAcc;
        if (sign > 5)
            continue;
        const int letter = FloorMod (h->m_sPos - ClefInfo (clef).posOffset, 7);
        const TRespell* row = (letter == 0 || letter == 3) ? CF : ((letter == 2 || letter == 6) ? EB : DGA);
        const TRespell& r = row[sign];
        if (! r.valid)
            continue;
        h->SetAccidental (r.accidental);
        m_note.ShiftHeadPos (k, r.step);
        changed = true;
    }
    if (changed)
        m_note.SetNeedsUpdate (true);
}

// Chromatic steps take the key's sign for the new pitch; diatonic steps
// the key's pitch of the next position.
bool CHeadSpelling::StepHead (int n, int clef, int key, bool up, bool chromatic)
{
    THeadPart* h = m_note.GetPart (n);
    CTrack* track = gCurTrack;
    if (h == nullptr)
        return false;
    if (track != nullptr && track->IsTablature())
        return chromatic && StepTablatureHead (*h, *track, up);
    const bool drum = track != nullptr && track->IsDrumTrack();
    const int voice = m_note.GetVoice();
    // Shown at written pitch, the heads lie the transposition away from the
    // sounding range: GetRange* already moved the limits by it once the
    // other way, so they move back twice.
    const int written = track != nullptr ? 2 * track->GetDisplayTransposition() : 0;
    const int low = track != nullptr ? track->GetRangeLow() + written : 0;
    const int high = track != nullptr ? track->GetRangeHigh() + written : 127;
    const int dir = up ? 1 : -1;
    int pitch = h->m_pitch;
    // The pitch of a position: the drum map's on drum tracks.
    auto pitchAt = [&] (int pos) {
        return track != nullptr ? track->MapStaffToPitch (pos, voice, clef, key) : ScalePosToPitch (pos, clef, key);
    };
    if (chromatic && drum)
    {
        // A semitone; the drum map places the new pitch.
        const int target = pitch + dir;
        if (target < low || target > high || target < 0 || target > 127)
            return false;
        h->m_pitch = static_cast<std::uint8_t> (target);
        h->m_sPos = static_cast<std::int8_t> (std::clamp (track->MapPitchToStaff (target, voice, clef, key), -128, 127));
        h->SetAccBits (THeadPart::SHOW_ACC, false);
        return true;
    }
    if (chromatic)
    {
        const int neighbour = ScalePosToPitch (h->m_sPos + dir, clef, key);
        const int target = pitch + dir;
        if ((up ? neighbour <= pitch : neighbour >= pitch) || target < low || target > high || target < 0 || target > 127)
            return false;
        const int acc = KeyAccidentalOf (target, key);
        h->m_pitch = static_cast<std::uint8_t> (target);
        h->SetAccidental (acc);
        h->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (target, clef, key), -128, 127));
        h->SetAccBits (THeadPart::SHOW_ACC, acc != 0);
        return true;
    }
    // A pitch already outside the range is first brought back two steps.
    if ((! up && pitch < low) || (up && pitch > high))
        pitch = std::clamp (pitchAt (h->m_sPos - 2 * dir), 0, 127);
    const int target = pitchAt (h->m_sPos + dir);
    if ((up ? target <= pitch : target >= pitch) || target < low || target > high || target < 0 || target > 127
        || h->m_sPos + dir > 127 || h->m_sPos + dir < -128)
        return false;
    h->SetAccBits (THeadPart::SHOW_ACC, false);
    h->SetAccidental (0);
    h->m_sPos = static_cast<std::int8_t> (h->m_sPos + dir);
    h->m_pitch = static_cast<std::uint8_t> (target);
    return true;
}

// The strings are numbered from the top line; a string whose open pitch
// lies above the head's pitch, or 26 or more frets below it, cannot take it
// (a fret head holds 0-26).
bool CHeadSpelling::StepTablatureHead (THeadPart& h, CTrack& track, bool up)
{
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    const int strings = track.GetLinePositions (lines);
    int string = -1;
    for (int k = 0; k < strings; ++k)
        if (lines[k] == h.m_sPos)
            string = k;
    if (string < 0)
        return false;
    const int pitch = h.m_pitch;
    const int dir = up ? 1 : -1;
    const int type = h.GetHeadType();
    const auto setHeadType = [&h] (int code) {
        h.m_flags = static_cast<std::uint8_t> ((h.m_flags & ((1 << THeadPart::HEAD_TYPE_SHIFT) - 1))
                                               | (code << THeadPart::HEAD_TYPE_SHIFT));
    };
    if (gShiftDown && type >= THeadPart::FRET_HEAD)
    {
        const int fret = type - THeadPart::FRET_HEAD + dir;
        const int target = pitch + dir;
        if (fret >= 0 && fret <= THeadPart::MAX_FRET && target >= 0 && target <= 127)
        {
            const int code = track.GetDrumHead (target, m_note.GetVoice(), string);
            h.m_pitch = static_cast<std::uint8_t> (target);
            setHeadType (code >= THeadPart::FRET_HEAD ? code : fret + THeadPart::FRET_HEAD);
            return true;
        }
    }
    const int next = up ? string - 1 : string + 1;
    if (next < 0 || next >= strings)
        return false;
    const int open = track.GetOpenStringPitch (next);
    if (open > pitch || pitch - open > THeadPart::MAX_FRET)
        return false;
    h.m_sPos = lines[next];
    setHeadType (pitch - open + THeadPart::FRET_HEAD);
    return true;
}

// Each selected head by interval, key steps or semitones; ties starting on
// it are left to the tie search.
void CHeadSpelling::Transpose (int amount, int mode, bool respell, int clef, int key)
{
    if (m_note.HasNoteFlag (CRawNote::TABLATURE))
        return;
    for (int n = 0; n < m_note.m_numParts; ++n)
    {
        THeadPart* h = m_note.GetPart (n);
        if (h == nullptr || ! h->IsSelected())
            continue;
        const int posOffset = ClefInfo (clef).posOffset;
        if (gCurTrack != nullptr && gCurTrack->IsDrumTrack() && (mode == 0 || mode == 1))
        {
            WalkDrumMap (*h, amount, clef, key);
            continue;
        }
        if (mode == 1)
        {
            int step = FloorMod (h->m_sPos - posOffset, 7);
            int acc = h->GetAccidental();
            AddIntervalInKey (step, acc, amount, key, false);
            const int pos = h->m_sPos + amount;
            if (pos < -128 || pos > 127)
                continue;
            h->m_sPos = static_cast<std::int8_t> (pos);
            int keyAcc = 0;
            h->m_pitch = static_cast<std::uint8_t> (std::clamp (ScalePosToPitch (pos, clef, key, keyAcc), 0, 127));
            if (respell)
                SpellHead (n, acc, false, clef, key);
            else
                h->SetAccidental (keyAcc);
            h->SetAccBits (THeadPart::LOCK_ACC, false);
        }
        else if (mode != 0)
        {
            const int target = h->m_pitch + amount;
            if (target < 0 || target > 127)
                continue;
            h->m_pitch = static_cast<std::uint8_t> (target);
            h->SetAccidental (KeyAccidentalOf (target, key));
            h->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (target, clef, key), -128, 127));
        }
        else
        {
            const int oldStep = h->m_sPos - posOffset;
            int step = oldStep;
            int acc = h->GetAccidental();
            const int change = TransposeStepByInterval (step, acc, amount);
            const int pos = h->m_sPos + (step - oldStep);
            if (pos < -128 || pos > 127)
                continue;
            h->m_pitch = static_cast<std::uint8_t> (std::clamp (h->m_pitch + change, 0, 127));
            h->m_sPos = static_cast<std::int8_t> (pos);
            int keyAcc = 0;
            ScalePosToPitch (pos, clef, key, keyAcc);
            if (acc == keyAcc)
                acc = 0;
            else if ((acc == ACC_SHARP && keyAcc == ACC_FLAT) || (acc == ACC_FLAT && keyAcc == ACC_SHARP))
                acc = ACC_NATURAL;
            h->SetAccidental (acc);
            h->SetAccBits (THeadPart::SHOW_ACC, true);
        }
    }
    if (! m_note.HasFlag (CRawNote::RHYTHMIC))
        m_note.SetStemDir (3, true);
    m_note.ArrangeHeads();
}

// On a drum track the head walks the drum map one position at a time to the
// next mapped position (not beyond -14 or 13) and takes its pitch and head.
void CHeadSpelling::WalkDrumMap (THeadPart& h, int amount, int clef, int key)
{
    CTrack& track = *gCurTrack;
    const int voice = m_note.GetVoice();
    const int dir = amount < 1 ? -1 : 1;
    for (int pos = h.m_sPos + dir; pos >= -14 && pos <= 13; pos += dir)
    {
        // Entries of pitch 0 are unused ones.
        const bool mapped = track.FindDrumPart (pos, voice) >= 0 || track.FindDrumPart (pos, 0) >= 0;
        const int pitch = mapped ? std::clamp (track.MapStaffToPitch (pos, voice, clef, key), 0, 127) : 0;
        if (pitch == 0)
            continue;
        h.m_pitch = static_cast<std::uint8_t> (pitch);
        const int head = track.GetDrumHead (pitch, voice, 0);
        if (head == 1)
            h.m_flags = static_cast<std::uint8_t> (h.m_flags | THeadPart::HIDDEN);
        else
            h.m_flags = static_cast<std::uint8_t> ((h.m_flags & 0x03 & ~THeadPart::HIDDEN) | (head << THeadPart::HEAD_TYPE_SHIFT));
        h.m_sPos = static_cast<std::int8_t> (std::clamp (track.MapPitchToStaff (pitch, voice, clef, key), -128, 127));
        h.SetAccBits (THeadPart::SHOW_ACC, false);
        return;
    }
}

// Every head by the key change, outer heads first when they lead the way;
// whole octaves of the interval move position and pitch alike.
void CHeadSpelling::TransposeToKey (int oldKey, int newKey, int direction, int semitones, int clef)
{
    const int octaves = semitones / 12;
    const bool farFirst = (direction > 0) == m_note.StemIsUp();
    for (int k = 0; k < m_note.m_numParts; ++k)
    {
        const int n = farFirst ? m_note.m_numParts - 1 - k : k;
        THeadPart* h = m_note.GetPart (n);
        if (h == nullptr)
            continue;
        int pos = h->m_sPos;
        int acc = h->GetAccidental();
        const int change = MoveHeadToKey (pos, acc, clef, oldKey, newKey, direction);
        pos += octaves * 7;
        const int oldPitch = h->m_pitch;
        h->m_pitch = static_cast<std::uint8_t> (std::clamp (h->m_pitch + octaves * 12 + change, 0, 127));
        h->SetAccidental (acc);
        m_note.ShiftHeadPos (n, std::clamp (pos, -128, 127) - h->m_sPos, oldPitch);
    }
    m_note.ArrangeHeads();
}

// The new staff must be one of the track's rows; the head is placed by its
// pitch there and takes the key's sign.
void CHeadSpelling::MoveHeadToStaff (int n, int step, bool wholeNote, int clef, int key)
{
    THeadPart* h = m_note.GetPart (n);
    if (h == nullptr)
        return;
    const int rows = gCurTrack != nullptr ? gCurTrack->GetNumStaves()
                                          : (gCurTrkBar != nullptr ? gCurTrkBar->GetTrackStaffCount() : 1);
    const int staff = h->GetStaff() + step;
    // A staff index below 0 would wrap to 7 in its three bits.
    if (staff < 0 || staff > 1 || staff >= rows)
        return;
    if (wholeNote && n == 0)
        m_note.SetStaff (staff);
    h->m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (h->m_pitch, clef, key), -128, 127));
    h->m_slide = static_cast<std::uint8_t> ((h->m_slide & 0x1F) | (staff << THeadPart::STAFF_SHIFT));
    h->SetAccidental (KeyAccidentalOf (h->m_pitch, key));
}
