#pragma once

// What the readers of a note's ties, slurs, glissandi and tuplets share: the
// side an element asks for, the pitch and staff position fields of the
// spanner items, and a pending spanner record begun at its note.

#include "interchange/CMusicXmlImport.h"

#include <cstdint>

// The side an element's "placement", else its "orientation", asks for:
// 1 above, -1 below, 0 none.
int SideOf (const juce::XmlElement& element);

// The MIDI pitch of a step (0 C .. 6 B), octave and alteration, within 0-127.
int PitchOf (int step, int octave, int alter);

// A staff position kept within the 16-bit fields of the spanners.
std::int16_t SPos (int position);

// A pending tie, slur, glissando or tuplet begun at a note: it starts, and
// until its stop is read ends, at the note's measure and a clock, on the
// note's staff and voice and at its pitch.
template <typename TSpanner>
void BeginAtNote (TSpanner& spanner, const TXmlNote& note, int clock)
{
    spanner.startMeasure = spanner.endMeasure = note.measure;
    spanner.startClock = spanner.endClock = clock;
    spanner.staff = note.staff;
    spanner.voice = note.voice;
    spanner.step = note.step;
    spanner.octave = note.octave;
    spanner.alter = note.alter;
}
