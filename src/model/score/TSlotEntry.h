#pragma once

#include <cstdint>

// One entry of the slot table a measure fills while it builds its beat chart:
// a distinct clock of the measure with the room the widest track needs there.
// Spaces and gaps are spacing values (hundredths of the system's spacing unit).
struct TSlotEntry
{
    std::int16_t index;          // slot number
    std::int16_t clock;          // clock in the measure (480 per quarter)
    std::int16_t space;          // room the slot needs; 0 = not yet known
    std::int16_t gap;            // room needed before the slot (accidentals, ...)
    std::int16_t arranger;       // kept by the track-bar arranger for itself
    std::int16_t trailingSpace;  // entry 0 only: extra room asked for at the measure's end
    std::int16_t endFlag;        // low byte, last entry: its space is kept as it is
};

static_assert (sizeof (TSlotEntry) == 14);
