#pragma once

#include "devices/TDeviceDef.h"

#include <juce_core/juce_core.h>

// What playback, the track model and the panels read of a track's device
// definition, copied into records the caller owns (each with room for 128
// entries): the controllers the device understands, its key switches moved
// to the patch's octave, the drum-note names of a kit, the articulation for
// a name, the volume controller, the sustain key switch and one sample
// player's velocity curve. name and soundId are the track's patch.

// The device's controller names and the patch's own list and controller.
// With byNumber the record holds 128 entries indexed by controller number.
// True when it holds an entry (or, with an empty name, when the device
// exists).
bool GetDeviceControllers (int port, int index, const juce::String& name, const TSoundId& soundId,
                           TControllerList& record, bool byNumber, bool withDeviceNames);

// The device's key-switch names and the patch's key switches, moved to the
// patch's key-switch octave. True when there is one.
bool GetPatchKeySwitches (int port, int index, const juce::String& name, const TSoundId& soundId, TKeySwitchList& record);

// The device's note names and those of the patch's list (only its staff
// pitch's when it has one). True when there is one.
bool GetDeviceNoteNames (int port, int index, const juce::String& name, const TSoundId& soundId, TNoteNameList& record);

// Definitions carry no program-name lists: false, the record emptied.
bool GetPatchProgramNames (int port, int index, const juce::String& name, const TSoundId& soundId, TNoteNameList& record);

// The articulation's playback fields (flags to velocityAmount) into out,
// its notes, controllers and programs handed out one higher so that 0
// means none. "pizz..." also finds "pizzicato". False when not found.
bool GetArticulation (int port, int index, const juce::String& name, const TSoundId& soundId,
                      const juce::String& articulationName, TArticulation& out);

// The controller that carries the patch's volume; -1 when velocity does.
int GetVolumeController (int port, int index, const juce::String& name, const TSoundId& soundId);

// The key that means "sustain" for the patch; -1 none.
int GetSustainKeySwitch (int port, int index, const juce::String& name, const TSoundId& soundId);

// The velocity a SampleTank plug-in port is sent for a note's velocity;
// unchanged for every other device.
int MapDeviceVelocity (int port, int index, int velocity);

// Gives the track's name queries (gDeviceNameQueries: patch and bank
// names, drum-note names and entries), its standard kit
// (gStandardKitLookup) and its voice sounds by patch name
// (gVoiceSoundLookup) their answers from the device definitions.
void InstallDeviceNameQueries();
