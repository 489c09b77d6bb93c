#pragma once

// Gives the score file the device names it stores and looks up again: a
// port's name, the map names of its definitions, and a definition's index
// by name. The engine's own look-ups (plug-ins and MIDI outputs by name)
// are installed by the engine.
void InstallDeviceFileLinks();
