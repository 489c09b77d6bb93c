#pragma once

// "Remap Track Playback" (command 8962): many tracks moved at once to other
// playback devices, channels and instruments. The whole score is saved
// before the "Remap Playback" dialog opens; the dialog hands its rows to
// ApplyRows when the user presses "Done", so Undo restores every track as
// it was. The task also holds what a dropped patch list changes.

#include "tasks/core/CCruise.h"

#include <vector>

// One track's choice in the dialog; -1 leaves that part unchanged.
struct TRemapRow
{
    // Sound source: a port below 2000, 2000 + k instrument plug-in k,
    // 3000 + n the existing node n, 10000 none.
    int device = -1;
    int channel = -1;       // 0-15
    int library = -1;       // definition index among the device's ones
    int instrument = -1;    // entry index within that definition
};

class CRemapSoundsTask : public CCruise
{
public:
    // The device number of "None" in the device menus.
    static constexpr int NO_DEVICE = 10000;

    // Saves the score, runs the dialog; on "Done" the current track's
    // output is published and the panels refreshed. False cancels.
    bool PrepareTask() override;
    // The dialog applied the rows already: nothing is walked.
    void DoIt() override;
    // The whole exchange, then the engine's instrument list and the cursor.
    void SwapUndoState() override;

    // The dialog's "Done": each track j takes rows[j] (rows past the score's
    // tracks are ignored); the track names stay unless gUseNewTrackName.
    void ApplyRows (const std::vector<TRemapRow>& rows);

private:
    // The channel of every voice, when it is set and differs from voice 0's.
    static void ApplyChannel (CTrack& track, int channel);
    // A new plug-in instance of a track, released with the undo data when
    // no track uses it any more; each node once.
    void RecordNode (const CTrack& track, int device);
    // Whether a device's name is that of the ARIA sampler.
    static bool IsAriaDevice (int device);

    std::vector<int> m_recordedNodes;
};

// The task whose dialog is running (null otherwise).
extern CRemapSoundsTask* gRemapTask;
// The dialog's "Use new track name", kept while the program runs.
extern bool gUseNewTrackName;

// gRemapTask cleared, gUseNewTrackName on.
void ResetRemapSounds();
