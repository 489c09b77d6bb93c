/*
 * Answers queries for banks, patch names, key switches and controllers from one of two sources.
 * Each query first tests its own entry in gDeviceLookups and, when a function is installed there,
 * returns that function's answer; otherwise it reads the device definitions. The definitions' path
 * turns the patch context's key into a TSoundId and copies the records it finds into the callers'
 * simpler lists.
 */
#include "devices/DeviceLookups.h"

#include "devices/DevicePatchLookups.h"
#include "devices/DevicePlaybackRecords.h"
#include "devices/DeviceProgramLookups.h"

// Shared by every query here and tested entry by entry, so a partly filled table sends just its
// empty entries to the definitions.
TDeviceLookups gDeviceLookups;

// The position is the controller number, so an unnamed controller needs its empty string: dropping
// one would shift all later names. Coarse and fine names lie 32 apart, as with "Volume (coarse)"
// at 7 and "Volume (fine)" at 39.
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

namespace
{
    // The context's sound key as the definitions hash it.
    TSoundId SoundOf (const TPatchContext& patch)
    {
        // Starts at zero so that words beyond the key's length are defined. The loop is bounded by
        // the key's size alone, so id.values must be at least as long. The cast keeps the low 16
        // bits: 40000 would become -25536.
        TSoundId id {};
        for (std::size_t n = 0; n < patch.key.size(); ++n)
            id.values[n] = static_cast<std::int16_t> (patch.key[n]);
        return id;
    }

    // The patch's key switches (device names first) as numbered names.
    bool KeySwitchesOf (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
    {
        TKeySwitchList record;
        if (! GetPatchKeySwitches (port, device, patch.name, SoundOf (patch), record))
            return false;
        // Entries are appended, which is why both callers clear the list first. A record found
        // without entries still returns true, with an empty list.
        for (const auto& keySwitch : record.entries)
            list.push_back ({ keySwitch.key, keySwitch.name.Text() });
        return true;
    }
}

// The definition's bank by index (installed lookups first).
bool GetProgramPatch (int port, int device, int number, int& value, juce::String& name)
{
    // Both outputs are set before either source is asked, so a lookup that fails without writing
    // leaves -256 and an empty name, not the caller's old values.
    value = -256;
    name = {};
    if (gDeviceLookups.getProgramPatch != nullptr)
        return gDeviceLookups.getProgramPatch (port, device, number, value, name);
    return GetBankInfo (port, device, number, value, name);
}

// "None" first; true at once for program -1; false without a definition.
bool GetPatchName (int port, int device, int channel, int bankValue, int program, juce::String& name,
                   juce::String& numberText)
{
    name = TRANS ("None");
    // This return comes before the installed lookup is tested, so program -1 never reaches it;
    // numberText stays as the caller passed it.
    if (program == -1)
        return true;
    if (gDeviceLookups.getPatchName != nullptr)
        return gDeviceLookups.getPatchName (port, device, channel, bankValue, program, name, numberText);
    return GetProgramName (port, device, channel, bankValue, program, name, numberText);
}

// No patches (negative) without a definition; 0 when it names none.
int CountBankPatches (int port, int device, int channel, int bankValue)
{
    if (gDeviceLookups.countBankPatches != nullptr)
        return gDeviceLookups.countBankPatches (port, device, channel, bankValue);
    // The definition is looked up first to keep a missing one (-1) apart from a bank without names
    // (0). An installed lookup's count is passed on unchanged.
    return FindDevice (port, device) != nullptr ? CountBankPrograms (port, device, channel, bankValue) : -1;
}

// The numbered list of a patch list; none without a definition.
bool GetDeviceKeySwitches (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
{
    list.clear();
    // An installed lookup that succeeds with an empty list counts as a failure here, while
    // GetPatchArticulations passes its result on as it is.
    if (gDeviceLookups.getDeviceKeySwitches != nullptr)
        return gDeviceLookups.getDeviceKeySwitches (port, device, patch, list) && ! list.empty();
    return KeySwitchesOf (port, device, patch, list);
}

// The patch's articulation keys; none without a definition.
bool GetPatchArticulations (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
{
    list.clear();
    if (gDeviceLookups.getPatchArticulations != nullptr)
        return gDeviceLookups.getPatchArticulations (port, device, patch, list);
    // The same records as in GetDeviceKeySwitches: with nothing installed, both functions give the
    // same list for a patch.
    return KeySwitchesOf (port, device, patch, list);
}

// The controller names by number; none without a definition.
bool GetDeviceControllers (int port, int device, const TPatchContext& patch, TControllerNames& names)
{
    names = {};
    if (gDeviceLookups.getDeviceControllers != nullptr)
        return gDeviceLookups.getDeviceControllers (port, device, patch, names);
    TControllerList record;
    // The longer argument list picks the definitions' overload, so this is not a recursive call.
    if (! GetDeviceControllers (port, device, patch.name, SoundOf (patch), record, true, true))
        return false;
    // An entry's position is its controller number, so unnamed entries are passed over without
    // closing the gap: if only entry 7 has a name, it lands in names[7] and count is 1. Entries
    // past the end of the names array are ignored.
    for (std::size_t n = 0; n < record.entries.size() && n < names.names.size(); ++n)
        if (! record.entries[n].name.IsEmpty())
        {
            names.names[n] = record.entries[n].name.Text();
            ++names.count;
        }
    return names.count > 0;
}

// The device's controller names searched for "Volume" while lookups are
// installed; else the definition's answer.
int GetVolumeController (int port, int device)
{
    // Tests the controller entry because the search below relies on it. The four-argument call is
    // the definitions' overload, made only once the device is known to exist.
    if (gDeviceLookups.getDeviceControllers == nullptr)
        return FindDevice (port, device) != nullptr ? GetVolumeController (port, device, {}, TSoundId {}) : -1;
    TControllerNames names;
    if (! GetDeviceControllers (port, device, {}, names))
        return -1;
    // The whole name must match, including case, so "Volume (coarse)" is not found; with
    // duplicates the lowest number wins.
    for (int n = 0; n < static_cast<int> (names.names.size()); ++n)
        if (names.names[static_cast<std::size_t> (n)] == "Volume")
            return n;
    return -1;
}

// Nothing installed.
void ResetDeviceLookups()
{
    // Later queries are answered from the definitions until functions are installed again.
    gDeviceLookups = {};
}
