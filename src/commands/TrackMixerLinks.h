#pragma once

// What the track and mixer operations ask of modules above them: the
// undoable track tasks of the edit tasks (deleting, inserting and
// re-instrumenting tracks, a patch list applied), the track's player and
// patch loading, and the audio engine's mixer buses. InstallTrackMixerOps
// puts the track tasks and the player in (the instrument loading is the
// tasks' own link, gTrackEditLinks); an empty entry skips its step, and an
// operation whose task maker is empty changes nothing and answers false.
// Tests install recorders.

#include <juce_core/juce_core.h>

#include <functional>

class CScore;
class CScoreTask;
struct CTrack;
struct TInstrumentChoice;

struct TTrackTaskLinks
{
    // The task that deletes a track (index in the score it runs on); not
    // begun: the operation begins and runs it.
    std::function<CScoreTask* (int track)> makeDeleteTrackTask;
    // The task that inserts count tracks at an index (after it with after).
    std::function<CScoreTask* (int index, bool after, int count)> makeInsertTrackTask;
    // The task that gives a track another instrument or device, and its run
    // with a choice once begun; the run answers whether the task was filed
    // (the score owns it then; otherwise the caller deletes it).
    std::function<CScoreTask*()> makeChangeTrackDeviceTask;
    std::function<bool (CScoreTask& task, TInstrumentChoice& choice)> applyDeviceChoice;
    // The task that remembers what a patch list changes.
    std::function<CScoreTask*()> makeRemapSoundsTask;
    // A plug-in instance made by a task, released again when it is undone.
    std::function<void (CScoreTask& task, int node)> rememberInstance;

    // A track set up on its player (device, library index, channel, voice);
    // answers the plug-in node it created, or -1.
    std::function<int (CTrack& track, int device, int libraryIndex, int channel, int voice)> setupPlayer;
    // One "Patch" element loaded into a track; false when it cannot be.
    std::function<bool (CTrack& track, const juce::XmlElement& patch)> loadPatch;
};

struct TMixerLinks
{
    // A voice's controller (7 volume, 10 pan, 91, 93, 1, 11) or program
    // (bank and program of the patch value) sent to the track's device.
    std::function<void (const CTrack& track, int voice, int controller, int value)> sendController;
    std::function<void (const CTrack& track, int voice, int patch)> sendProgram;
    // The channel incoming MIDI is echoed on (0-15).
    std::function<void (int channel)> setThruChannel;
    // The mixer strip of a main-score track shows a controller's value.
    std::function<void (int track, int controller, int value)> updateMixerControl;

    // A main-score track's mixer bus: its processor node (-1 none), taken
    // off the master bus or a group bus and connected to one again.
    std::function<int (int track)> trackBusNode;
    std::function<void (int node)> removeMasterSource, connectToMaster;
    std::function<void (int group, int node)> removeGroupSource, addGroupSource;
    // The strip of a track shows its bus again.
    std::function<void (int track)> showTrackBus;
    // An effect slot (0-3) of a track's bus bypassed or not; the bus
    // disconnected and connected around the change.
    std::function<void (int track, bool connected)> connectTrackBus;
    std::function<void (int track, int slot, bool bypass)> setEffectBypass;
    // The instance of a track's instrument: its outputs and MIDI input buses.
    std::function<int (int track)> instrumentOutputs, instrumentMidiInputs;
    std::function<juce::String (int track, int bus)> midiInputName;
    // The output pair of a track's bus (source channels 2n and 2n + 1).
    std::function<void (int track, int pair)> setOutputPair;

    // The group buses of the mixer: their names, the strips' solo and mute
    // buttons, the implicit mute mark, the processor's mute (set under the
    // processor's own lock, which the audio thread takes too) and the bus's
    // connection to the master bus.
    std::function<int()> groupBusCount;
    std::function<juce::String (int group)> groupBusName;
    std::function<bool (int group)> groupSoloed, groupMuted;
    std::function<void (int group, bool solo, bool mute)> showGroupButtons;
    std::function<void (int group, bool implicit)> markImplicitMute;
    std::function<const juce::CriticalSection* (int group)> groupLock;
    std::function<void (int group, bool mute)> setGroupProcessorMute;
    std::function<void (int group, bool connected)> connectGroup;
};

extern TTrackTaskLinks gTrackTaskLinks;
extern TMixerLinks gMixerLinks;

// Every entry empty.
void ResetTrackMixerLinks();
