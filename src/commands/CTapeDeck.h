#pragma once

// The transport deck: every run of the sequencer, plain playback or a
// recording from MIDI input, is started and stopped here. It decides where
// playback starts and the count-in, starts the interpreter and the clock,
// and while recording commits what the MIDI keyboard played into the score
// measure by measure as playback passes over it. A stopped recording is
// notated and stays on the undo list as one task, "Record"; a recording
// during which an error arose is taken back whole.

#include "audio/CRecordTake.h"
#include "model/score/TScoreContext.h"

#include <juce_events/juce_events.h>

#include <vector>

class CScoreTask;

// What the deck asks of the transport bar and the views above it; a
// missing entry skips its step.
struct TTapeDeckLinks
{
    // The transport's replay flag ("Set Replay").
    bool (*isReplayOn) () = nullptr;
    // Lights the transport's record button or puts it out.
    void (*showRecordLit) (bool lit) = nullptr;
    // Brings the transport's play buttons and the main view up to date.
    void (*refreshTransport) () = nullptr;
};

extern TTapeDeckLinks gTapeDeckLinks;

class CTapeDeck : public juce::Timer
{
public:
    static constexpr int CMD_REWIND = 0x3000;
    static constexpr int CMD_PLAY_FROM_START = 0x3001;
    static constexpr int CMD_PLAY = 0x3002;
    static constexpr int CMD_STOP = 0x3003;
    static constexpr int CMD_RECORD = 0x3004;
    // The recording progress timer, ms.
    static constexpr int TIMER_MS = 100;
    // The track kind of drum tracks.
    static constexpr int DRUM_TRACK = 3;

    CTapeDeck() = default;
    ~CTapeDeck() override;

    // The transport commands 0x3000-0x3004 on the current score (nothing
    // without one). While a run goes on any command stops it; otherwise
    // rewind moves the cursor to the score's start, and play from start,
    // play and record start a run (not on a score without tracks or
    // measures). Other ids do nothing.
    void HandleTransportCommand (int command);
    // Sets up a run from the cursor and gPlayState: count-in, start
    // position, video seek, the "Record" task and the take, the play range,
    // track flags, lead-in, the interpreter, the count-in clicks, the
    // metronome and the drum replacement.
    void Prepare();
    // Starts the clock with an empty input queue and the deck's timer;
    // commits begin at the start measure.
    void Start();
    // Ends the run: the cursor goes to the play position; a recording is
    // committed, split between staves, notated and left as its task, or
    // taken back whole when it failed.
    void Stop();
    // Commits the recorded input of every measure from the next bar up to
    // upToBar (measures appended as needed); false when a measure cannot be
    // appended or the take fails. Nothing without the undo task.
    bool CommitBars (int upToBar);
    // Copies a recording range: first track, start measure, start tick,
    // last track, end measure, end tick.
    void SetRange (const int range[6]);
    // Whether start measure <= measure <= end measure.
    bool IsInRange (int measure) const;

    // Recording progress: commits the measures played, and with the range
    // flag lights the record button inside the range.
    void timerCallback() override;

    std::int32_t m_nextBar = 0;         // first measure not yet committed
    std::int32_t m_runState = 0;        // gPlayState at the start: 1 playing, 2 recording
    std::int32_t m_track = 0, m_voice = 0, m_staff = 0;
    std::int32_t m_startBar = 0, m_startTick = 0;
    std::int32_t m_splitPitch = -1;     // "SplitPitch" when "SplitEnabled", else -1
    std::int32_t m_countInTicks = 0;
    TScoreContext m_context {};
    // First track, start measure, start tick, last track, end measure, end
    // tick; 0x7FFF, 0x7FFF is an open end.
    int m_playRange[6] = { 0, 0, 0, 127, 0x7FFF, 0x7FFF };
    CRecordTake m_take;
    CScoreTask* m_pUndoTask = nullptr;  // "Record", on the score's undo list
    bool m_drumReplace = false;
    std::vector<int> m_replacePitches;
    // While the stop commits: the measure and tick playback stopped at; -1 otherwise.
    std::int32_t m_stopBar = -1, m_stopTick = 0;

private:
    // The count-in in measures; with the range flag a pre-roll of
    // "CountBars" measures moves the start (and cursor) back.
    int ChooseCountIn();
    // The cursor's measure and clock made a start: past a measure's end to
    // the next one, after its pickup gap, down to a multiple of 120.
    void ChooseStartPosition();
    // Asks the video to seek to the start's time.
    void SeekVideo();
    // The "Record" task, the armed track and the take.
    void BeginRecording();
    // The interpreter's range, from a selection of measures when there is one.
    TPlayerRange ChoosePlayRange();
    // How many ticks before the first measure's start its earliest item lies.
    int LeadIn() const;
    // The selected drum heads a drum recording replaces.
    void ChooseDrumReplacement();
    // Deletes what the take replaces in a committed track-bar.
    void ClearReplacedItems (int bar);
    // The committed measures' raw notes split between the two staves.
    void SplitCommittedStaves (int lastBar);
    // Notates the committed measures; false when notation ran out of memory.
    bool NotateTake (int lastBar);
    // The transient mark of the committed items cleared.
    void ClearCommittedMarks (int lastBar);
    // Undoes and drops the "Record" task.
    void TakeBackRecording();
    // Puts the cursor at a measure and clock of the current track.
    static void MoveCursor (int measure, int clock);
};

// The program's one tape deck; null before the main view makes it and after
// the main view deletes it.
extern CTapeDeck* gTapeDeck;

// The measure at which the current recording started.
extern int gRecordStartBar;

// The play range came from a selection of measures (set at a recording's
// start, cleared at its stop).
extern bool gRangeFromSelection;

// Set while a run is started for an audio export of the whole score: a
// selection of measures then does not narrow what is played (the export
// starts the transport and restores this through a scoped setter).
extern bool gPlayIgnoresSelection;

// Whether the page view marks a track-bar as being recorded: the recorded
// track's measures from gRecordStartBar through the cursor's measure that
// lie in the deck's range, while gPlayState is 2.
bool IsTrkBarBeingRecorded (int track, int measure);

// Gives a transport command to the deck, when there is one.
void HandleDeckCommand (int command);

// No recording start, no selection range, no links.
void ResetTapeDeckState();
