#pragma once

// The palette commands (menus, keys and the palette key dialog): each picks
// a cell of a tool box as the current tool, or, while the score has a
// selection, applies it to the selection through the command layer.
//   0x5000 + code   note box cell          0x5063         rest <-> note
//   0x50C8-0x50CF   tuplet presets 2-9     0x5100 + code  group box cell
//   0x5200 + row    ornament box cell      0x5300 + row   articulation box cell
//   0x5400 + row    jazz box cell          0x5500 + code  guitar box cell
//   0x5600 + code   dynamics (always to the command layer)
//   0x3600, 0x3601  the palette key dialog ("Expressions", "Articulations")
// The start-up installs it as the tool panel's command route
// (gRoutes.toolPanelCommand).

// One palette command; ids outside the ranges above do nothing.
void DoPaletteCommand (int id);

// Whether tool boxes are there to take the palette commands (a symbol page
// hosts them, gToolBoxHost); until then the cells' commands are disabled.
bool PaletteBoxesShown();

// Whether a palette command would do something now: the boxes are shown,
// and a command that goes to the selection has its task built by the
// command layer; while a part is shown, only a command that goes to the
// selection.
bool PaletteCommandAnswered (int id);

// The last tuplet (number in the time of) that a tuplet preset n (2-9)
// chooses: 2 and 4 in 3, 3 in 2, 8 in 6, 9 in 8, the others in 4.
int GetPresetTupletIn (int number);
