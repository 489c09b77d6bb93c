#pragma once

// Pure conversions between performed pitches and written notes, driven by
// the tables of PitchTables.h. None of them keeps state.
//
// Pitches are MIDI note numbers (60 = middle C); scale positions are diatonic
// steps from the staff's middle line, upwards positive; steps are letters
// 0-6 (C-B) and may run outside 0-6 where said; accidentals are the kinds
// ACC_NONE ... ACC_DOUBLE_FLAT. Key and clef indexes outside their tables are
// read as C major and the treble clef.

// A pitch spelled as a letter and an accidental kind.
struct TSpelledPitch
{
    int step = 0;           // letter step 0-6
    int accidental = 0;     // accidental kind
};

// The mathematical remainder of a by m (0 to m - 1 for m > 0).
int FloorMod (int a, int m);

// The quotient of a by m rounded towards minus infinity.
int FloorDiv (int a, int m);

// The scale position at which a pitch is written under a clef in a key.
int PitchToScalePos (int pitch, int clef, int key);

// The accidental kind a key writes a pitch with (its chromatic table,
// counted from the tonic).
int KeyAccidentalOf (int pitch, int key);

// The pitch of a scale position under a clef in a key, folded into 0-127;
// keyAccidental receives the accidental kind the key gives that position.
int ScalePosToPitch (int scalePos, int clef, int key, int& keyAccidental);

// The pitch of a scale position under a clef in a key, folded into 0-127.
int ScalePosToPitch (int scalePos, int clef, int key);

// The pitch a head sounds at a scale position with its accidental kind
// (ACC_NONE: the key's) under a clef in a key, folded into 0-127: pitches
// from 128 up by octaves into 116-127, negative ones into 0-11.
int HeadPitch (int scalePos, int accidental, int clef, int key);

// Spells a pitch as letter and accidental in a key (a note of the key's scale
// gets the key's own accidental kind, ACC_NONE only for plain letters).
TSpelledPitch SpellPitch (int pitch, int key);

// Spells a pitch on the letter that an accidental kind turns into it (a
// flat spells 68 as A flat, a natural 69 as A natural). When no letter
// does (a natural on 61) or the kind is ACC_NONE, the key spells it, as
// SpellPitch does.
TSpelledPitch SpellPitchWithAccidental (int pitch, int key, int accidental);

// The pitch class (-1..11) of a letter under a key's signature; a flattened C gives -1.
int StepToPitchClass (int step, int key);

// The key a key becomes when transposed by a number of semitones (negative downwards).
int TransposeKey (int key, int semitones);

// The number of symbols a new key signature draws after the previous one,
// the naturals that cancel the previous signature included.
int CountKeySigAccidentals (int previousKey, int newKey);

// The symbols a key signature draws: its key's accidentals and, by its
// cancel type (0 none, 1 all of the previous key, 2 those it changes), the
// naturals of the previous key; an atonal signature draws only naturals.
int KeySigSymbolCount (int key, int previousKey, int cancelType, bool atonal);

// Moves one head to a new key. Direction 0 respells the same pitch in the new
// key; +1 and -1 keep the scale degree and move up or down to the new tonic.
// Answers the pitch change in semitones.
int MoveHeadToKey (int& scalePos, int& accidental, int clef, int oldKey, int newKey, int direction);

// Moves a spelled letter by a number of diatonic steps within a key; here
// ACC_NONE means the plain letter. With simplify, F flat becomes E and E sharp F.
void AddIntervalInKey (int& step, int& accidental, int steps, int key, bool simplify);

// Moves a spelled letter to the same degree of a new key, keeping its alteration.
void TransposeStepToKey (int& step, int& accidental, int oldKey, int newKey);

// Moves a spelled letter by a qualified interval (code 1-19 of gIntervalTable,
// negative downwards). The step is not reduced modulo 7. Answers the pitch
// change in semitones; an unknown code changes nothing and answers 0.
int TransposeStepByInterval (int& step, int& accidental, int interval);

// The clocks of a note value with dots, in a tuplet of numerator notes in the
// time of denominator (numerator 0 = no tuplet).
double DottedDuration (int noteIndex, int dots, int tupletNumerator, int tupletDenominator);

// The note value (index 0-7) and number of dots (0-2) that best write a
// duration in clocks; tuplets are not considered.
void DurationToNoteValue (int duration, int& noteIndex, int& dots);
