#pragma once

#include "render/ChordNames.h"

class CScore;

// The chord-name style of a score: its five spelling choices (major, minor,
// major seventh, sus/add/omit, aug/dim/half-dim), its half-diminished,
// omit-sus4 and omit-as-no switches, and the preference "NoteNameType".
TChordNameStyle GetChordNameStyle (const CScore& score);
