#pragma once

class CQueue;

// The MIDI hub: it takes the input devices' messages (through the input
// queue) to step entry, recording and MIDI thru, and sends to the outputs.
// Until the hub's work is built it holds its flags and gives the input
// queue its buffer.
class CMidi
{
public:
    static constexpr int INPUT_QUEUE_CAPACITY = 16000;

    // Gives the queue its 16000-byte buffer and empties it.
    explicit CMidi (CQueue& inputQueue);
    // Clears the flags and stops playback.
    ~CMidi();

    bool IsRunning() const { return m_bRun; }
    bool IsMidiInputOn() const { return m_bMidiInput; }

    // No more input is taken from the devices (before the engine goes).
    void StopMidiInput() { m_bMidiInput = false; }

    // The flags as construction leaves them.
    void ResetFlags();

private:
    bool m_bRun = true;          // the hub works
    bool m_bMidiInput = false;   // MIDI input is taken
    bool m_bAfterInput = true;   // the flag after it, on at start
};

// The hub and its input queue; the queue is made before the hub.
extern CQueue* gMidiInQueue;
extern CMidi* gMidi;

// Empties the queue and sets the hub's flags back.
void ResetMidiHub();
