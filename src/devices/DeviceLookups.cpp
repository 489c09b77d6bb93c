#include "devices/DeviceLookups.h"

TDeviceLookups gDeviceLookups;

const std::array<const char*, 128> gControllerNames {
    "Bank Select", "Modulation Wheel (coarse)", "Breath controller (coarse)", "",
    "Foot Pedal (coarse)", "Portamento Time (coarse)", "Data Entry (coarse)", "Volume (coarse)",
    "Balance (coarse)", "", "Pan position (coarse)", "Expression (coarse)",
    "Effect Control 1 (coarse)", "Effect Control 2 (coarse)", "", "",
    "General Purpose Slider 1", "General Purpose Slider 2", "General Purpose Slider 3", "General Purpose Slider 4",
    "", "", "", "",
    "", "", "", "",
    "", "", "", "",
    "Bank Select (fine)", "Modulation Wheel (fine)", "Breath controller (fine)", "",
    "Foot Pedal (fine)", "Portamento Time (fine)", "Data Entry (fine)", "Volume (fine)",
    "Balance (fine)", "", "Pan position (fine)", "Expression (fine)",
    "Effect Control 1 (fine)", "Effect Control 2 (fine)", "", "",
    "", "", "", "",
    "", "", "", "",
    "", "", "", "",
    "", "", "", "",
    "Hold Pedal (on/off)", "Portamento (on/off)", "Sustenuto Pedal (on/off)", "Soft Pedal (on/off)",
    "Legato Pedal (on/off)", "Hold 2 Pedal (on/off)", "Sound Variation", "Sound Timbre",
    "Sound Release Time", "Sound Attack Time", "Sound Brightness", "Sound Control 6",
    "Sound Control 7", "Sound Control 8", "Sound Control 9", "Sound Control 10",
    "General Purpose Button 1 (on/off)", "General Purpose Button 2 (on/off)", "General Purpose Button 3 (on/off)", "General Purpose Button 4 (on/off)",
    "", "", "", "",
    "", "", "", "Reverb Level",
    "Tremolo Level", "Chorus Level", "Celeste Level", "Phaser Level",
    "Data Button increment", "Data Button decrement", "Non-registered Parameter (fine)", "Non-registered Parameter (coarse)",
    "Registered Parameter (fine)", "Registered Parameter (coarse)", "", "",
    "", "", "", "",
    "", "", "", "",
    "", "", "", "",
    "", "", "", "",
    "All Sound Off", "All Controllers Off", "Local Keyboard (on/off)", "All Notes Off",
    "Omni Mode Off", "Omni Mode On", "Mono Operation", "Poly Operation",
};

// The definition's entry for a bank number; none without a definition.
bool GetProgramPatch (int port, int device, int number, int& value, juce::String& name)
{
    value = -256;
    name = {};
    return gDeviceLookups.getProgramPatch != nullptr && gDeviceLookups.getProgramPatch (port, device, number, value, name);
}

// "None" first; true at once for program -1; false without a definition.
bool GetPatchName (int port, int device, int channel, int bankValue, int program, juce::String& name,
                   juce::String& numberText)
{
    name = TRANS ("None");
    if (program == -1)
        return true;
    return gDeviceLookups.getPatchName != nullptr
        && gDeviceLookups.getPatchName (port, device, channel, bankValue, program, name, numberText);
}

// No patches (negative) without a definition.
int CountBankPatches (int port, int device, int channel, int bankValue)
{
    return gDeviceLookups.countBankPatches != nullptr ? gDeviceLookups.countBankPatches (port, device, channel, bankValue)
                                                      : -1;
}

// The numbered list of a patch list; none without a definition.
bool GetDeviceKeySwitches (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
{
    list.clear();
    return gDeviceLookups.getDeviceKeySwitches != nullptr && gDeviceLookups.getDeviceKeySwitches (port, device, patch, list)
        && ! list.empty();
}

// The patch's articulations; none without a definition.
bool GetPatchArticulations (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
{
    list.clear();
    return gDeviceLookups.getPatchArticulations != nullptr
        && gDeviceLookups.getPatchArticulations (port, device, patch, list);
}

// The controller names; none without a definition.
bool GetDeviceControllers (int port, int device, const TPatchContext& patch, TControllerNames& names)
{
    names = {};
    return gDeviceLookups.getDeviceControllers != nullptr
        && gDeviceLookups.getDeviceControllers (port, device, patch, names);
}

// The device's controller names searched for "Volume".
int GetVolumeController (int port, int device)
{
    TControllerNames names;
    if (! GetDeviceControllers (port, device, {}, names))
        return -1;
    for (int n = 0; n < static_cast<int> (names.names.size()); ++n)
        if (names.names[static_cast<std::size_t> (n)] == "Volume")
            return n;
    return -1;
}

// Nothing installed.
void ResetDeviceLookups()
{
    gDeviceLookups = {};
}
