#include "notation/ClefKeyIndexes.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int STEP_C = 0, STEP_D = 1, STEP_E = 2, STEP_F = 3, STEP_G = 4, STEP_B = 6;
}

// The tables keep the relations the conversions rely on: each key's chromatic
// spelling writes its own scale unaltered (E major's C sharp included, which
// would otherwise get a sharp of its own) and octave clefs differ by 7 steps.
TEST (PitchTables, RowsAreConsistent)
{
    for (int key = 0; key < NUM_KEYS; ++key)
    {
        SCOPED_TRACE (key);
        const TKeyInfo& k = gKeyTable[key];
        if (key != EXTRA_KEY)
        {
            for (int degree : { 0, 2, 4, 5, 7, 9, 11 })
                EXPECT_EQ (k.chromaticAcc[degree], ACC_NONE) << "degree " << degree;
        }
        EXPECT_EQ (k.transposeKey[0], key == EXTRA_KEY ? C_MAJOR : key);

        int altered = 0;
        for (int d = 0; d < 7; ++d)
            altered += k.degreeAcc[d] != 0 ? 1 : 0;
        EXPECT_EQ (altered, k.numAccidentals);
    }

    EXPECT_EQ (gClefTable[G_8VA].posOffset, gClefTable[TREBLE].posOffset - 7);
    EXPECT_EQ (gClefTable[G_8VB].posOffset, gClefTable[TREBLE].posOffset + 7);
    EXPECT_EQ (gClefTable[13].glyph, 0xE06Du);
    EXPECT_EQ (gNoteDurations[WHOLE_NOTE_INDEX], 1920);
    EXPECT_EQ (gNoteDurations[EIGHTH_NOTE_INDEX], 240);
}

// Indexes from damaged files never reach outside the tables.
TEST (PitchTables, InvalidIndexesFallBackToDefaults)
{
    EXPECT_EQ (ValidKeyIndex (20), 0);
    EXPECT_EQ (ValidKeyIndex (-1), 0);
    EXPECT_EQ (ValidKeyIndex (15), 15);
    EXPECT_EQ (ValidClefIndex (99), 0);
    EXPECT_EQ (ValidClefIndex (13), 13);
    EXPECT_EQ (ValidNoteValueIndex (15), 8);
    EXPECT_EQ (ValidNoteValueIndex (-3), 0);
    EXPECT_EQ (&KeyInfo (200), &gKeyTable[0]);
    EXPECT_EQ (&ClefInfo (-5), &gClefTable[0]);

    // The conversions themselves are safe with such indexes.
    EXPECT_EQ (PitchToScalePos (60, 99, 20), -6);
    EXPECT_EQ (ScalePosToPitch (-6, 99, 20), 60);
}

// Pitches land on the staff position of their letter in every clef and key.
TEST (PitchSpelling, PitchToScalePos)
{
    const struct { int pitch, clef, key, expected; } cases[] = {
        { 60, TREBLE, C_MAJOR, -6 },        // middle C on the first ledger line below
        { 60, BASS, C_MAJOR, 6 },
        { 59, TREBLE, C_MAJOR, -7 },
        { 72, TREBLE, C_MAJOR, 1 },
        { 60, ALTO, C_MAJOR, 0 },
        { 60, TENOR, C_MAJOR, 2 },
        { 60, G_8VA, C_MAJOR, -13 },
        { 60, G_8VB, C_MAJOR, 1 },
        { 66, TREBLE, G_MAJOR, -3 },        // F sharp on the F space
        { 67, TREBLE, G_MAJOR, -2 },
        { 61, TREBLE, D_FLAT_MAJOR, -5 },   // D flat on the D line
        { 61, TREBLE, E_MAJOR, -6 },        // C sharp on the C line
        { 70, TREBLE, B_FLAT_MAJOR, 0 },
        { 59, TREBLE, C_FLAT_MAJOR, -6 },   // C flat under middle C's line
        { 63, TREBLE, EXTRA_KEY, -4 },      // E flat of the extra key on E
        { 36, BASS, C_MAJOR, -8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pitch " << c.pitch << " clef " << c.clef << " key " << c.key);
        EXPECT_EQ (PitchToScalePos (c.pitch, c.clef, c.key), c.expected);
    }
}

// A staff position reads back the scale note its key gives it, in every key
// and clef, and that note goes back to the same position.
TEST (PitchSpelling, ScalePosRoundTripsInEveryKeyAndClef)
{
    for (int key = 0; key < NUM_KEYS; ++key)
        for (int clef = 0; clef < NUM_CLEFS; ++clef)
            for (int pos = -20; pos <= 20; ++pos)
            {
                const int pitch = ScalePosToPitch (pos, clef, key);
                if (pitch < 12 || pitch > 115)
                    continue;   // folded back by an octave: no longer this position
                ASSERT_EQ (PitchToScalePos (pitch, clef, key), pos)
                    << "key " << key << " clef " << clef << " pos " << pos;
            }
}

// The key accidental of a position, and the pitch with it, by key.
TEST (PitchSpelling, ScalePosToPitchCarriesTheKey)
{
    const struct { int pos, clef, key, pitch, keyAccidental; } cases[] = {
        { -6, TREBLE, C_MAJOR, 60, ACC_NONE },
        { -3, TREBLE, G_MAJOR, 66, ACC_SHARP },
        { 0, TREBLE, F_MAJOR, 70, ACC_FLAT },
        { -4, TREBLE, EXTRA_KEY, 63, ACC_FLAT },
        { -3, TREBLE, EXTRA_KEY, 66, ACC_SHARP },
        { 0, TREBLE, EXTRA_KEY, 70, ACC_FLAT },
        { -2, TREBLE, EXTRA_KEY, 67, ACC_NONE },
        { 6, BASS, D_MAJOR, 60 + 1, ACC_SHARP },     // C sharp
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pos " << c.pos << " key " << c.key);
        int keyAccidental = -1;
        EXPECT_EQ (ScalePosToPitch (c.pos, c.clef, c.key, keyAccidental), c.pitch);
        EXPECT_EQ (keyAccidental, c.keyAccidental);
    }
}

// Positions far off the staff fold by octaves into 0-127, even the lowest
// position a file can hold.
TEST (PitchSpelling, ScalePosToPitchFoldsIntoMidiRange)
{
    for (int key = 0; key < NUM_KEYS; ++key)
        for (int pos : { -128, -100, -60, 60, 100, 127, 400 })
        {
            const int pitch = ScalePosToPitch (pos, TREBLE, key);
            EXPECT_GE (pitch, 0);
            EXPECT_LE (pitch, 127);
        }

    // Still the right letter: position -128 on the treble staff is a G.
    EXPECT_EQ (ScalePosToPitch (-128, TREBLE, C_MAJOR) % 12, 7);
    EXPECT_EQ (ScalePosToPitch (100, TREBLE, C_MAJOR) % 12, ScalePosToPitch (100 - 7, TREBLE, C_MAJOR) % 12);
}

// Spelling in a key: diatonic notes carry the key's own accidental, chromatic
// ones the key's chromatic choice.
TEST (PitchSpelling, SpellPitch)
{
    const struct { int pitch, key, step, accidental; } cases[] = {
        { 60, C_MAJOR, STEP_C, ACC_NONE },
        { 61, C_MAJOR, STEP_C, ACC_SHARP },
        { 63, C_MAJOR, STEP_E, ACC_FLAT },
        { 66, G_MAJOR, STEP_F, ACC_SHARP },
        { 65, G_MAJOR, STEP_F, ACC_NATURAL },
        { 71, F_MAJOR, STEP_B, ACC_NATURAL },
        { 70, F_MAJOR, STEP_B, ACC_FLAT },
        { 61, D_FLAT_MAJOR, STEP_D, ACC_FLAT },
        { 61, E_MAJOR, STEP_C, ACC_SHARP },
        { 60, C_SHARP_MAJOR, STEP_B, ACC_SHARP },
        { 67, 13, STEP_F, ACC_DOUBLE_SHARP },           // F sharp major
        { 69, 6, STEP_B, ACC_DOUBLE_FLAT },             // G flat major
        { 64, EXTRA_KEY, STEP_E, ACC_NATURAL },
        { 63, EXTRA_KEY, STEP_E, ACC_FLAT },
        { 66, EXTRA_KEY, STEP_F, ACC_SHARP },
        { 71, EXTRA_KEY, STEP_B, ACC_NATURAL },
        { 1, C_MAJOR, STEP_C, ACC_SHARP },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pitch " << c.pitch << " key " << c.key);
        const TSpelledPitch spelled = SpellPitch (c.pitch, c.key);
        EXPECT_EQ (spelled.step, c.step);
        EXPECT_EQ (spelled.accidental, c.accidental);
    }
}

// The pitch class of a typed letter follows the key signature.
TEST (PitchSpelling, StepToPitchClass)
{
    EXPECT_EQ (StepToPitchClass (STEP_C, C_MAJOR), 0);
    EXPECT_EQ (StepToPitchClass (STEP_F, G_MAJOR), 6);
    EXPECT_EQ (StepToPitchClass (STEP_B, F_MAJOR), 10);
    EXPECT_EQ (StepToPitchClass (STEP_C, C_FLAT_MAJOR), -1);
    EXPECT_EQ (StepToPitchClass (STEP_B, C_SHARP_MAJOR), 0);
    EXPECT_EQ (StepToPitchClass (STEP_E, EXTRA_KEY), 3);
}

// Key transposition, downwards included; the extra key transposes as C major.
TEST (PitchSpelling, TransposeKey)
{
    EXPECT_EQ (TransposeKey (C_MAJOR, 11), C_FLAT_MAJOR);
    EXPECT_EQ (TransposeKey (G_MAJOR, 4), 12);
    EXPECT_EQ (TransposeKey (F_MAJOR, 2), 8);
    EXPECT_EQ (TransposeKey (EXTRA_KEY, 0), C_MAJOR);
    EXPECT_EQ (TransposeKey (EXTRA_KEY, 2), D_MAJOR);
    for (int key = 0; key < NUM_KEYS; ++key)
    {
        EXPECT_EQ (TransposeKey (key, -1), TransposeKey (key, 11));
        EXPECT_EQ (TransposeKey (key, 12), TransposeKey (key, 0));
    }
}

// The symbols of a key change, cancelling naturals included; a change from
// the extra key cancels only what the new key does not repeat.
TEST (PitchSpelling, CountKeySigAccidentals)
{
    const struct { int previous, next, count; } cases[] = {
        { A_MAJOR, F_MAJOR, 4 },        // three naturals and one flat
        { 3, F_MAJOR, 3 },
        { C_MAJOR, 12, 5 },
        { 12, C_MAJOR, 5 },
        { 4, 2, 4 },
        { G_MAJOR, E_MAJOR, 4 },
        { E_MAJOR, G_MAJOR, 4 },
        { C_SHARP_MAJOR, C_MAJOR, 7 },
        { C_MAJOR, EXTRA_KEY, 3 },
        { B_FLAT_MAJOR, EXTRA_KEY, 5 },
        { EXTRA_KEY, EXTRA_KEY, 3 },
        { EXTRA_KEY, C_MAJOR, 3 },
        { EXTRA_KEY, B_FLAT_MAJOR, 3 },  // B flat, E flat, natural on F
        { EXTRA_KEY, G_MAJOR, 3 },       // F sharp, naturals on B and E
        { EXTRA_KEY, D_MAJOR, 4 },
        { EXTRA_KEY, 3, 4 },             // E flat major: three flats, natural on F
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.previous << " -> " << c.next);
        EXPECT_EQ (CountKeySigAccidentals (c.previous, c.next), c.count);
    }
}

// Transposing heads from C major to D major keeps the degree and its
// alteration; downwards the heads move an octave lower.
TEST (PitchSpelling, MoveHeadToKeyByDegree)
{
    const struct { int pos, accidental, newPos, newAccidental; } cases[] = {
        { -3, ACC_NONE, -2, ACC_NONE },                   // F -> G
        { -3, ACC_SHARP, -2, ACC_SHARP },                 // F sharp -> G sharp
        { -4, ACC_FLAT, -3, ACC_NATURAL },                // E flat -> F natural
        { -3, ACC_DOUBLE_SHARP, -2, ACC_DOUBLE_SHARP },   // F double sharp -> G double sharp
        { -4, ACC_NONE, -3, ACC_NONE },                   // E -> F sharp by the key
        { -5, ACC_DOUBLE_FLAT, -4, ACC_DOUBLE_FLAT },     // D double flat -> E double flat
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pos " << c.pos << " acc " << c.accidental);
        int pos = c.pos;
        int acc = c.accidental;
        EXPECT_EQ (MoveHeadToKey (pos, acc, TREBLE, C_MAJOR, D_MAJOR, 1), 2);
        EXPECT_EQ (pos, c.newPos);
        EXPECT_EQ (acc, c.newAccidental);

        pos = c.pos;
        acc = c.accidental;
        EXPECT_EQ (MoveHeadToKey (pos, acc, TREBLE, C_MAJOR, D_MAJOR, -1), -10);
        EXPECT_EQ (pos, c.newPos - 7);
        EXPECT_EQ (acc, c.newAccidental);
    }

    // A flat key a semitone up, then the natural of a raised degree.
    int pos = -3;
    int acc = ACC_NATURAL;        // F natural in G major
    EXPECT_EQ (MoveHeadToKey (pos, acc, TREBLE, G_MAJOR, 4, 1), 1);   // to A flat major
    EXPECT_EQ (pos, -2);          // G ...
    EXPECT_EQ (acc, ACC_FLAT);    // ... flat: the lowered 7th of A flat
}

// Respelling keeps the pitch and writes it as the new key would.
TEST (PitchSpelling, MoveHeadToKeyRespells)
{
    const struct { int pos, accidental, newKey, newPos, newAccidental; } cases[] = {
        { -6, ACC_SHARP, D_FLAT_MAJOR, -5, ACC_NONE },   // C sharp -> D flat of the key
        { -5, ACC_FLAT, G_MAJOR, -6, ACC_SHARP },        // D flat -> C sharp
        { -5, ACC_FLAT, E_MAJOR, -6, ACC_NONE },         // D flat -> E major's own C sharp
        { -6, ACC_NONE, C_SHARP_MAJOR, -7, ACC_NONE },   // C -> B sharp of the key
        { -3, ACC_NONE, G_MAJOR, -3, ACC_NATURAL },      // F -> F natural
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pos " << c.pos << " to key " << c.newKey);
        int pos = c.pos;
        int acc = c.accidental;
        EXPECT_EQ (MoveHeadToKey (pos, acc, TREBLE, C_MAJOR, c.newKey, 0), 0);
        EXPECT_EQ (pos, c.newPos);
        EXPECT_EQ (acc, c.newAccidental);
    }

    // In G major a written F natural is removed from the key's sharp first.
    int pos = -3;
    int acc = ACC_NATURAL;
    MoveHeadToKey (pos, acc, TREBLE, G_MAJOR, C_MAJOR, 0);
    EXPECT_EQ (pos, -3);
    EXPECT_EQ (acc, ACC_NONE);
}

// Diatonic steps inside a key carry the alteration against the key along.
TEST (PitchSpelling, AddIntervalInKey)
{
    const struct { int step, accidental, steps, key; bool simplify; int newStep, newAccidental; } cases[] = {
        { STEP_C, ACC_NONE, 2, C_MAJOR, false, STEP_E, ACC_NONE },
        { STEP_E, ACC_NONE, 1, G_MAJOR, false, STEP_F, ACC_SHARP },      // the key's F sharp
        { STEP_F, ACC_SHARP, 1, G_MAJOR, false, STEP_G, ACC_NONE },
        { STEP_F, ACC_NONE, 1, G_MAJOR, false, STEP_G, ACC_FLAT },       // lowered 7th -> lowered G
        { STEP_B, ACC_NATURAL, 1, F_MAJOR, false, STEP_C, ACC_SHARP },   // raised B -> raised C
        { STEP_B, ACC_NATURAL, -3, F_MAJOR, false, STEP_F, ACC_SHARP },
        { STEP_C, ACC_SHARP, -1, D_MAJOR, false, STEP_B, ACC_NONE },
        { STEP_G, ACC_SHARP, 1, C_MAJOR, false, 5, ACC_SHARP },
        { STEP_D, ACC_SHARP, 1, C_MAJOR, true, STEP_F, ACC_NONE },       // E sharp -> F
        { STEP_G, ACC_FLAT, -1, C_MAJOR, true, STEP_E, ACC_NONE },       // F flat -> E
        { STEP_G, ACC_FLAT, -1, C_MAJOR, false, STEP_F, ACC_FLAT },
        { STEP_C, ACC_NONE, -8, C_MAJOR, false, STEP_B, ACC_NONE },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "step " << c.step << " acc " << c.accidental << " by " << c.steps);
        int step = c.step;
        int acc = c.accidental;
        AddIntervalInKey (step, acc, c.steps, c.key, c.simplify);
        EXPECT_EQ (step, c.newStep);
        EXPECT_EQ (acc, c.newAccidental);
    }
}

// A letter moved to the same degree of another key keeps its alteration.
TEST (PitchSpelling, TransposeStepToKey)
{
    const struct { int step, accidental, oldKey, newKey, newStep, newAccidental; } cases[] = {
        { STEP_E, ACC_NONE, C_MAJOR, D_MAJOR, STEP_F, ACC_SHARP },
        { STEP_B, ACC_FLAT, C_MAJOR, D_MAJOR, STEP_C, ACC_NATURAL },
        { STEP_F, ACC_SHARP, G_MAJOR, F_MAJOR, STEP_E, ACC_NATURAL },
        { STEP_C, ACC_SHARP, C_MAJOR, F_MAJOR, STEP_F, ACC_SHARP },
        { STEP_G, ACC_NONE, C_MAJOR, C_FLAT_MAJOR, STEP_G, ACC_FLAT },
        { STEP_B, ACC_FLAT, C_MAJOR, B_FLAT_MAJOR, 5, ACC_FLAT },          // lowered 7th of B flat: A flat
        { STEP_E, ACC_FLAT, C_MAJOR, E_MAJOR, STEP_G, ACC_NATURAL },
        { STEP_E, ACC_DOUBLE_FLAT, C_MAJOR, C_MAJOR, STEP_E, ACC_DOUBLE_FLAT },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "step " << c.step << " " << c.oldKey << " -> " << c.newKey);
        int step = c.step;
        int acc = c.accidental;
        TransposeStepToKey (step, acc, c.oldKey, c.newKey);
        EXPECT_EQ (step, c.newStep);
        EXPECT_EQ (acc, c.newAccidental);
    }
}

// Qualified intervals up and down, with the double accidentals that are
// first rewritten; unknown codes change nothing.
TEST (PitchSpelling, TransposeStepByInterval)
{
    const struct { int step, accidental, interval, newStep, newAccidental, change; } cases[] = {
        { STEP_C, ACC_NONE, 2, STEP_D, ACC_DOUBLE_FLAT, 0 },       // diminished second
        { STEP_C, ACC_NONE, 3, STEP_D, ACC_FLAT, 1 },              // minor second
        { STEP_F, ACC_DOUBLE_FLAT, -4, STEP_D, ACC_FLAT, -2 },     // F double flat taken as E first
        { STEP_B, ACC_NONE, 3, 7, ACC_NATURAL, 1 },                // B up to the C above; step not reduced
        { STEP_E, ACC_DOUBLE_SHARP, 12, 7, ACC_SHARP, 7 },         // E double sharp taken as F first
        { STEP_C, ACC_NONE, -3, -1, ACC_NATURAL, -1 },             // C down to B
        { STEP_G, ACC_NONE, 19, 11, ACC_NATURAL, 12 },             // perfect octave
        { STEP_D, ACC_NONE, 7, STEP_F, ACC_SHARP, 4 },             // major third
        { STEP_D, ACC_NONE, -10, -2, ACC_FLAT, -6 },               // augmented fourth down: A flat
        { STEP_C, ACC_NONE, 0, STEP_C, ACC_NONE, 0 },
        { STEP_C, ACC_NONE, 20, STEP_C, ACC_NONE, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "step " << c.step << " acc " << c.accidental << " by " << c.interval);
        int step = c.step;
        int acc = c.accidental;
        EXPECT_EQ (TransposeStepByInterval (step, acc, c.interval), c.change);
        EXPECT_EQ (step, c.newStep);
        EXPECT_EQ (acc, c.newAccidental);
    }
}

// Note values, dots and tuplets in clocks, and the way back.
TEST (PitchSpelling, Durations)
{
    const struct { int noteIndex, dots, numerator, denominator; double clocks; } values[] = {
        { 3, 0, 0, 0, 480.0 },
        { 3, 1, 0, 0, 720.0 },
        { 3, 2, 0, 0, 840.0 },
        { 3, 3, 0, 0, 900.0 },
        { 4, 0, 3, 2, 160.0 },
        { 3, 0, 5, 4, 384.0 },
        { 0, 0, 0, 0, 3840.0 },
        { 8, 1, 0, 0, 22.5 },
        { 12, 0, 0, 0, 15.0 },      // an index past the table reads the last value
    };
    for (const auto& v : values)
    {
        SCOPED_TRACE (testing::Message() << "index " << v.noteIndex << " dots " << v.dots);
        EXPECT_DOUBLE_EQ (DottedDuration (v.noteIndex, v.dots, v.numerator, v.denominator), v.clocks);
    }

    const struct { int clocks, noteIndex, dots; } written[] = {
        { 720, 3, 1 }, { 840, 3, 2 }, { 20, 7, 0 }, { 480, 3, 0 }, { 719, 3, 0 },
        { 839, 3, 1 }, { 5000, 0, 0 }, { 6720, 0, 2 }, { 15, 7, 0 }, { 0, 7, 0 },
    };
    for (const auto& w : written)
    {
        SCOPED_TRACE (w.clocks);
        int noteIndex = -1;
        int dots = -1;
        DurationToNoteValue (w.clocks, noteIndex, dots);
        EXPECT_EQ (noteIndex, w.noteIndex);
        EXPECT_EQ (dots, w.dots);
    }
}
