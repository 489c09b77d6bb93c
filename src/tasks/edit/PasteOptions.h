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

// What the paste asks of the views, which are built above it, after
// "Advance cursor after paste": the cursor moved (-1 keeps a value) and the
// views scrolled to a position (slot in 1024ths of the note area).
// Installed at start-up; without them the cursor's position alone moves.
struct TPasteCursorLinks
{
    void (*moveCursor) (bool force, int track, int measure, int staff) = nullptr;
    void (*scrollViewsTo) (int track, int measure, int staff, int slot) = nullptr;
};

extern TPasteCursorLinks gPasteCursorLinks;

// Every choice off and the dialog and cursor links removed; part of the program-wide
// reset.
void ResetPasteOptions();
