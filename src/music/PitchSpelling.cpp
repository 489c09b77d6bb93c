#include "music/PitchSpelling.h"

#include "music/PitchTables.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // The accidental kind a key writes on a letter (0 plain, 1 sharp, 2 flat).
    int KeyAccidentalOnStep (const TKeyInfo& k, int step)
    {
        return k.degreeAcc[FloorMod (step - k.tonicStep, 7)];
    }

    // The number of accidentals a key signature itself carries.
    int SignatureCount (int key)
    {
        if (key == EXTRA_KEY_INDEX)
            return 3;
        return key <= 7 ? key : key - 7;
    }

    // The accidental kind that writes a signed alteration of -2..+2 semitones;
    // anything else is written with a natural.
    int KindFromAlteration (int alteration)
    {
        switch (alteration)
        {
            case -2: return ACC_DOUBLE_FLAT;
            case -1: return ACC_FLAT;
            case 1: return ACC_SHARP;
            case 2: return ACC_DOUBLE_SHARP;
            default: return ACC_NATURAL;
        }
    }

    // Folds a pitch into 0-127 by whole octaves.
    int FoldPitch (int pitch)
    {
        if (pitch < 0)
            return FloorMod (pitch, 12);
        while (pitch >= 128)
            pitch -= 12;
        return pitch;
    }
}

// Gives the remainder that stays in 0..m-1 for negative numbers as well.
int FloorMod (int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// Gives the quotient rounded down, so that a == FloorDiv(a, m) * m + FloorMod(a, m).
int FloorDiv (int a, int m)
{
    return (a - FloorMod (a, m)) / m;
}

// The key row's chromatic table at the pitch class above the tonic.
int KeyAccidentalOf (int pitch, int key)
{
    const TKeyInfo& info = KeyInfo (key);
    return info.chromaticAcc[FloorMod (pitch - info.tonicPitch, 12)];
}

// Places a pitch on the staff: the clef's middle-C position plus the degree above the tonic.
int PitchToScalePos (int pitch, int clef, int key)
{
    const TKeyInfo& k = KeyInfo (key);
    const TClefInfo& c = ClefInfo (clef);
    const int d = pitch - k.tonicPitch;
    return c.posOffset + k.tonicStep + gSemitoneToDegree[FloorMod (d, 12)] + 7 * FloorDiv (d, 12);
}

// Reads the pitch of a staff position from the key's major scale (the key's
// accidentals are part of it); the extra key 15 alters C major by its degrees.
int ScalePosToPitch (int scalePos, int clef, int key, int& keyAccidental)
{
    key = ValidKeyIndex (key);
    const TKeyInfo& k = gKeyTable[key];
    const TClefInfo& c = ClefInfo (clef);

    // Floor division keeps positions far below the staff (down to -128 from
    // files) from indexing the tables with a negative remainder.
    const int a = scalePos - c.posOffset - k.tonicStep;
    const int degree = FloorMod (a, 7);
    keyAccidental = k.degreeAcc[degree];

    int pitch = gDegreeToSemitone[degree] + 12 * FloorDiv (a, 7) + k.tonicPitch;
    if (key == EXTRA_KEY_INDEX)
        pitch += gAccidentalOffset[keyAccidental];

    return FoldPitch (pitch);
}

// Reads the pitch of a staff position without the key accidental.
int ScalePosToPitch (int scalePos, int clef, int key)
{
    int keyAccidental = 0;
    return ScalePosToPitch (scalePos, clef, key, keyAccidental);
}

// The key's pitch at the position, moved by the accidental against the key's own.
int HeadPitch (int scalePos, int accidental, int clef, int key)
{
    int keyAccidental = 0;
    const int pitch = ScalePosToPitch (scalePos, clef, key, keyAccidental);
    const int acc = ValidAccidentalKind (accidental);
    if (acc == ACC_NONE)
        return pitch;
    return FoldPitch (pitch + gAccidentalOffset[acc] - gAccidentalOffset[keyAccidental]);
}

// Spells a pitch on the degree the key's chromatic table chooses.
TSpelledPitch SpellPitch (int pitch, int key)
{
    const TKeyInfo& k = KeyInfo (key);
    const int n = FloorMod (pitch - k.tonicPitch, 12);

    TSpelledPitch spelled;
    spelled.step = (k.tonicStep + gSemitoneToDegree[n]) % 7;
    spelled.accidental = k.chromaticAcc[n];
    if (spelled.accidental == ACC_NONE)
        spelled.accidental = KeyAccidentalOnStep (k, spelled.step);
    return spelled;
}

// The plain letter under the pitch once the accidental's offset is taken
// off; only white keys are plain letters.
TSpelledPitch SpellPitchWithAccidental (int pitch, int key, int accidental)
{
    const int acc = ValidAccidentalKind (accidental);
    if (acc != ACC_NONE)
    {
        const int plain = FloorMod (pitch - gAccidentalOffset[acc], 12);
        const int degree = gSemitoneToDegree[plain];
        if (gDegreeToSemitone[degree] == plain)
            return TSpelledPitch { degree, acc };
    }
    return SpellPitch (pitch, key);
}

// Gives the pitch class a letter sounds under a key signature.
int StepToPitchClass (int step, int key)
{
    const TKeyInfo& k = KeyInfo (key);
    const int letter = FloorMod (step, 7);
    int pc = gDegreeToSemitone[letter] + gAccidentalOffset[KeyAccidentalOnStep (k, letter)];
    if (pc == 12)
        pc = 0;
    return pc;
}

// Looks the transposed key up in the key's own row.
int TransposeKey (int key, int semitones)
{
    return KeyInfo (key).transposeKey[FloorMod (semitones, 12)];
}

// Counts the symbols of a key change: the new accidentals plus the naturals
// that cancel what the new signature does not repeat.
int CountKeySigAccidentals (int previousKey, int newKey)
{
    const int p = ValidKeyIndex (previousKey);
    const int k = ValidKeyIndex (newKey);

    if (k == EXTRA_KEY_INDEX)
        return 3 + (p == EXTRA_KEY_INDEX ? 0 : SignatureCount (p));

    if (p == EXTRA_KEY_INDEX)
    {
        // The extra key alters E (flat), F (sharp) and B (flat); each is
        // cancelled unless the new key alters the letter the same way.
        const TKeyInfo& extra = gKeyTable[EXTRA_KEY_INDEX];
        const TKeyInfo& next = gKeyTable[k];
        int cancels = 0;
        for (int step = 0; step < 7; ++step)
        {
            const int old = KeyAccidentalOnStep (extra, step);
            if (old != ACC_NONE && KeyAccidentalOnStep (next, step) != old)
                ++cancels;
        }
        return SignatureCount (k) + cancels;
    }

    if (k == 0)
        return SignatureCount (p);
    if (k <= 7)
        return p >= 8 ? (p - 7) + k : std::max (p, k);
    return p <= 7 ? p + (k - 7) : std::max (p, k) - 7;
}

// Cancel type 1 draws every natural of the previous key when the two keys
// differ in kind or the new one has fewer accidentals; else the cancelled
// accidentals are the ones the change itself counts.
int KeySigSymbolCount (int key, int previousKey, int cancelType, bool atonal)
{
    // Keys 8-14 are the sharp keys; the extra key 15 counts with them.
    const auto isSharpKey = [] (int index) { return index >= 8; };
    int k = 0;
    int p = 0;
    if (! atonal)
    {
        k = ValidKeyIndex (key);
        p = ValidKeyIndex (previousKey);
        if (cancelType == 0 || p == k)
            p = 0;
    }
    if (cancelType != 1)
        return CountKeySigAccidentals (p, k);

    const bool allCancelled = (isSharpKey (p) && ! isSharpKey (k)) || (! isSharpKey (p) && ! atonal && isSharpKey (k)) || k < p;
    if (allCancelled)
        return CountKeySigAccidentals (0, p) + CountKeySigAccidentals (0, k);
    return CountKeySigAccidentals (0, k);
}

// Respells or transposes one head part to a new key (see the header).
int MoveHeadToKey (int& scalePos, int& accidental, int clef, int oldKey, int newKey, int direction)
{
    const TKeyInfo& oldK = KeyInfo (oldKey);
    const TKeyInfo& newK = KeyInfo (newKey);
    const TClefInfo& c = ClefInfo (clef);
    const int acc = ValidAccidentalKind (accidental);

    if (direction == 0)
    {
        int keyAcc = 0;
        int pitch = ScalePosToPitch (scalePos, clef, oldKey, keyAcc);
        if (acc != ACC_NONE)
            pitch += gAccidentalOffset[acc] - gAccidentalOffset[keyAcc];

        scalePos = PitchToScalePos (pitch, clef, newKey);
        accidental = newK.chromaticAcc[FloorMod (pitch - newK.tonicPitch, 12)];
        return 0;
    }

    // The head's degree above the old tonic and its alteration relative to the key.
    const int r = scalePos - c.posOffset - oldK.tonicStep;
    const int degree = FloorMod (r, 7);
    const int o = oldK.degreeAcc[degree];
    int relative = 0;
    if (acc == o)
        relative = 0;
    else if (acc == ACC_NATURAL)
        relative = o == ACC_FLAT ? 1 : (o == ACC_SHARP ? -1 : 0);
    else
        relative = gAccidentalOffset[acc];

    scalePos = c.posOffset + newK.tonicStep + r;

    const int e = newK.degreeAcc[degree];
    switch (relative)
    {
        case 1: accidental = e == ACC_SHARP ? ACC_DOUBLE_SHARP : (e == ACC_FLAT ? ACC_NATURAL : ACC_SHARP); break;
        case -1: accidental = e == ACC_FLAT ? ACC_DOUBLE_FLAT : (e == ACC_SHARP ? ACC_NATURAL : ACC_FLAT); break;
        case 2: accidental = e == ACC_FLAT ? ACC_SHARP : ACC_DOUBLE_SHARP; break;
        case -2: accidental = e == ACC_SHARP ? ACC_FLAT : ACC_DOUBLE_FLAT; break;
        default: accidental = ACC_NONE; break;
    }

    int change = newK.tonicPitch - oldK.tonicPitch;
    if (change > 0 && direction < 0)
    {
        scalePos -= 7;
        change -= 12;
    }
    else if (change < 0 && direction > 0)
    {
        scalePos += 7;
        change += 12;
    }
    return change;
}

// Steps a spelled letter through the key, carrying its alteration against the key along.
void AddIntervalInKey (int& step, int& accidental, int steps, int key, bool simplify)
{
    constexpr int RAISED = 1;
    constexpr int LOWERED = 2;

    const TKeyInfo& k = KeyInfo (key);
    const int d = KeyAccidentalOnStep (k, step);

    int relative = ValidAccidentalKind (accidental);
    if (relative == d)
        relative = ACC_NONE;
    else if (relative == ACC_NONE && d == ACC_FLAT)
        relative = RAISED;
    else if (relative == ACC_NONE && d == ACC_SHARP)
        relative = LOWERED;

    step = FloorMod (step + steps, 7);
    const int c = KeyAccidentalOnStep (k, step);
    accidental = c;

    if (relative == ACC_NATURAL)
    {
        if (d == ACC_SHARP)
            accidental = c == ACC_SHARP ? ACC_NATURAL : (c == ACC_NONE ? ACC_FLAT : c);
        else if (d == ACC_FLAT)
            accidental = c == ACC_FLAT ? ACC_NATURAL : (c == ACC_NONE ? ACC_SHARP : c);
    }
    else if (relative != ACC_NONE)
    {
        if (c == ACC_NONE)
            accidental = relative;
        else if (c == ACC_SHARP)
            accidental = relative == LOWERED ? ACC_NONE : ACC_SHARP;
        else
            accidental = relative == RAISED ? ACC_NONE : ACC_FLAT;
    }

    if (simplify)
    {
        if (step == 3 && accidental == ACC_FLAT)
        {
            step = 2;
            accidental = ACC_NONE;
        }
        else if (step == 2 && accidental == ACC_SHARP)
        {
            step = 3;
            accidental = ACC_NONE;
        }
    }
}

// Moves a letter to the same degree of the new key; its alteration against the old key stays.
void TransposeStepToKey (int& step, int& accidental, int oldKey, int newKey)
{
    const TKeyInfo& oldK = KeyInfo (oldKey);
    const TKeyInfo& newK = KeyInfo (newKey);

    const int degree = FloorMod (step - oldK.tonicStep, 7);
    step = (newK.tonicStep + degree) % 7;

    const int alteration = gAccidentalOffset[ValidAccidentalKind (accidental)]
                         - gAccidentalOffset[oldK.degreeAcc[degree]]
                         + gAccidentalOffset[newK.degreeAcc[degree]];
    accidental = KindFromAlteration (alteration);
}

// Moves a letter by a qualified interval and spells the target on the new letter.
int TransposeStepByInterval (int& step, int& accidental, int interval)
{
    const int index = std::abs (interval);
    if (index < 1 || index > NUM_INTERVALS)
        return 0;

    const int acc = ValidAccidentalKind (accidental);
    const int startLetter = FloorMod (step, 7);
    const int c = gDegreeToSemitone[startLetter] + gAccidentalOffset[acc];
    const TIntervalInfo& entry = gIntervalTable[index - 1];

    int d = 0;
    if (interval < 0)
    {
        // F and C double flat are taken as the plain letter below first.
        if (acc == ACC_DOUBLE_FLAT && (startLetter == 3 || startLetter == 0))
            --step;
        step -= entry.steps;
        d = c - entry.semitones;
    }
    else
    {
        // E and B double sharp are taken as the plain letter above first.
        if (acc == ACC_DOUBLE_SHARP && (startLetter == 2 || startLetter == 6))
            ++step;
        step += entry.steps;
        d = c + entry.semitones;
    }

    const int newLetter = FloorMod (step, 7);
    int e = gDegreeToSemitone[newLetter];
    if (interval < 0 && startLetter < newLetter)
        e -= 12;
    else if (interval > 0 && newLetter < startLetter)
        e += 12;

    int f = d - e;
    while (f > 11)
        f -= 12;
    while (f < -11)
        f += 12;

    accidental = KindFromAlteration (f);
    return d - c;
}

// Adds up a note value with its dots, each dot half of the previous addition.
double DottedDuration (int noteIndex, int dots, int tupletNumerator, int tupletDenominator)
{
    double addition = gNoteDurations[ValidNoteValueIndex (noteIndex)];
    double duration = addition;
    for (int i = 0; i < dots; ++i)
    {
        addition /= 2.0;
        duration += addition;
    }

    if (tupletNumerator != 0)
        duration = duration * tupletDenominator / tupletNumerator;
    return duration;
}

// Picks the longest value a duration reaches, then dots for 1.5 and 1.75 times it.
void DurationToNoteValue (int duration, int& noteIndex, int& dots)
{
    noteIndex = 7;
    for (int i = 0; i <= 7; ++i)
    {
        if (duration >= gNoteDurations[i])
        {
            noteIndex = i;
            break;
        }
    }

    // Compared in doubled and quadrupled clocks to stay in whole numbers.
    const long long b = gNoteDurations[noteIndex];
    const long long twice = 2LL * duration;
    const long long fourTimes = 4LL * duration;
    if (twice < 3 * b)
        dots = 0;
    else if (fourTimes < 7 * b)
        dots = 1;
    else
        dots = 2;
}
