#pragma once

// "Change Track's Instrument": a track takes the instrument, device and
// channel the instrument chooser returned. The task is begun on the main
// score and filed before it changes anything (it never runs through
// CScore::DoTask); undo and redo exchange the whole score state and send
// the restored sound set-up to the devices again.

#include "model/score/CScoreTask.h"

struct TInstrumentChoice;

class CChangeTrackDeviceTask : public CScoreTask
{
public:
    // Saves the score and the track's track-bars, files the task and makes
    // the change. False, with nothing changed or filed, when a snapshot
    // cannot be made (the caller still owns the task then); true once the
    // score owns it.
    bool ApplyChoice (const TInstrumentChoice& choice);
    // The MIDI-thru target, the systems, measures and instrument defaults,
    // the left edge, the pages, the part shown and the cursor after the
    // change.
    void FinishChange();
    // The base exchange, then the devices, the engine's instrument list,
    // the part shown and the track panels follow the restored track.
    void SwapUndoState() override;

    // The track changed; -1 the score's current track.
    int GetTrack() const { return m_track; }

private:
    // The track of m_track in the task's score, or null.
    CTrack* FindTrack() const;
    // The track's index in the score.
    int TrackIndex() const;
    // The device, library and channel (or the library alone) and the
    // instrument put on the track.
    void SetUpInstrument (CTrack& track, const TInstrumentChoice& choice);
    // A part of the score that is shown is built again from the changed
    // track, so that it shows and plays the same instrument.
    void ShowPartAgain();

    int m_track = -1;
};
