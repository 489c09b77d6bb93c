#include "prefs/ChordTunings.h"

#include <cstring>
#include <initializer_list>

namespace
{
    // One built-in row: a name and its open strings, first string first.
    TChordTuning MakeTuning (const char* name, std::initializer_list<int> pitches)
    {
        TChordTuning tuning;
        std::strncpy (tuning.name, name, TChordTuning::NAME_BYTES - 1);
        int i = 0;
        for (int pitch : pitches)
            tuning.pitches[i++] = static_cast<std::uint8_t> (pitch);
        tuning.numStrings = static_cast<std::uint8_t> (i);
        return tuning;
    }

    // The fifteen tunings of a new library. The six-string bass is the
    // five-string one with a high C above it, written an octave up as the
    // other bass rows are.
    std::vector<TChordTuning> BuiltInTunings()
    {
        return {
            MakeTuning ("Guitar", { 76, 71, 67, 62, 57, 52 }),
            MakeTuning ("Guitar Drop D", { 76, 71, 67, 62, 57, 50 }),
            MakeTuning ("Guitar Open G", { 74, 71, 67, 62, 55, 52 }),
            MakeTuning ("Guitar Open D", { 74, 69, 66, 62, 57, 50 }),
            MakeTuning ("Bass Guitar", { 55, 50, 45, 40 }),
            MakeTuning ("Bass Guitar 5 String", { 55, 50, 45, 40, 35 }),
            MakeTuning ("Bass Guitar 6 String", { 60, 55, 50, 45, 40, 35 }),
            MakeTuning ("Banjo", { 74, 71, 67, 62 }),
            MakeTuning ("Banjo G Modal Tuning", { 74, 72, 67, 62 }),
            MakeTuning ("Banjo Double C Tuning", { 74, 72, 67, 60 }),
            MakeTuning ("Lute", { 76, 71, 66, 62, 57, 52 }),
            MakeTuning ("Dobro", { 74, 71, 67, 62, 59, 55 }),
            MakeTuning ("Mandolin", { 76, 69, 62, 55 }),
            MakeTuning ("Ukulele", { 79, 72, 76, 81 }),
            MakeTuning ("Ukulele G Tuning", { 62, 67, 71, 76 }),
        };
    }
}

std::vector<TChordTuning> gChordTunings = BuiltInTunings();

// The row, when the index names one.
const TChordTuning* GetChordTuning (int index)
{
    if (index < 0 || index >= static_cast<int> (gChordTunings.size()))
        return nullptr;
    return &gChordTunings[static_cast<std::size_t> (index)];
}

// The built-in rows again, whatever a library file changed.
void ResetChordTunings() { gChordTunings = BuiltInTunings(); }
