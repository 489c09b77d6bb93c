#pragma once

// The kinds of items "Paste Special" includes, one byte each in this
// order: notes, chords, lyrics, meters and beat charts, tempo changes,
// measure text. All 0 at start, kept for the run, never saved.

#include <cstdint>

constexpr int NUM_PASTE_OPTIONS = 6;

extern std::uint8_t gPasteOptions[NUM_PASTE_OPTIONS];

// Every choice off; part of the program-wide reset.
void ResetPasteOptions();
