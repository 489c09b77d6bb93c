#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>

class CQueue;

// The MIDI hub: every outgoing message passes through its virtual send
// operations (so a subclass can capture the whole output, as the MIDI file
// writer does), it runs the sequencer clock that turns milliseconds of audio
// into ticks of 480 per quarter note, starts and stops playback, and takes
// MIDI input. Its spin lock is entered only by the one-millisecond tick.
// Send operations return true when the message was handed on or skipped by
// rule, false when a send failed.
class CMidi : public juce::SpinLock
{
public:
    static constexpr int INPUT_QUEUE_CAPACITY = 16000;
    static constexpr int TICK_UNITS = 12500;   // tempo units per tick

    // Gives the queue its 16000-byte buffer and empties it.
    explicit CMidi (CQueue& inputQueue);
    // Clears the input flags and stops playback.
    virtual ~CMidi();

    virtual void Activate();
    virtual void Deactivate();
    virtual void MuteInput();
    virtual void UnmuteInput();
    // One message from an input device (its name) or, with an empty
    // source, from the on-screen keyboard: dropped while input is muted or
    // off; the transport keyboard's controls and machine-control messages
    // left for the transport's tick; a channel message played through to the
    // current track's output and queued for recording and step entry.
    virtual void HandleMidiInput (const juce::String& source, juce::MidiMessage message);
    virtual bool SendShortMessage (int port, int bus, int status, int data1, int data2);
    virtual bool SendMessage (int port, int bus, const juce::MidiMessage& message);
    virtual bool ResetChannel (int port, int bus, int deviceIndex, int channel);
    virtual bool SendMidiClock (int port, int bus);
    virtual bool SendSongPosition (int port, int bus, int sixteenths);
    virtual bool SendRealtime (int port, int bus, int status);
    virtual bool SendCurrentPatch();
    virtual bool SendSysEx (int port, int bus, const juce::uint8* bytes, int size);
    virtual bool SendBankProgram (int port, int bus, int channel, const juce::uint8 bytes[4]);
    virtual bool SendPackedPatch (int port, int bus, int channel, int packedPatch);
    virtual bool Lyric (const juce::String& text, bool joined, bool extra);
    virtual bool KeySignature (int unused1, int unused2, int key);
    virtual bool SetTempo (int tempo, int numerator, int denominator);
    virtual void SetClockTempo (int tempo);
    virtual void ClearInputAndStart();
    virtual void StopAndLocate();
    virtual void ClockTick();
    virtual void SetCountIn (int ticks);
    virtual void StartPlayback();
    virtual void StopPlayback();
    virtual void Unused() {}

    bool IsRunning() const { return m_bRun; }
    bool IsMidiInputOn() const { return m_bMidiInput; }
    bool IsInputMuted() const { return m_inputMuted; }
    bool IsInputEnabled() const { return m_inputEnabled; }
    bool IsClickOn() const { return m_clickOn; }
    int GetCountIn() const { return m_countInTicks; }
    bool IsResyncPending() const { return m_resync != 0.0; }

    // No more input is taken from the devices (before the engine goes).
    void StopMidiInput() { m_bMidiInput = false; }
    // Input is taken or not (the MIDI settings' switch).
    void EnableInput (bool enable) { m_inputEnabled = enable; }
    // Input messages the full queue refused since the last reset.
    int GetRefusedInputCount() const { return m_refusedInput.load(); }

    // The flags as construction leaves them.
    void ResetFlags();

    // The input activity flag, set by a device's message.
    std::atomic<bool> m_inputActivity { false };
    // The index of the input device whose message arrived last.
    std::atomic<int> m_inputDevice { 0 };

protected:
    // A capturing hub: no input queue of its own.
    CMidi();

private:
    // Where played-through input goes: port, bus, channel and the semitones
    // added to a note.
    struct TThruRouting
    {
        int port = -1;
        int bus = 0;
        int channel = 0;
        int transposition = 0;
    };

    // The metronome setting for the transport's state.
    static bool ClickSetting();
    // A controller of the transport keyboard taken as a pending control or
    // command; false for a number it does not map (an ordinary message).
    static bool TakeTransportKeyboardControl (int number, int value);
    // A machine-control system-exclusive message as the pending command.
    static void TakeMachineControl (const juce::MidiMessage& message);
    // Plays a channel message through to the current track's output, or
    // gives a device's note to the on-screen keyboard; true when the
    // keyboard took it.
    bool PlayThrough (const juce::String& source, const juce::MidiMessage& message);

    std::atomic<double> m_resync { 0.0 };
    bool m_bRun = true;          // the hub works
    bool m_bMidiInput = false;   // MIDI input is taken
    bool m_inputMuted = false;
    bool m_inputEnabled = true;
    std::atomic<bool> m_clickOn { false };
    std::atomic<int> m_countInTicks { 0 };
    int m_videoOffset = 0;       // videoFromTime at the last resync
    // The routing of the last note-on played through, which its note-off
    // follows even after the current track changed, and of the last other
    // message (MIDI input thread only).
    TThruRouting m_noteOnRouting;
    TThruRouting m_otherRouting;
    std::atomic<int> m_refusedInput { 0 };
};

// Packs the next bar on the message thread while playback runs: every
// 100 ms, every 50 ms during an audio export.
class CPackTimer : public juce::Timer
{
public:
    void timerCallback() override;
};

// The hub and its input queue; the queue is made before the hub.
extern CQueue* gMidiInQueue;
// The function that wakes the message thread to read gMidiInQueue, called
// on the input thread after each message queued there; null for none.
void SetNoteInputWake (void (*wake)());
extern CMidi* gMidi;

// The clock's state, shared by the message thread and the audio thread.
extern std::atomic<CPackTimer*> gPackTimer;
extern std::atomic<double> gSongTime;           // ms of score time at the notated tempo
extern std::atomic<int> gTickAccumulator;       // tempo units towards the next tick
extern std::atomic<double> gMidiClockCount;     // MIDI clocks since the song position
extern std::atomic<int> gVideoStartAt;          // song time to start the video; < 0 pre-roll
extern std::atomic<bool> gVideoStarted;
extern std::atomic<bool> gVideoStartRequest;
extern std::atomic<bool> gVideoStopRequest;
extern std::atomic<double> gVideoSeekSeconds;   // -1 none
extern std::atomic<double> gVideoChaseSeconds;  // -1 none
// The port that receives MIDI clock, song position and start/stop (-1 none).
extern std::atomic<int> gSyncPort;

// The audio thread's one entry: ticks the clock under the hub's lock.
void SequencerTick();

// Stops playback, empties the queue and sets the hub's and clock's state back.
void ResetMidiHub();
