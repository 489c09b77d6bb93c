#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

// The instrument list: the built-in instrument table copied into growable
// records when the main view is built, which the instrument library panel
// extends and the sound-identifier search walks; and the lookups of a
// built-in instrument by name, program, drum key or MusicXML sound.

// The eight 16-bit components of a dotted sound name ("strings.violin");
// all zero means none.
using TSoundComponents = std::array<std::uint16_t, 8>;

// The components of a dotted sound name: the text lowered in case, spaces
// and "-" skipped, "." starting the next of at most 8 components, every
// other character adding its character code to the current component.
TSoundComponents HashSoundId (const juce::String& sound);

#pragma pack(push, 1)
// One record of the instrument list.
struct TInstrumentRecord
{
    std::uint8_t inUse;          // 1 for a live record
    std::int16_t tableIndex;     // row of the built-in table
    std::int16_t clef;           // default clef code
    char name[32];               // UTF-8, NUL-terminated
    char displayName[32];
    char soundId[64];            // the MusicXML instrument-sound text
};
#pragma pack(pop)
static_assert (sizeof (TInstrumentRecord) == 133);

// Empties the list and appends one record per table row, in row order.
void CopyInstrumentTable();
// Appends a copy of the record; its index.
int AddInstrument (const TInstrumentRecord& record);
// A copy of the record at the index; an all-zero record outside the list.
TInstrumentRecord GetInstrumentRecord (int index);
int GetInstrumentCount();
// Zeroes the record and marks it in use.
void InitInstrumentRecord (TInstrumentRecord& record);
// Empties the list (the program-wide reset).
void ResetInstrumentList();

// The picture name of a table row; empty outside 0-195.
juce::String GetInstrumentImageName (int index);
// The General MIDI program of a table row; -1 outside 0-195.
int GetInstrumentProgram (int index);

// The instrument-list index whose sound identifier best matches the
// components (a leading run of non-zero values): an exact match of every
// component wins at once, else the record matching the most components, a
// record sharing that many leading components preferred. -1 when none.
int FindInstrument (const TSoundComponents& values);

// The table row of a track name, program and drum key: the name without
// digits and "&/-," and one trailing plural "s" or Roman numeral, matched
// against the rows' names (equal ignoring case, or contained); a guitar
// takes the row of its program among the next sixteen rows, else the row
// two further. Without a name match the row of the program and drum key,
// else 0.
int FindInstrumentByName (const juce::String& trackName, int program, int drumKey);

// The row indexes the instrument picture picker shows: for each family in
// picker order, the first row of each picture not shown yet.
std::vector<int> BuildTrackImageList();
