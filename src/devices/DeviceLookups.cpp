#include "devices/DeviceLookups.h"

#include "devices/DevicePatchLookups.h"
#include "devices/DevicePlaybackRecords.h"
#include "devices/DeviceProgramLookups.h"

TDeviceLookups gDeviceLookups;

const std::array<const char*, 128> gGMPatchNames {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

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
        for (const auto& keySwitch : record.entries)
            list.push_back ({ keySwitch.key, keySwitch.name.Text() });
        return true;
    }
}

// The definition's bank by index (installed lookups first).
bool GetProgramPatch (int port, int device, int number, int& value, juce::String& name)
{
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
    return FindDevice (port, device) != nullptr ? CountBankPrograms (port, device, channel, bankValue) : -1;
}

// The numbered list of a patch list; none without a definition.
bool GetDeviceKeySwitches (int port, int device, const TPatchContext& patch, std::vector<TNumberedName>& list)
{
    list.clear();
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
    return KeySwitchesOf (port, device, patch, list);
}

// The controller names by number; none without a definition.
bool GetDeviceControllers (int port, int device, const TPatchContext& patch, TControllerNames& names)
{
    names = {};
    if (gDeviceLookups.getDeviceControllers != nullptr)
        return gDeviceLookups.getDeviceControllers (port, device, patch, names);
    TControllerList record;
    if (! GetDeviceControllers (port, device, patch.name, SoundOf (patch), record, true, true))
        return false;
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
    if (gDeviceLookups.getDeviceControllers == nullptr)
        return FindDevice (port, device) != nullptr ? GetVolumeController (port, device, {}, TSoundId {}) : -1;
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
