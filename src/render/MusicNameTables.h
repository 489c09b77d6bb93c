#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The fixed name tables that other parts of the program index by number:
// note values, playing techniques, reverb presets, string tunings, pitch
// spellings, dynamics, font roles and the MusicXML words for steps, note
// types and clefs. Several name attributes of stored files, so every
// table's order is part of the data. Texts are untranslated.

// Note values 0-7, double whole down to sixty-fourth ("Breve" ... "SixtyFourth").
extern const std::array<const char*, 8> gNoteValueNames;
// "Normal", "Dotted", "Triplet".
extern const std::array<const char*, 3> gNoteValueModifiers;

// The name of a note-spacing attribute: a value name followed by a
// modifier name ("QuarterDotted"); empty when either index is outside its
// table.
juce::String GetNoteSpacingName (int value, int modifier);

// The six playing techniques a track starts with, also the names of the
// mark codes 1000-1005: "marcato", "staccato", "arco", "pizz", "legato", "slur".
extern const std::array<const char*, 6> gTechniqueNames;

// The built-in reverb's presets, "Small Room" (room size 0.0) to
// "Cathedral" (1.0); preset i stands for room size i / 10.
extern const std::array<const char*, 11> gReverbPresetNames;

// The preset that names a room size: int((size + 0.01) x 10), kept to 0-10.
int GetReverbPresetIndex (double roomSize);

// A string tuning: its name, its number of strings and the open pitch of
// each string, string 1 (the top line) first. Some rows are not in falling
// order (a banjo's short fifth string, dulcimers, sitar, ukuleles).
struct TTuning
{
    static constexpr int MAX_STRINGS = 8;

    const char* name;
    std::int32_t strings;
    std::uint8_t pitches[MAX_STRINGS];
};

constexpr int NUM_TUNINGS = 29;
// The rows a new string staff takes by default.
constexpr int TUNING_BASS_4 = 9;
constexpr int TUNING_BASS_5 = 10;
constexpr int TUNING_GUITAR = 16;

extern const std::array<TTuning, NUM_TUNINGS> gTuningTable;

// The tuning of an index; null outside 0-28.
const TTuning* GetTuning (int index);

// The first row whose string count is numStrings and whose open pitches
// equal the given ones on every string of that count; -1 when none does.
int FindTuningIndex (int numStrings, const std::uint8_t pitches[TTuning::MAX_STRINGS]);

// Three spellings of each pitch class: spelling k (0-2) of pitch class p
// (0 = C) at 3p + k ("C", "B#", "Dbb", "C#", "Db", "C#", ...).
extern const std::array<const char*, 36> gPitchSpellings;

// Spelling k of pitch class p; empty when either is outside its range.
juce::String GetPitchSpelling (int pitchClass, int spelling);

// "Cb" ... "Bb" and "C#" ... "B#".
extern const std::array<const char*, 7> gFlatNoteNames;
extern const std::array<const char*, 7> gSharpNoteNames;

// Whether a text holds a note name with an accidental: one of the 14 names
// whose first occurrence ends the text or is followed by a space (the flat
// names tried first).
bool HasNoteNameWithAccidental (const juce::String& text);

// The 16 dynamics "pppp" ... "sfp": the attribute names of the preferences'
// "Dynamics" element.
extern const std::array<const char*, 16> gPrefDynamicNames;
// The MusicXML names go by the dynamic's kind: the 16 of old files, then
// sfpp, rfz, rf, n, pf, sfzp, ppppp, pppppp, fffff and ffffff.
extern const std::array<const char*, 26> gXmlDynamicNames;

// The 17 text-font roles of the preferences' "FontNames" element
// ("BarText" ... "GuitarFret").
extern const std::array<const char*, 17> gFontRoleNames;

// MusicXML step letters "C" ... "B" by step 0-6.
extern const std::array<const char*, 7> gXmlStepNames;
// MusicXML note types "breve" ... "128th" by note value (0 double whole).
extern const std::array<const char*, 9> gXmlNoteTypes;

// A clef as MusicXML writes it; octaveChange 0 writes no clef-octave-change.
struct TXmlClefSign
{
    const char* sign;
    std::int32_t line;
    std::int32_t octaveChange;
};

// By clef code 0-13.
extern const std::array<TXmlClefSign, 14> gXmlClefs;
