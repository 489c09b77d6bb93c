#include "music/PitchTables.h"

// Every key writes the notes of its own scale (0, 2, 4, 5, 7, 9 and 11
// semitones above the tonic) with chromaticAcc 0, so that the key's signature
// applies to them; E major's C sharp is no exception.
const TKeyInfo gKeyTable[NUM_KEYS] = {
    // tonic, count, step, degreeAcc, transposeKey, chromaticAcc
    { 60, 0, 0, { 0, 0, 0, 0, 0, 0, 0 }, { 0, 5, 9, 3, 11, 1, 6, 8, 4, 10, 2, 7 },   { 0, 1, 0, 2, 0, 0, 1, 0, 1, 0, 2, 0 } },  // C
    { 65, 1, 3, { 0, 0, 0, 2, 0, 0, 0 }, { 1, 6, 8, 4, 10, 2, 7, 0, 5, 9, 3, 11 },   { 0, 1, 0, 2, 0, 0, 3, 0, 1, 0, 2, 0 } },  // F
    { 70, 2, 6, { 2, 0, 0, 2, 0, 0, 0 }, { 2, 7, 0, 5, 9, 3, 11, 1, 6, 8, 4, 10 },   { 0, 3, 0, 2, 0, 0, 3, 0, 1, 0, 2, 0 } },  // B flat
    { 63, 3, 2, { 2, 0, 0, 2, 2, 0, 0 }, { 3, 11, 1, 6, 8, 4, 10, 2, 7, 0, 5, 9 },   { 0, 3, 0, 2, 0, 0, 3, 0, 3, 0, 2, 0 } },  // E flat
    { 68, 4, 5, { 2, 2, 0, 2, 2, 0, 0 }, { 4, 10, 2, 7, 0, 5, 9, 3, 11, 1, 6, 8 },   { 0, 3, 0, 2, 0, 0, 3, 0, 3, 0, 2, 0 } },  // A flat
    { 61, 5, 1, { 2, 2, 0, 2, 2, 2, 0 }, { 5, 9, 3, 11, 1, 6, 8, 4, 10, 2, 7, 0 },   { 0, 3, 0, 2, 0, 0, 3, 0, 3, 0, 2, 0 } },  // D flat
    { 66, 6, 4, { 2, 2, 2, 2, 2, 2, 0 }, { 6, 8, 4, 10, 2, 7, 0, 5, 9, 3, 11, 1 },   { 0, 3, 0, 5, 0, 0, 3, 0, 3, 0, 2, 0 } },  // G flat
    { 59, 7, 0, { 2, 2, 2, 2, 2, 2, 2 }, { 7, 0, 5, 9, 3, 11, 1, 6, 8, 4, 10, 2 },   { 0, 3, 0, 5, 0, 0, 3, 0, 3, 0, 5, 0 } },  // C flat
    { 67, 1, 4, { 0, 0, 0, 0, 0, 0, 1 }, { 8, 4, 10, 2, 12, 0, 14, 9, 3, 11, 1, 13 }, { 0, 1, 0, 2, 0, 0, 1, 0, 1, 0, 3, 0 } },  // G
    { 62, 2, 1, { 0, 0, 1, 0, 0, 0, 1 }, { 9, 3, 11, 1, 13, 8, 4, 10, 2, 12, 0, 14 }, { 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 3, 0 } },  // D
    { 69, 3, 5, { 0, 0, 1, 0, 0, 1, 1 }, { 10, 2, 12, 0, 14, 9, 3, 11, 1, 13, 8, 4 }, { 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 3, 0 } },  // A
    { 64, 4, 2, { 0, 1, 1, 0, 0, 1, 1 }, { 11, 1, 13, 8, 4, 10, 2, 12, 0, 14, 9, 3 }, { 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 3, 0 } },  // E
    { 71, 5, 6, { 0, 1, 1, 0, 1, 1, 1 }, { 12, 0, 14, 9, 3, 11, 1, 13, 8, 4, 10, 2 }, { 0, 1, 0, 3, 0, 0, 1, 0, 4, 0, 3, 0 } },  // B
    { 66, 6, 3, { 1, 1, 1, 0, 1, 1, 1 }, { 13, 8, 4, 10, 2, 12, 0, 14, 9, 3, 11, 1 }, { 0, 4, 0, 3, 0, 0, 1, 0, 4, 0, 3, 0 } },  // F sharp
    { 61, 7, 0, { 1, 1, 1, 1, 1, 1, 1 }, { 14, 9, 3, 11, 1, 13, 8, 4, 10, 2, 12, 0 }, { 0, 4, 0, 3, 0, 0, 4, 0, 4, 0, 3, 0 } },  // C sharp
    { 60, 3, 0, { 0, 0, 2, 1, 0, 0, 2 }, { 0, 5, 9, 3, 11, 1, 6, 8, 4, 10, 2, 7 },   { 0, 1, 0, 0, 3, 3, 0, 0, 1, 0, 0, 3 } },  // extra: C D Eb F# G A Bb
};

const TClefInfo gClefTable[NUM_CLEFS] = {
    // glyph, refPos, posOffset, flatPos (B E A D G C F), 0, sharpPos (F C G D A E B), 0 0 0
    { 0xE050, -2, -6,  { 0, 3, -1, 2, -2, 1, -3 },   0, { 4, 1, 5, 2, -1, 3, 0 },   { 0, 0, 0 } },  // treble
    { 0xE062, 2, 6,    { -2, 1, -3, 0, -4, -1, -5 }, 0, { 2, -1, 3, 0, -3, 1, -2 }, { 0, 0, 0 } },  // bass
    { 0xE05C, 0, 0,    { -1, 2, -2, 1, -3, 0, -4 },  0, { 3, 0, 4, 1, -2, 2, -1 },  { 0, 0, 0 } },  // alto
    { 0xE05C, 2, 2,    { 1, 4, 0, 3, -1, 2, -2 },    0, { -2, 2, -1, 3, 0, 4, 1 },  { 0, 0, 0 } },  // tenor
    { 0xE05C, -4, -4,  { 2, -2, 1, -3, 0, -4, -1 },  0, { -1, 3, 0, 4, 1, 5, 2 },   { 0, 0, 0 } },  // soprano
    { 0xE05C, -2, -2,  { 4, 0, 3, -1, 2, -2, 1 },    0, { 1, -2, 2, -1, 3, 0, 4 },  { 0, 0, 0 } },  // mezzo-soprano
    { 0xE05C, 4, 4,    { 3, -1, 2, -2, 1, -3, 0 },   0, { 0, -3, 1, -2, 2, -1, 3 }, { 0, 0, 0 } },  // baritone
    { 0xE053, -2, -13, { 0, 3, -1, 2, -2, 1, -3 },   0, { 4, 1, 5, 2, -1, 3, 0 },   { 0, 0, 0 } },  // G clef 8va
    { 0xE065, 2, -1,   { -2, 1, -3, 0, -4, -1, -5 }, 0, { 2, -1, 3, 0, -3, 1, -2 }, { 0, 0, 0 } },  // F clef 8va
    { 0xE052, -2, 1,   { 0, 3, -1, 2, -2, 1, -3 },   0, { 4, 1, 5, 2, -1, 3, 0 },   { 0, 0, 0 } },  // G clef 8vb
    { 0xE064, 2, 13,   { -2, 1, -3, 0, -4, -1, -5 }, 0, { 2, -1, 3, 0, -3, 1, -2 }, { 0, 0, 0 } },  // F clef 8vb
    { 0xE069, 0, -6,   { -2, 1, -3, 0, -4, -1, -5 }, 0, { 2, -1, 3, 0, -3, 1, -2 }, { 0, 0, 0 } },  // percussion 1
    { 0xE06A, 0, -6,   { -2, 1, -3, 0, -4, -1, -5 }, 0, { 2, -1, 3, 0, -3, 1, -2 }, { 0, 0, 0 } },  // percussion 2
    { 0xE06D, 0, -6,   { 0, 3, -1, 2, -2, 1, -3 },   0, { 4, 1, 5, 2, -1, 3, 0 },   { 0, 0, 0 } },  // tablature
};

const std::int32_t gNoteDurations[NUM_NOTE_VALUES] = { 3840, 1920, 960, 480, 240, 120, 60, 30, 15 };

const std::int32_t gAccidentalOffset[NUM_ACCIDENTAL_KINDS] = { 0, 1, -1, 0, 2, -2 };

const std::int8_t gSemitoneToDegree[12] = { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 };

const std::int8_t gDegreeToSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };

const TIntervalInfo gIntervalTable[NUM_INTERVALS] = {
    { 0, 1 },                                   // augmented unison
    { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 },     // diminished, minor, major, augmented second
    { 2, 3 }, { 2, 4 },                         // minor, major third
    { 3, 4 }, { 3, 5 }, { 3, 6 },               // diminished, perfect, augmented fourth
    { 4, 6 }, { 4, 7 }, { 4, 8 },               // diminished, perfect, augmented fifth
    { 5, 8 }, { 5, 9 },                         // minor, major sixth
    { 6, 10 }, { 6, 11 },                       // minor, major seventh
    { 7, 11 }, { 7, 12 },                       // diminished, perfect octave
};

// Replaces a key index outside the table by C major.
int ValidKeyIndex (int key)
{
    return (key >= 0 && key < NUM_KEYS) ? key : 0;
}

// Replaces a clef index outside the table by the treble clef.
int ValidClefIndex (int clef)
{
    return (clef >= 0 && clef < NUM_CLEFS) ? clef : 0;
}

// Limits a note value index to the nine entries of gNoteDurations.
int ValidNoteValueIndex (int noteIndex)
{
    return noteIndex < 0 ? 0 : (noteIndex >= NUM_NOTE_VALUES ? NUM_NOTE_VALUES - 1 : noteIndex);
}

// Replaces an unknown accidental kind by ACC_NONE.
int ValidAccidentalKind (int accidental)
{
    return (accidental >= 0 && accidental < NUM_ACCIDENTAL_KINDS) ? accidental : ACC_NONE;
}

// Looks a key row up without ever reading outside the table.
const TKeyInfo& KeyInfo (int key)
{
    return gKeyTable[ValidKeyIndex (key)];
}

// Looks a clef row up without ever reading outside the table.
const TClefInfo& ClefInfo (int clef)
{
    return gClefTable[ValidClefIndex (clef)];
}
