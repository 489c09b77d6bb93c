#pragma once

// What the track tasks ask of modules above them: the
// instrument loading of a track's voice, the device set-up sent again, the
// audio engine's instrument list, the MIDI-thru target, the mixer strips,
// the track panels, the cursor, and the dialogs of the remap and
// instrument-change tasks. Installed at start-up by the track operations;
// an empty entry skips its step (an empty dialog entry answers
// "cancelled").

#include <functional>

class CScoreTask;
struct CTrack;

struct TTrackEditLinks
{
    // An instrument loaded into a track's voice (-1 every voice) on a
    // device: its program with loadProgram, its staff settings (clef,
    // type, transposition) with applyStaff.
    std::function<void (CTrack& track, int device, int voice, int instrument, bool loadProgram, bool applyStaff)>
        loadInstrument;
    // The track's bank, program and controllers sent to its device again.
    std::function<void (CTrack& track)> sendVoiceSetup;
    // The audio engine's instrument list made again for every track of the
    // main score.
    std::function<void()> updateTrackDevices;
    // Where incoming MIDI is echoed: device (2000 + a plug-in's node),
    // port, channel and patch.
    std::function<void (int device, int port, int channel, int patch)> setThruTarget;
    // The mixer view lays its strips out again.
    std::function<void()> layoutMixer;
    // The track, articulation and expression panels show the current track.
    std::function<void()> refreshTrackPanels;
    // The inspector's track page shows the current track again (after an
    // undo or redo of its "Edit Track").
    std::function<void()> refreshTrackInfo;
    // The cursor shown again where it is, with the play state and views.
    std::function<void()> refreshCursor;
    // The "Remap Playback" dialog over the task's score; true on "Done",
    // after the chosen sounds were applied through the task.
    std::function<bool (CScoreTask& task)> runRemapDialog;
    // The "Instrument Change" dialog; its result (1 Done, 0 Cancel).
    std::function<int()> runInstrumentChangeDialog;
};

extern TTrackEditLinks gTrackEditLinks;

// Every entry empty.
void ResetTrackEditLinks();
