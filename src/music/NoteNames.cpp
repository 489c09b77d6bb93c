#include "music/NoteNames.h"

#include "music/PitchTables.h"
#include "platform/AsciiCase.h"

namespace
{
    // Letter names by step, then the solfege names.
    const char* const kNoteNames[14] = { "C", "D", "E", "F", "G", "A", "B",
                                         "do", "re", "mi", "fa", "sol", "la", "si" };

    // Suffixes by accidental kind; none and natural add nothing.
    const char* const kAccidentalSuffixes[NUM_ACCIDENTAL_KINDS] = { "", "#", "b", "", "x", "bb" };

    const char* const kIntervalNames[8] = { "Unison", "Second", "Third", "Fourth",
                                            "Fifth", "Sixth", "Seventh", "Octave" };

    const char* const kQualifiedIntervalNames[NUM_INTERVALS] = {
        "Augmented Unison", "Diminished Second", "Minor Second", "Major Second", "Augmented Second",
        "Minor Third", "Major Third", "Diminished Fourth", "Perfect Fourth", "Augmented Fourth",
        "Diminished Fifth", "Perfect Fifth", "Augmented Fifth", "Minor Sixth", "Major Sixth",
        "Minor Seventh", "Major Seventh", "Diminished Octave", "Perfect Octave",
    };

    // Semitones above C of the letters A-G, indexed from 'A'.
    const int kLetterSemitones[7] = { 9, 11, 0, 2, 4, 5, 7 };
}

// Looks the letter up among A-G.
int LetterSemitone (juce::juce_wchar letter)
{
    return (letter >= 'A' && letter <= 'G') ? kLetterSemitones[letter - 'A'] : -1;
}

// Builds the name of a spelled pitch in the chosen style.
juce::String GetNoteNameText (const TSpelledPitch& spelled, int style)
{
    const int step = FloorMod (spelled.step, 7);
    const int accidental = ValidAccidentalKind (spelled.accidental);

    juce::String name (kNoteNames[step + (style == NOTE_NAMES_SOLFEGE ? 7 : 0)]);
    if (style == NOTE_NAMES_B_IS_H && step == 6)
    {
        if (accidental == ACC_FLAT)
            return "B";
        name = "H";
    }
    return name + kAccidentalSuffixes[accidental];
}

// Names a pitch in a key and appends the octave, which follows the pitch, not the letter.
juce::String GetPitchName (int pitch, int key, int style, int middleC)
{
    return GetPitchName (pitch, SpellPitch (pitch, key), style, middleC);
}

// The octave counts from the pitch, as for a pitch spelled in a key.
juce::String GetPitchName (int pitch, const TSpelledPitch& spelled, int style, int middleC)
{
    const int octave = FloorDiv (pitch, 12) - 2 + middleC;
    return GetNoteNameText (spelled, style) + juce::String (octave);
}

// Looks the plain interval name up.
juce::String GetIntervalName (int steps)
{
    return (steps >= 0 && steps < 8) ? juce::String (kIntervalNames[steps]) : juce::String();
}

// Looks the qualified interval name up.
juce::String GetQualifiedIntervalName (int index)
{
    return (index >= 0 && index < NUM_INTERVALS) ? juce::String (kQualifiedIntervalNames[index])
                                                 : juce::String();
}

// Turns a chord root into its scale degree in the key, keeping the rest of the text.
juce::String NashvilleNumber (juce::String& rootText, int key)
{
    int semitone = LetterSemitone (AsciiCase::UpperLetter (rootText[0]));
    if (semitone < 0)
        return {};

    juce::String rest = rootText.substring (1);
    if (rest.startsWithChar ('#'))
    {
        ++semitone;
        rest = rest.substring (1);
    }
    else if (rest.startsWithChar ('b'))
    {
        --semitone;
        rest = rest.substring (1);
    }

    const TKeyInfo& k = KeyInfo (key);
    const int n = FloorMod (semitone - k.tonicPitch, 12);

    juce::String degree (gSemitoneToDegree[n] + 1);
    if (k.chromaticAcc[n] == ACC_SHARP)
        degree << "#";
    else if (k.chromaticAcc[n] == ACC_FLAT)
        degree << "b";

    rootText = degree + rest;
    return degree;
}
