#pragma once

#include "audio/CControllerRamps.h"
#include "audio/TapeDeckSeams.h"

#include "model/items/TPlayback.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <vector>

class CScore;
struct CBar;
struct CBarItem;
struct CTrack;
struct TPlaybackRequest;

// One packed playback event, taken from the player's pool and kept in a
// list ordered by tick.
struct TPlayEvent
{
    // Values of kind.
    static constexpr int NOTE = 144;
    static constexpr int LYRIC = 247;
    static constexpr int SWITCH_NOTE = 248;
    static constexpr int PROGRAM = 249;
    static constexpr int OUTPUT_SWITCH = 250;
    static constexpr int PAUSE = 251;
    static constexpr int KEY_SIGNATURE = 252;
    static constexpr int TEMPO = 253;
    static constexpr int SHORT_MESSAGE = 254;
    static constexpr int BAR_MARKER = 255;

    TPlayEvent* next = nullptr;
    std::int32_t tick = 0;
    std::int32_t port = 0;
    std::int32_t bus = 0;
    std::int32_t aux = 0;        // a controller ramp's step: the ramp's id
    std::uint8_t sounding = 0;   // note-on sent; for an output switch the new value
    std::uint8_t track = 0;
    std::uint8_t voice = 0;
    std::uint8_t channel = 0;
    std::uint8_t kind = 0;
    std::uint8_t d1 = 0, d2 = 0, d3 = 0;
    std::int32_t value = 0;      // note end tick, tempo, pause, patch or bar index
};

// Values over a span of the score: seven points, start and end in bar and
// slot (1/1024 of a bar). Start bar -1 is no ramp; end 0x7fff is open.
struct TPlayRamp
{
    std::array<std::int32_t, 7> values {};
    std::int32_t startBar = -1, startSlot = 0, endBar = 0, endSlot = 0;
    std::int32_t voice = -1, staff = 0, mode = 0, spare = 0;
};

// What a switch sends and takes back: the key, program or controller.
struct TSwitchRecord
{
    std::int32_t port = 0, bus = 0, aux = 0;
    std::uint8_t channel = 0, voice = 0, onValue = 0, offValue = 0, onVelocity = 0, offVelocity = 0;

    bool IsActive() const { return onValue != 0; }
};

// The playback state of one track.
struct TTrackPlayState
{
    std::uint8_t index = 0;
    std::uint8_t sounds = 0;       // notes and messages go out
    std::uint8_t packs = 0;        // items are packed (not tablature)
    std::uint8_t recordArmed = 0;
    std::array<std::uint8_t, 8> secondOutput {};
    std::array<std::uint8_t, 8> voicePlays {};
    std::array<std::uint8_t, 7> harpStrings {};
    std::int32_t voiceCount = 0;
    std::array<TPlayRamp, 8> dynamic {}, hairpin {}, legato {}, velocityOverride {}, durationPercent {}, ottava {};
    std::array<std::int32_t, 8> switchUntil {};
    std::array<std::int32_t, 8> deviceId {}, deviceIndex {}, defaultChannel {}, channelByStaff {};
    std::array<std::int32_t, 8> port {}, bus {}, channel {}, exprPitch {}, pitchOffset {};
    std::array<TSwitchRecord, 8> noteKeySwitch {}, noteProgramSwitch {}, noteControlSwitch {};
    std::array<std::int32_t, 8> switchOff {};
    std::array<std::int32_t, 8> patch {};
    std::array<TSwitchRecord, 16> channelKeySwitch {}, channelProgramSwitch {}, channelControlSwitch {};
    std::array<TSwitchRecord, 8> latchedKeySwitch {}, latchedControlSwitch {}, latchedProgramSwitch {};
    // A bend's playback record, applied by the voice's next note.
    std::array<TPlayback, 8> nextMark {};
    CTrack* track = nullptr;
};

// What a playback record switches, at which ticks and for which voice.
struct TSwitchRequest
{
    TPlayback record {};
    std::int32_t track = 0, port = 0, bus = 0, channel = 0, voice = 0;
    std::int32_t staff = 0;   // of the item that makes the request; its ranges hold on this staff
    std::int32_t startBar = 0, endBar = 0, startPosition = 0, endPosition = 0;
    std::array<std::int32_t, 2> ticks {};
};

// The interpreter's range: tracks and bars (end bar inclusive).
struct TPlayerRange
{
    std::int32_t firstTrack = 0, startBar = 0, startTick = 0, lastTrack = 127, endBar = 0x7fff, endTick = 0x7fff;
};

// A bar and the tick inside it.
struct TBarPosition
{
    int bar = 0;
    int tick = 0;
};

// The playback interpreter: turns the main score into a time-ordered list
// of MIDI events a little ahead of the sequencer clock (message thread) and
// sends the events that fall due on each tick (audio thread). Ticks are
// 480 per quarter note, counted from the start of the bar where playback
// began. The event list is shared by both threads: every list operation
// holds a short lock, and the counters both sides touch are atomic.
//
// The player holds a run's state, the event list and the bar-start ring;
// the phases of a run are done for it by helpers that work on that state:
// CScorePlayerWalk collects (the bars in playing order, each track-bar's
// items, the chase before a start), CScorePlayerNotes and CScorePlayerItems
// interpret the items into events (notes; dynamics, ramps, tempo, switches
// and the other marks), and CScorePlayerOutput sends (the due events on
// each tick, silencing, the start-up set-up).
class CScorePlayer
{
public:
    static constexpr int POOL_SIZE = 10000;
    static constexpr int RING_SIZE = 256;
    static constexpr int STATE_COUNT = 129;
    // Pool records that only bar markers may take.
    static constexpr int MARKER_RESERVE = 4;
    // The pitch classes of the harp's seven strings in pedal order D, C, B,
    // E, F, G, A, every pedal natural.
    static constexpr std::array<std::uint8_t, 7> HARP_STRINGS { 2, 0, 11, 4, 5, 7, 9 };

    CScorePlayer();

    // Prepares and begins a run: resets all state, sends the start-up
    // messages and packs the first bar. startBar -1 is the current measure.
    void StartAt (CScore* score, const TPlayerRange& range, int startBar, int startTick, int leadIn, bool chase,
                  bool sendSetup);
    // Ends a run (stop or locate): silences every track and forgets the position.
    void Reset();
    // Sends the events that are due on this tick and moves the position on.
    void PlayDueEvents();
    // Ends every sounding note and switch of one track (-1 all); unless
    // keepChannels, every used channel is reset.
    void SilenceTracks (int track, bool keepChannels);
    // Packs the next bar (the clock's packing timer and the start); at most
    // one bar a call and never more than two bars ahead of the sound.
    void Pack (int ticks);
    // The bar to pack after a bar, following the range, its loop, repeats,
    // endings and jumps; -1 ends playback. Counts passes as it goes.
    int GetNextBar (int bar);
    // An event for an item: refused while only the records kept for bar
    // markers are left.
    TPlayEvent* AddItemEvent (int tick);
    // An item event of a kind for a voice of the track being packed, on its
    // port and bus and the channel given.
    TPlayEvent* AddVoiceEvent (int tick, int kind, int voice, int channel);
    // A control change of a voice of the track being packed; false when the pool is full.
    bool AddControlChange (int tick, int voice, int channel, int controller, int value);
    // Whether a replacing recording mutes what lies at (bar, clock) on a
    // staff of the track being packed.
    bool IsRecordMuted (int bar, int clock, int staff) const;
    // The record-mute test of a note, rest or MIDI data item of the track
    // being packed, with the recorder's filter and the recorded voice.
    bool IsReplacedByRecording (const CBarItem& item) const;

    // --- Playback records ---
    // A pause event of value tenths of a second (none while chasing).
    void AddPause (int tick, int value);
    // Channel n (one-based) for a voice, or every voice on its port; the
    // voice's default channel + 1 returns them to their own channels.
    void SwitchChannel (TTrackPlayState& state, int n, int voice, bool allVoices);
    // The value of a ramp at a bar and position (slot or clock); -1 unset.
    static int RampValue (const TPlayRamp& ramp, int bar, int position);
    // A voice's velocity dynamic at a bar and slot it has reached: its
    // level, or for an accent (mode ACCENT_LEVEL) its level on its own slot
    // and the level it leaves behind later; -1 when it leaves none.
    static int DynamicLevel (const TPlayRamp& dynamic, int bar, int slot);
    static constexpr std::int32_t ACCENT_LEVEL = 1;
    // A note's velocity after the override, dynamic and hairpin in force and
    // the articulation value X with its mode.
    static int NoteVelocity (const TTrackPlayState& state, int bar, int slot, int voice, int clock, int velocity,
                             int mode, int value);
    // The channel an item of a voice and staff plays on.
    static int ItemChannel (const TTrackPlayState& state, int voice, int staff);
    // Calls fn (voice, channel) for the item's voice (or every voice when
    // all), once per channel; false as soon as fn answers false.
    static bool ForEachItemChannel (const TTrackPlayState& state, bool all, int voice, int staff,
                                    const std::function<bool (int, int)>& fn);
    // A bar's length in clocks as playback counts it: the larger of its
    // nominal and actual length.
    static int PlayedBarLength (const CBar& bar);
    // The bar now sounding and the tick inside it.
    TBarPosition GetPlayPosition() const;
    // How often a bar was packed in this run (its passes so far).
    int GetBarPlayCount (int bar) const;
    // Copies the voices' play flags after the user changed them.
    void RefreshTrackPlayFlags();
    // Writes a bar start into the ring and presets the entry after it.
    void PushBarStart (int bar, int tick);

    // --- The event list ---
    void InitEventList();
    // A pooled event linked in after every event of an equal or earlier
    // tick; null when the pool is empty.
    TPlayEvent* AddEvent (int tick);
    void RewindEvents();
    TPlayEvent* CurrentEvent();
    TPlayEvent* NextEvent();
    // Unlinks the current event and gives it back to the pool.
    void RemoveEvent();
    // True when n more events fit below the pool's size.
    bool HasRoom (int n) const;
    int GetEventCount() const { return m_eventCount.load(); }

    TTrackPlayState& GetTrackState (int track) { return m_tracks[static_cast<size_t> (track)]; }

    // Everything as a new program has it.
    void ResetAll();

    // --- State read by the clock and the transport ---
    std::atomic<bool> ended { false };
    std::atomic<bool> endPacked { false };
    std::atomic<bool> packing { false };
    bool tempoDotted = false;
    bool bendPending = false;
    std::int32_t codaArmed = 0, fineArmed = 0;
    std::int32_t tempoUnit = 3;
    std::atomic<int> ringIndex { 0 };
    std::atomic<bool> running { false };
    bool chasing = false;
    CScore* score = nullptr;
    std::int32_t packBar = 0, packBarStart = 0, packTrack = 0;
    std::array<std::int32_t, STATE_COUNT> resume {};
    std::atomic<int> clockCount { 0 };
    std::atomic<int> now { 0 };
    std::atomic<int> ticksPlayed { 0 };
    std::atomic<unsigned> tempo { 12000 };
    std::int32_t recordStaff = -1;
    // The bar the run started in.
    std::int32_t runStartBar = 0;
    // The recorder's choice of staves: all, or only recordStaff (StartAt
    // takes the current staff when not all).
    bool recordAllStaves = true;
    std::atomic<int> playBar { 0 }, tickInBar { 0 }, barLength { 1920 };
    std::atomic<int> barsAhead { 0 };
    std::atomic<int> pauseMs { 0 };
    TPlayerRange range;
    // The drum sounds a recording replaces (their heads are not played);
    // the transport deck sets them before a run and empties them after it.
    std::vector<std::int32_t> drumPitches;
    // The texts of the packed lyric events (their value indexes it); only
    // filled while a MIDI file is written, emptied with the event list.
    std::vector<juce::String> lyricTexts;
    // The transport's loop over the range, and the recorder's switch that
    // leaves the range out for a take.
    bool loopPlayback = false;
    bool rangeOff = false;
    // A bar marker that found no record: its bar (-1 the end), added first
    // on the next call; -2 none.
    std::int32_t missedMarker = -2;
    std::int32_t missedMarkerTick = 0;

private:
    // The phases of a run, done on the state below.
    friend class CScorePlayerWalk;
    friend class CScorePlayerNotes;
    friend class CScorePlayerItems;
    friend class CScorePlayerOutput;

    // A control change event of a voice of the track being packed, controller
    // and value kept within 0-127; null when the pool is full.
    TPlayEvent* AddControlEvent (int tick, int voice, int channel, int controller, int value);
    // Leaves out the steps of a ramp from a tick on (those not yet due).
    void CutRampSteps (std::int32_t ramp, int fromTick);
    // Whether a replacing recording mutes a spanning item's start or end.
    bool IsSpanRecordMuted (const TPlaybackRequest& made, int staff) const;
    // A velocity with an articulation value applied by its mode (0 add,
    // 1 set, 2 percent).
    static int ApplyMarkValue (int velocity, int mode, int value);

    struct TRingEntry
    {
        std::atomic<int> bar { 0 };
        std::atomic<int> tick { 0 };
    };
    std::array<TRingEntry, RING_SIZE> m_ring;
    std::array<TTrackPlayState, STATE_COUNT> m_tracks {};
    std::vector<TPlayEvent> m_pool;
    TPlayEvent* m_free = nullptr;
    TPlayEvent m_head;
    TPlayEvent* m_cursor = nullptr;   // the link before the current event
    std::atomic<int> m_eventCount { 0 };
    juce::SpinLock m_listLock;
    // Where the bar-repeat replays stopped when the pool filled, one entry
    // per nesting level: level 0 is a sign of the bar being packed, level 1
    // a sign met while that sign's bars are packed again, and so on. Each
    // keeps its stage (which of the bars; -1 none) and the item place in
    // that bar, so a resumed replay goes on at every level where it stopped.
    struct TRepeatResume
    {
        int stage = -1;
        int position = 0;
    };
    static constexpr int MAX_REPEAT_DEPTH = 64;
    std::array<TRepeatResume, MAX_REPEAT_DEPTH> m_repeatResume {};
    int m_repeatDepth = 0;
    // Cross-staff arpeggios waiting for the note on the next staff.
    struct TPendingRoll
    {
        std::int32_t track = 0, bar = 0, clock = 0, voice = 0, from = 0, to = 0;
        // A roll without an attack range of its own: the clocks between two
        // heads (0 for an attack range), the rank of the note's lowest (or,
        // rolling down, highest) head in the whole roll, and the direction.
        std::int32_t step = 0, base = 0, down = 0;
    };
    std::array<TPendingRoll, 64> m_pendingRolls {};
    // Each bar's passes in this run, sized when a run starts.
    std::vector<std::uint16_t> m_barPlayCounts;
    int m_pendingRollCount = 0;
    // The controller ramps of this run, one per controller and channel.
    CControllerRamps m_controllerRamps;
};

extern CScorePlayer gScorePlayer;

// The interpreter as a new program has it.
void ResetScorePlayer();

// How many ticks before beat one a run from the score's very start must
// begin for the grace notes (and other items played before the bar line)
// at the start of the first bar to sound; 0 when none reaches before it.
int PlayLeadIn (CScore& score);
