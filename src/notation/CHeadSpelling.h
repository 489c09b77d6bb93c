#pragma once

// The spelling and pitch edits of a raw note's (or note's) heads: a pitch
// from a position and a sign, a head spelled with a sign, enharmonic
// respelling, steps, transposition by interval, key steps or semitones, the
// move to a new key or to the neighbouring staff, and the bar's accidentals
// worked out again afterwards. CRawNote forwards its spelling members here,
// so callers go on asking the note. Clef 0-13 and key 0-15 as in the pitch
// tables.
//
// Works on the note it is given for as long as it lives; make one where it
// is needed: CHeadSpelling (note).StepHead (0, clef, key, true, false).

struct CRawNote;
struct CTrack;
struct THeadPart;

class CHeadSpelling
{
public:
    explicit CHeadSpelling (CRawNote& note) noexcept : m_note (note) {}

    // See CRawNote::SetHeadPitchFromPos.
    void SetHeadPitchFromPos (int n, int accidental, int clef, int key);
    // See CRawNote::SpellHead.
    void SpellHead (int n, int accidental, bool parenthesised, int clef, int key);
    // See CRawNote::CycleEnharmonic.
    void CycleEnharmonic (int clef, int key, int n);
    // See CRawNote::StepHead.
    bool StepHead (int n, int clef, int key, bool up, bool chromatic);
    // See CRawNote::Transpose.
    void Transpose (int amount, int mode, bool respell, int clef, int key);
    // See CRawNote::TransposeToKey.
    void TransposeToKey (int oldKey, int newKey, int direction, int semitones, int clef);
    // See CRawNote::MoveHeadToStaff.
    void MoveHeadToStaff (int n, int step, bool wholeNote, int clef, int key);

private:
    // A tablature head one string up or down at the same pitch, or with
    // Shift one fret on its string; false when it may not move.
    bool StepTablatureHead (THeadPart& h, CTrack& track, bool up);
    // A drum track's transposition of one head: the next mapped position.
    void WalkDrumMap (THeadPart& h, int amount, int clef, int key);
    // After a spelling: the current track-bar works its accidentals out again
    // and the notes of this staff and voice from this slot on lay out again.
    void RedoBarAccidentals();

    CRawNote& m_note;
};
