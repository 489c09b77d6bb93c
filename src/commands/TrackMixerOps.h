#pragma once

// The operations that change one track, or all tracks, outside the edit
// menus: inserting and deleting tracks, another instrument or device, a
// dropped patch list, the per-track and per-voice playback settings of the
// track panel and the mixer, the instrument menus (channel, MIDI port, bus,
// output pair), muting and soloing, and the group buses' mute and solo.
// A track index of -1 is the current track of gScore; a voice of -1 every
// voice. A part score's track has a twin in the main score (the track with
// the same unique id), which holds the playback settings too. Tasks and the
// audio engine come through gTrackTaskLinks and gMixerLinks.

#include "commands/CommandLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CScore;

// The playback voice (0-7) chosen in the track panel's voice page; the
// volume, pan and voice-pitch setters act on it.
extern int gPanelVoice;

// --- Undoable track operations ---
// Deletes a track as "Delete Track": the parts lose it, the cursor goes to
// the track before (at least 0). False without a task or a track.
bool DeleteTrack (int track);
// Inserts one track, or a group (instrument 30000 and above: that number
// less 29999 tracks), at the choice's track on the main score as "Insert
// Track", never past 128 tracks; each set up on its player and instrument.
void InsertTrack (TInstrumentChoice& choice);
// Another instrument or device as "Change Track's Instrument" for gScore's
// track (-1: the choice's track, -1 there too the current one), made on the
// main score's twin of it (the choice's track is set to that); whether it
// changed anything.
bool ChangeTrackDevice (int track, TInstrumentChoice& choice);
// The chooser "Choose Instrument" for a voice of gScore's track (-1 its
// current track), showing and changing the main score's twin of it; a choice made
// changes the instrument on a channel the device has free. Always true.
bool ChooseTrackInstrument (int track, int voice, std::optional<juce::Point<int>> at);
// Whether a chooser is there for ChooseTrackInstrument to show; the
// commands that choose an instrument are disabled without one.
bool CanChooseTrackInstrument();
// The channel a chosen device plays the track on (see the rules there).
int ChooseTrackChannel (CScore& main, int track, int device);
// A "Patches" document applied to consecutive tracks from the first (new
// tracks unless replace; after the first with after). Text that is not
// such a document changes nothing; a patch that cannot be loaded puts
// everything back and leaves the undo list as it was. True when applied.
bool RemapTrackSounds (int firstTrack, const juce::String& text, bool replace, bool after);
// The same for a document already read (CTrackPresets::ReadPresetFile).
bool RemapTrackSounds (int firstTrack, const juce::XmlElement& patches, bool replace, bool after);

// --- Settings (not undoable: the main score is marked changed) ---
void SetTrackPitch (int track, int value);
void SetTrackVoicePitch (int track, int value);
void SetTrackChannel (int track, int voice, int channel);
void SetTrackVolume (int track, int value);
void SetTrackPan (int track, int value);
void SetTrackVoiceBank (int track, int voice, int bank);
void SetTrackVoiceProgram (int track, int voice, int patch);
void SetTrackRangeLow (int track, int value);
void SetTrackRangeHigh (int track, int value);
// Semitones; the notes of a score shown transposed are spelled again.
void SetTrackTranspose (int track, int semitones);
// The twin's short name, cut on whole characters to 63 bytes.
void SetTrackShortName (int track, const juce::String& text);
// Controller 10 pan, 7 volume, 91 reverb, 93 chorus, 1 modulation, 11
// expression of a voice of the twin, sent and shared by channel.
void SetTrackController (int track, int voice, int controller, int value);
// An effect slot (0-3) of the track's mixer bus on (active) or bypassed.
void SetTrackEffectActive (int track, int slot, bool active);
// The track's mixer bus feeds the master bus (-1) or a group bus.
void SetTrackBus (int track, int bus);
// The track's name, its first voice's device and its instance's node (-1 none).
void GetTrackInstrumentInfo (juce::String& name, int track, int& device, int& instance);

// --- Mute and solo ---
// On a part score: the part's track and its twin. Otherwise one track, or
// every track of the score with allTracks (a change in the main score
// leaves the parts' tracks alone). Then the play state is recomputed.
void SetTrackMuteState (int track, int voice, bool on, bool allTracks, CScore& score);
void SetTrackSoloState (int track, int voice, bool on, bool allTracks, CScore& score);
// The group buses' strips, implicit mutes and processors from their solo
// and mute buttons; the tracks of a soloed or muted bus soloed or muted.
void ApplyBusMuteSolo();

// --- Menus (the builders show what the menu holds; the appliers carry a
// choice out; Show... pops the menu up and applies the choice) ---
// "1" to "16", id channel + 1, the track's channel ticked.
juce::PopupMenu MakeTrackChannelMenu (int track);
void ApplyTrackChannelChoice (int track, int id, bool eachVoice);
void ShowTrackChannelMenu (juce::Point<int> at, int track);
// The instrument menu of every kind (ports, shared plug-ins, instrument
// plug-ins, "None") at a screen point for a track's voice (-1 every voice);
// a choice other than the device the track plays on becomes "Change
// Track's Instrument" on the channel the device has free. Whether the
// device changed.
bool ShowTrackDeviceMenu (int track, int voice, juce::Point<int> at);
// The programs of the track's plug-in instance, "1-name" ... (id program
// + 1), the current one ticked; a choice makes that program current.
// Nothing without programs.
juce::PopupMenu MakeTrackProgramMenu (int track);
void ShowTrackProgramMenu (juce::Point<int> at, int track);
// The instance's MIDI input buses, id bus + 1; an instrument without any
// sets every voice's port to 0 at once (an empty menu).
juce::PopupMenu MakeTrackPortMenu (int track);
void ApplyTrackPortChoice (int track, int id);
// "Master Bus" (id 1) and the group buses (id group + 2).
juce::PopupMenu MakeTrackBusMenu();
void ApplyTrackBusChoice (int id);
void ShowTrackBusMenu (juce::Point<int> at);
// "Stereo Bus 1/2" ... by the instrument's outputs, or "Mono Bus " (the
// pair set to 0 at once).
juce::PopupMenu MakeTrackOutputMenu();
void ApplyTrackOutputChoice (int id);
void ShowTrackOutputMenu();

// Makes these the program's mute and solo (gCommandLinks), with the track
// tasks (InstallTrackTasks).
void InstallTrackMixerOps();
// The track tasks in gTrackTaskLinks, and the entries of gTrackEditLinks
// that this layer answers.
void InstallTrackTasks();
// gPanelVoice back to 0.
void ResetTrackMixerOps();
