#pragma once

// Gives the score file the device names it stores and looks up again: a
// port's name, the map names of its definitions, a definition's index by
// name, and the instrument plug-in and MIDI output of a stored name.
void InstallDeviceFileLinks();
