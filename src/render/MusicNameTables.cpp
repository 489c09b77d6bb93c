/*
 * Defines the fixed name tables and the small functions that read them by index or search them.
 * The tables are constant-initialised, so other static initialisers can read them in any order. An
 * entry's position is its meaning: the lookups check an index and then read straight at it, so
 * inserting or moving an entry changes what existing numbers name. A miss comes back as an empty
 * string, null or -1, whereas a reverb size lands on a preset whatever its value.
 */
#include "render/MusicNameTables.h"

#include <algorithm>

// A const array at namespace scope is local to its file by default; the extern declarations in the
// included header are what let other files link to these.
constinit const std::array<const char*, 8> gNoteValueNames {
    "Breve", "Whole", "Half", "Quarter", "Eighth", "Sixteenth", "ThirtySecond", "SixtyFourth",
};

constinit const std::array<const char*, 3> gNoteValueModifiers { "Normal", "Dotted", "Triplet" };

// GetSymbolName reads entry code - 1000 here and also takes entries 4, 2 and 3 for codes 61 to 63,
// so moving a name changes both.
constinit const std::array<const char*, 6> gTechniqueNames { "marcato", "staccato", "arco", "pizz", "legato", "slur" };

constinit const std::array<const char*, 11> gReverbPresetNames {
    "Small Room",  "Medium Room", "Large Room",  "Small Chamber", "Medium Chamber", "Large Chamber",
    "Small Hall",  "Medium Hall", "Large Hall",  "Concert Hall",  "Cathedral",
};

// Pitches left out of a row are 0. Rows 0 and 7 hold equal tunings, as do rows 4 to 6, so a search
// by pitches never returns 5, 6 or 7. The TUNING_ constants are positions in this list.
constinit const std::array<TTuning, NUM_TUNINGS> gTuningTable { {
    { "Banjo 4 String", 4, { 74, 71, 67, 62 } },
    { "Banjo Open G Tuning", 5, { 74, 71, 67, 62, 79 } },
    { "Banjo Open D Tuning", 5, { 74, 69, 66, 62, 79 } },
    { "Banjo Double C Tuning", 5, { 74, 72, 67, 60, 79 } },
    { "Banjo G Modal Tuning", 5, { 76, 71, 67, 62, 57 } },
    { "Banjo D Modal Tuning", 5, { 76, 71, 67, 62, 57 } },
    { "Banjo G Tuning", 5, { 76, 71, 67, 62, 57 } },
    { "Banjo Plectrum", 4, { 74, 71, 67, 62 } },
    { "Banjo Tenor", 4, { 93, 86, 79, 72 } },
    { "Bass 4 String", 4, { 55, 50, 45, 40 } },
    { "Bass 5 String", 5, { 55, 50, 45, 40, 35 } },
    { "Bass 6 String", 6, { 60, 55, 50, 45, 40, 35 } },
    { "Dobro", 6, { 76, 71, 67, 64, 59, 55 } },
    { "Dulcimer DAA", 3, { 62, 69, 81 } },
    { "Dulcimer DAA (Unison A's)", 3, { 62, 69, 69 } },
    { "Dulcimer DAD", 3, { 62, 69, 74 } },
    { "Guitar", 6, { 76, 71, 67, 62, 57, 52 } },
    { "Guitar 7 String", 7, { 76, 71, 67, 62, 57, 52, 47 } },
    { "Guitar Drop D", 6, { 76, 71, 67, 62, 57, 50 } },
    { "Guitar D Tuning", 6, { 74, 69, 66, 62, 57, 50 } },
    { "Guitar DADGAD Tuning", 6, { 74, 69, 67, 62, 57, 50 } },
    { "Guitar Double D", 6, { 74, 71, 67, 62, 57, 50 } },
    { "Guitar G Tuning", 6, { 74, 71, 67, 62, 55, 50 } },
    { "Lute D Tuning French/English", 6, { 86, 81, 76, 72, 67, 62 } },
    { "Lute A Tuning French/English", 6, { 81, 76, 71, 67, 62, 57 } },
    { "Mandolin", 4, { 76, 69, 62, 55 } },
    { "Sitar", 7, { 84, 72, 67, 48, 55, 60, 65 } },
    { "Ukulele", 4, { 69, 64, 60, 67 } },
    { "Ukulele G Tuning", 4, { 50, 55, 59, 64 } },
} };

// Where the first spelling is a sharp there are just two distinct ones, and the third repeats the
// first: pitch class 1 holds C#, Db, C#.
constinit const std::array<const char*, 36> gPitchSpellings {
    "C",  "B#", "Dbb", "C#", "Db", "C#", "D",  "Cx", "Ebb", "D#", "Eb", "D#",
    "E",  "Fb", "Dx",  "F",  "E#", "Gbb", "F#", "Gb", "F#", "G",  "Fx", "Abb",
    "G#", "Ab", "G#",  "A",  "Gx", "Bbb", "A#", "Bb", "A#", "B",  "Cb", "Ax",
};

constinit const std::array<const char*, 7> gFlatNoteNames { "Cb", "Db", "Eb", "Fb", "Gb", "Ab", "Bb" };
constinit const std::array<const char*, 7> gSharpNoteNames { "C#", "D#", "E#", "F#", "G#", "A#", "B#" };

constinit const std::array<const char*, 16> gPrefDynamicNames {
    "pppp", "ppp", "pp", "p", "mp", "mf", "f", "ff", "fff", "ffff", "sf", "fz", "sfz", "sffz", "fp", "sfp",
};

// The first 16 entries match gPrefDynamicNames one for one, so a change of order there must be
// made here too.
constinit const std::array<const char*, 26> gXmlDynamicNames {
    "pppp", "ppp", "pp", "p", "mp", "mf", "f", "ff", "fff", "ffff", "sf", "fz", "sfz", "sffz", "fp", "sfp",
    "sfpp", "rfz", "rf", "n", "pf", "sfzp", "ppppp", "pppppp", "fffff", "ffffff",
};

constinit const std::array<const char*, 17> gFontRoleNames {
    "BarText", "SystemText", "RehearsalText", "PageText", "LyricText", "BarNumber", "TrackName", "TrackAbbr",
    "Tablature", "Ending", "Tempo", "Meter", "MultiRest", "Metronome", "Chord", "Guitar", "GuitarFret",
};

constinit const std::array<const char*, 7> gXmlStepNames { "C", "D", "E", "F", "G", "A", "B" };

// One entry longer than gNoteValueNames: index 8 is valid here but not there.
constinit const std::array<const char*, 9> gXmlNoteTypes {
    "breve", "whole", "half", "quarter", "eighth", "16th", "32nd", "64th", "128th",
};

// Sign, line, octave change, by clef code.
constinit const std::array<TXmlClefSign, 14> gXmlClefs { {
    { "G", 2, 0 },
    { "F", 4, 0 },
    { "C", 3, 0 },
    { "C", 4, 0 },
    { "C", 1, 0 },
    { "C", 2, 0 },
    { "C", 5, 0 },
    { "G", 2, 1 },
    { "F", 4, 1 },
    { "G", 2, -1 },
    { "F", 4, -1 },
    { "percussion", 1, 0 },
    { "percussion", 1, 0 },
    { "Tab", 1, 0 },
} };

namespace
{
    // Whether a listed name's first occurrence in the text ends it or is
    // followed by a space.
    bool HoldsListedName (const juce::String& text, const std::array<const char*, 7>& names)
    {
        for (const char* name : names)
        {
            const int at = text.indexOf (name);
            if (at < 0)
                continue;
            // Every listed name is two characters long, so this is the position just past the
            // match. In "C# minor" it holds a space, which counts; in "C#m" it holds m, and the
            // next name is tried.
            const int after = at + 2;
            if (after == text.length() || text[after] == ' ')
                return true;
        }
        return false;
    }
}

// The value name and the modifier name run together.
juce::String GetNoteSpacingName (int value, int modifier)
{
    // Both indexes are checked before either table is read; (3, 1) gives "QuarterDotted" and (3,
    // 0) gives "QuarterNormal", so the plain form has a suffix too.
    if (value < 0 || value >= static_cast<int> (gNoteValueNames.size()) || modifier < 0
        || modifier >= static_cast<int> (gNoteValueModifiers.size()))
        return {};
    return juce::String (gNoteValueNames[static_cast<std::size_t> (value)])
         + gNoteValueModifiers[static_cast<std::size_t> (modifier)];
}

// The preset index of a room size; sizes outside 0-1 name the nearest end.
int GetReverbPresetIndex (double roomSize)
{
    // The 0.01 lifts a size lying just under a tenth: 0.6999 gives 7.099 and so preset 7, while
    // 0.65 gives 6.6 and preset 6.
    const double scaled = (roomSize + 0.01) * 10.0;
    // The negated comparison also catches NaN, which a plain scaled < 0.0 would let through to the
    // cast.
    if (! (scaled >= 0.0))
        return 0;
    // Capped while still a double, because casting a value too large for int is undefined.
    return std::min (static_cast<int> (std::min (scaled, 10.0)), static_cast<int> (gReverbPresetNames.size()) - 1);
}

// The tuning row, or null.
const TTuning* GetTuning (int index)
{
    return index >= 0 && index < NUM_TUNINGS ? &gTuningTable[static_cast<std::size_t> (index)] : nullptr;
}

// The rows in order; strings past the eighth compare as pitch 0.
int FindTuningIndex (int numStrings, const std::uint8_t pitches[TTuning::MAX_STRINGS])
{
    for (int i = 0; i < NUM_TUNINGS; ++i)
    {
        const TTuning& tuning = gTuningTable[static_cast<std::size_t> (i)];
        // A string count that no row has skips them all, so the result is -1 without pitches being
        // read.
        if (tuning.strings != numStrings)
            continue;
        bool same = true;
        for (int s = 0; s < numStrings && same; ++s)
            same = (s < TTuning::MAX_STRINGS ? pitches[s] : 0) == tuning.pitches[s];
        if (same)
            return i;
    }
    return -1;
}

// Spelling k of pitch class p at 3p + k.
juce::String GetPitchSpelling (int pitchClass, int spelling)
{
    // Each index needs its own check: class 0 with spelling 3 would otherwise read class 1's first
    // entry. The largest pair, 11 and 2, reaches 35, the last entry.
    if (pitchClass < 0 || pitchClass > 11 || spelling < 0 || spelling > 2)
        return {};
    return gPitchSpellings[static_cast<std::size_t> (3 * pitchClass + spelling)];
}

// The flat names first, then the sharp ones.
bool HasNoteNameWithAccidental (const juce::String& text)
{
    return HoldsListedName (text, gFlatNoteNames) || HoldsListedName (text, gSharpNoteNames);
}
