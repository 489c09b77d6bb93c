#pragma once

// The two program-wide filter records of the Edit menu's selection
// commands, kept for the run (not saved): the note filter ("Note Filter")
// and the find filter ("Data Filter", "Find Item"). Their defaults are set
// when the first selection record of the run is initialised.
//
// Pitches are MIDI numbers, durations clocks (480 per quarter), positions
// clocks within the measure.

#include <cstdint>

// The note criteria both records share.
struct TNoteCriteria
{
    std::uint8_t pitchOn = 0;
    std::int16_t pitchLow = 0;
    std::int16_t pitchHigh = 0;             // 127 by default
    std::uint8_t durationOn = 0;
    std::int16_t durationLow = 0;           // 120
    std::int16_t durationHigh = 0;          // 480
    std::uint8_t velocityOn = 0;
    std::int16_t velocityLow = 0;           // 1
    std::int16_t velocityHigh = 0;          // 127
    std::uint8_t noteValueOn = 0;           // "Note Head"
    std::int16_t noteValue = 0;             // choice 0-13: 0-6 the values 1-7, 7-13 the values 1-7 dotted; 3
    std::uint8_t articulationsOn = 0;
    std::uint8_t articulations[8] = {};     // one per articulation kind (see ARTICULATION_GLYPHS)
};

struct TNoteFilter
{
    TNoteCriteria notes;
    std::uint8_t positionOn = 0;            // "Note Position"
    std::uint8_t multiples = 0;             // "Multiples of"
    std::int16_t positionStart = 0;         // "Measure Position"
    std::int16_t positionStep = 0;
};

// A value range with its switches.
struct TRangeCriterion
{
    std::uint8_t on = 0;
    std::uint8_t rangeOn = 0;
    std::int16_t low = 0;
    std::int16_t high = 0;
};

struct TFindFilter
{
    std::int16_t mode = 0;                  // kept by the dialog
    std::uint8_t notesOn = 0;               // "Notes"
    TNoteCriteria notes;
    std::uint8_t dataOn = 0;                // "MIDI Data"
    std::uint8_t controllerOn = 0;          // "Controller"
    std::int16_t controller = 0;            // "Number"
    std::uint8_t valueOn = 0;               // "Value"
    std::int16_t valueLow = 0;
    std::int16_t valueHigh = 0;
    std::uint8_t pitchBendOn = 0;           // "Pitch Bend"
    std::uint8_t pitchBendValueOn = 0;
    std::int16_t pitchBendValue = 0;
    TRangeCriterion programChange;          // "Prg Change"
    TRangeCriterion tempo;                  // "Tempo"
    TRangeCriterion hairpin;                // "Hair Pin"
    TRangeCriterion dynamic;                // "Dynamic"
    std::uint8_t expressionOn = 0;          // "Expression"
    std::uint8_t expressionTypeOn = 0;
    std::int16_t expressionType = 0;        // 0-5: "Tempo", "Bank Change", "Prg Change", "Controller", "Voice Change", "Key Switch"
};

// The music-font glyphs of the eight articulation choices, in order.
constexpr std::uint16_t ARTICULATION_GLYPHS[8] = { 0xE4A2, 0xE4A0, 0xE4A4, 0xE4AC, 0xE612, 0xE610, 0xE582, 0xE4C0 };

extern TNoteFilter gNoteFilter;
extern TFindFilter gFindFilter;

// Sets the defaults while the note filter's lowest velocity is still 0 (the
// first selection record of the run); nothing afterwards.
void InitSelectionFilters();

// Both records back to zero, so that the next selection record sets the
// defaults again.
void ResetSelectionFilters();
