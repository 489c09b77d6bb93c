#pragma once

#include "render/GeneralMidiNames.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The standard instrument and controller names, and the lookups that the
// device lists ask of the instrument device definitions. They answer from
// the device table (devices/TDeviceDef) unless a test installs its own in
// gDeviceLookups.

// The 128 General MIDI instrument names (gGMPatchNames) come from
// render/GeneralMidiNames.

// The standard names of the MIDI controllers by number; unnamed ones empty.
extern const std::array<const char*, 128> gControllerNames;

// A track's sound: its patch name and the 16-byte key of its patch.
struct TPatchContext
{
    juce::String name;
    std::array<std::uint16_t, 8> key {};
};

// A number with its name (key switches of a patch list, articulations).
struct TNumberedName
{
    std::int16_t number = 0;
    juce::String name;
};

// The controller names of a device, by controller number.
struct TControllerNames
{
    int count = 0;
    std::array<juce::String, 128> names;
};

// The lookups; an empty one answers as a port without a definition.
struct TDeviceLookups
{
    // (port, device, number, out value, out name) -> an entry exists.
    std::function<bool (int, int, int, int&, juce::String&)> getProgramPatch;
    // (port, device, channel, bank value, program, out name, out number text) -> a definition names patches.
    std::function<bool (int, int, int, int, int, juce::String&, juce::String&)> getPatchName;
    // (port, device, channel, bank value) -> patches of the bank: 0 unknown, negative none.
    std::function<int (int, int, int, int)> countBankPatches;
    // (port, device, patch) -> the numbered key switches of a patch list.
    std::function<bool (int, int, const TPatchContext&, std::vector<TNumberedName>&)> getDeviceKeySwitches;
    // (port, device, patch) -> the patch's articulations (key and name).
    std::function<bool (int, int, const TPatchContext&, std::vector<TNumberedName>&)> getPatchArticulations;
    // (port, device, patch) -> the device's controller names.
    std::function<bool (int, int, const TPatchContext&, TControllerNames&)> getDeviceControllers;
};

extern TDeviceLookups gDeviceLookups;

// The lookups, each answering "no device" when no definition fits: false,
// the value -256, the name "None", a bank count of -1.
bool GetProgramPatch (int port, int device, int number, int& value, juce::String& name);
bool GetPatchName (int port, int device, int channel, int bankValue, int program, juce::String& name,
                   juce::String& numberText);
int CountBankPatches (int port, int device, int channel, int bankValue);
bool GetDeviceKeySwitches (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list);
bool GetPatchArticulations (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list);
bool GetDeviceControllers (int port, int device, const TPatchContext& patch, TControllerNames& names);
// The controller that carries a track's volume on the port's definition
// (the "VolumeCtrl" preference on MIDI ports), or -1 without a definition.
int GetVolumeController (int port, int device);

// No lookups installed.
void ResetDeviceLookups();
