#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Key insertion of palette symbols: a key stroke names a symbol of the
// dynamics-and-expressions palette (command 0x3600) or the articulations-
// and-ornaments palette (0x3601) through the palette key maps.

// What key insertion asks of the tool panel (installed with it; without it
// a palette symbol's command does nothing).
struct TPaletteKeyLinks
{
    // Runs a tool-panel palette command (0x5600 + n dynamics, 0x5300 + n
    // articulations, 0x5200 + n ornaments) at the current position.
    std::function<void (int command)> doPaletteCommand;
};

extern TPaletteKeyLinks gPaletteKeyLinks;

// The whole step: the key dialog titled for the palette, then the key's
// symbol inserted (InsertPaletteKey).
void HandlePaletteKey (int command);

// The symbol of a key inserted at the selection's start (or the current
// position): the first map of the command's kind is searched first, then
// the second. A dynamic, articulation or ornament runs its palette command;
// a library expression is inserted as one undo task. The current position
// is the same afterwards; nothing is inserted on a part. Answers whether a
// slot matched.
bool InsertPaletteKey (int command, const juce::KeyPress& key);
