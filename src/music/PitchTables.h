#pragma once

#include <cstdint>

// The constant tables that tie performed pitches (MIDI note numbers, middle
// C = 60) to written notes (a letter on a staff line or space with an
// accidental): keys, clefs, note values, intervals and the small step and
// semitone tables. They are never written while the program runs.
//
// Units and codes:
// - letter step 0-6 = C, D, E, F, G, A, B;
// - scale position: diatonic steps from the middle line of a five-line staff,
//   upwards positive (top line +4, bottom line -4);
// - accidental kind: ACC_NONE (the key applies) ... ACC_DOUBLE_FLAT;
// - key index 0-15: 0 C major, 1-7 one to seven flats, 8-14 one to seven
//   sharps, 15 the extra signature of C with B flat, E flat and F sharp;
// - clef index 0-13 (rows of gClefTable);
// - note value index 0-8 (3840 clocks down to 15; 480 clocks per quarter).

constexpr int ACC_NONE = 0;
constexpr int ACC_SHARP = 1;
constexpr int ACC_FLAT = 2;
constexpr int ACC_NATURAL = 3;
constexpr int ACC_DOUBLE_SHARP = 4;
constexpr int ACC_DOUBLE_FLAT = 5;
constexpr int NUM_ACCIDENTAL_KINDS = 6;

constexpr int NUM_KEYS = 16;
constexpr int EXTRA_KEY_INDEX = 15;
constexpr int NUM_CLEFS = 14;
constexpr int NUM_NOTE_VALUES = 9;
constexpr int NUM_INTERVALS = 19;

// Note value indexes: the one set every module uses for a head's value, a
// rest's value, the rows of gNoteDurations and the note-spacing classes.
constexpr int DOUBLE_WHOLE_NOTE_INDEX = 0;
constexpr int WHOLE_NOTE_INDEX = 1;
constexpr int HALF_NOTE_INDEX = 2;
constexpr int QUARTER_NOTE_INDEX = 3;
constexpr int EIGHTH_NOTE_INDEX = 4;
constexpr int SIXTEENTH_NOTE_INDEX = 5;
constexpr int THIRTY_SECOND_NOTE_INDEX = 6;
constexpr int SIXTY_FOURTH_NOTE_INDEX = 7;
constexpr int HUNDRED_TWENTY_EIGHTH_NOTE_INDEX = 8;
static_assert (HUNDRED_TWENTY_EIGHTH_NOTE_INDEX == NUM_NOTE_VALUES - 1);

constexpr int CLOCKS_PER_QUARTER = 480;
constexpr int CLOCKS_PER_WHOLE = 4 * CLOCKS_PER_QUARTER;

// One row of gKeyTable (34 bytes, stored in this order).
struct TKeyInfo
{
    std::uint8_t tonicPitch;        // MIDI pitch of the tonic in the octave of middle C (59-71)
    std::uint8_t numAccidentals;    // accidentals of the signature
    std::uint8_t tonicStep;         // letter step of the tonic (0-6)
    std::int8_t degreeAcc[7];       // accidental kind (0, 1 or 2) of scale degrees 1-7 from the tonic
    std::int8_t transposeKey[12];   // key index after transposing up by 0-11 semitones
    std::int8_t chromaticAcc[12];   // accidental kind of the note 0-11 semitones above the tonic,
                                    // written on the degree gSemitoneToDegree gives; 0 = in the scale
};

static_assert (sizeof (TKeyInfo) == 34);

// One row of gClefTable (24 bytes, stored in this order).
struct TClefInfo
{
    std::uint32_t glyph;            // music-font code point of the clef
    std::int8_t refPos;             // scale position of the line the clef marks
    std::int8_t posOffset;          // scale position of middle C under the clef in C major
    std::int8_t flatPos[7];         // key-signature flats, in the order B E A D G C F
    std::uint8_t reserved1;
    std::int8_t sharpPos[7];        // key-signature sharps, in the order F C G D A E B
    std::uint8_t reserved2[3];
};

static_assert (sizeof (TClefInfo) == 24);

// Diatonic steps and semitones of a qualified interval (interval code - 1).
struct TIntervalInfo
{
    std::int32_t steps;
    std::int32_t semitones;
};

extern const TKeyInfo gKeyTable[NUM_KEYS];
extern const TClefInfo gClefTable[NUM_CLEFS];

// Clocks of each note value: 3840 double whole, 1920 whole ... 15 hundred-twenty-eighth.
extern const std::int32_t gNoteDurations[NUM_NOTE_VALUES];

// Semitones of an accidental kind: 0, +1, -1, 0, +2, -2.
extern const std::int32_t gAccidentalOffset[NUM_ACCIDENTAL_KINDS];

// The degree (0-6) on which the note 0-11 semitones above a tonic is written.
extern const std::int8_t gSemitoneToDegree[12];

// Semitones above the tonic of each degree of the major scale (or of each letter above C).
extern const std::int8_t gDegreeToSemitone[7];

// The 19 qualified intervals; an interval code is the entry number + 1, negative downwards.
extern const TIntervalInfo gIntervalTable[NUM_INTERVALS];

// A key index as read from a file or computed: anything outside 0-15 becomes C major (0).
int ValidKeyIndex (int key);

// A clef index as read from a file or computed: anything outside 0-13 becomes the treble clef (0).
int ValidClefIndex (int clef);

// A note value index limited to 0-8.
int ValidNoteValueIndex (int noteIndex);

// The accidental kind limited to 0-5 (anything else is ACC_NONE).
int ValidAccidentalKind (int accidental);

// The key row for an index; an invalid index answers C major.
const TKeyInfo& KeyInfo (int key);

// The clef row for an index; an invalid index answers the treble clef.
const TClefInfo& ClefInfo (int clef);
