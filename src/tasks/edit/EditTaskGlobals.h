#pragma once

// The program-wide settings and links of the note-editing tasks, with
// their start values; ResetEditTaskGlobals (called by the program's reset)
// brings every one of them back.

#include <cstdint>

// The note tool box's parenthesised accidental row is in use: the
// accidentals chosen are drawn in parentheses.
extern bool gParenAccidental;

// AutoBeam's "to the measure's end".
constexpr int BAR_END_CLOCK = 0x7fff;

// Everything above, the tuplet tasks' description, the transpose settings
// and the dialog links, back to their start values.
void ResetEditTaskGlobals();
