#pragma once

#include "devices/TDeviceDef.h"

#include <juce_core/juce_core.h>

#include <vector>

// Every use of the device table goes through these lookups and those of
// DeviceProgramLookups: a track names its output port and, among the
// definitions that fit that port, a definition index; the lookups turn the
// pair into a definition and find patches in it. References they return
// stay valid until the next load.

using TDeviceDefList = std::vector<const TDeviceDef*>;

// The definitions that fit a port, each map name once. True only when the
// built-in synthesizer's definition was put in front (a port with none of
// its own, or a Kontakt port).
bool FindDevicesForPort (int port, TDeviceDefList& list);

// The index-th definition of the port, else the index-th "General MIDI"
// one; null when there is neither.
const TDeviceDef* FindDevice (int port, int index);

// How many definitions FindDevicesForPort gives.
int CountDevicesForPort (int port);

// The map name of the index-th definition of the port; empty past them.
juce::String GetDeviceDefName (int port, int index);
juce::String GetPortDeviceName (int port, int index);

// The index of the port's first definition with this map name; -1 none.
int FindDeviceIndexByName (int port, const juce::String& mapName);

// The four exact names of the Vienna ensemble host.
bool IsViennaEnsemblePro (const juce::String& name);

// The definition to use on a Vienna port; -1 none.
int FindViennaDeviceIndex (int port);

// The port's "Kontakt Factory Library" definition; -1 none.
int FindKontaktLibraryIndex (int port);

// The first patch named so (without case); false when none.
bool GetPatchByName (int port, int index, const juce::String& name, TDevicePatch& patch);

// A patch index chosen by sound identifier, else by program; -1 none.
int FindPatchIndex (int port, int index, int program, const TSoundId& soundId);

// The built-in synthesizer's patch that best fits a General MIDI program
// and an instrument name; soundId becomes that patch's. Null when none.
const TDevicePatch* InstrumentNamesMatch (int program, const juce::String& name, TSoundId& soundId);

// The legato flag of the patch; 0 without device or patch.
int GetPatchLegato (int port, int index, const juce::String& name, const TSoundId& soundId);

// Old patch names of the sample player's definitions in today's form.
juce::String UpdateAriaPatchName (int port, int index, const juce::String& name);

// The patch of a definition by the track's name and sound; null when none.
const TDevicePatch* FindDevicePatch (int port, int index, const juce::String& name, const TSoundId& soundId);
