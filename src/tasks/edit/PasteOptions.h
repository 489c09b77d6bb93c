#pragma once

// The kinds of items "Paste Special" includes, one byte each in this
// order: notes, chords, lyrics, meters and beat charts, tempo changes,
// measure text. All 0 at start, kept for the run, never saved.

#include <cstdint>

constexpr int NUM_PASTE_OPTIONS = 6;

extern std::uint8_t gPasteOptions[NUM_PASTE_OPTIONS];

// The "Paste Special" dialog, installed by the dialog layer: 1 when it
// ended with Done (the choices stored), 0 when cancelled. Without it the
// paste is cancelled.
extern int (*gRunPasteDialog)();

// Every choice off and the dialog link removed; part of the program-wide
// reset.
void ResetPasteOptions();
