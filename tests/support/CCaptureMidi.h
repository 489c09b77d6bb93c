#pragma once

#include "audio/CMidi.h"

#include <mutex>
#include <vector>

// A MIDI hub that keeps every message it is given, with the interpreter's
// tick at the time, in place of the program's hub while it exists. It can
// refuse sends, to show what callers do with a failure.
class CCaptureMidi : public CMidi
{
public:
    struct TSent
    {
        int tick = 0;
        int port = 0;
        int bus = 0;
        std::vector<int> bytes;
    };

    CCaptureMidi();
    ~CCaptureMidi() override;

    bool SendMessage (int port, int bus, const juce::MidiMessage& message) override;
    // Kept as (tick, tempo), then stored as the hub does.
    bool SetTempo (int tempo, int numerator, int denominator) override;
    // Kept as (tick, key).
    bool KeySignature (int unused1, int unused2, int key) override;

    // The messages whose first byte is the status (any channel when the low
    // nibble is given as 0 and anyChannel is set).
    std::vector<TSent> WithStatus (int status, bool anyChannel = false) const;

    std::vector<TSent> sent;
    std::vector<std::pair<int, int>> tempos;
    std::vector<std::pair<int, int>> keys;
    // Sends still accepted before every further one is refused; -1 never refuses.
    int acceptCount = -1;

private:
    CMidi* m_previous = nullptr;
    // Sends come from the test's thread and from a ticking one.
    std::mutex m_lock;
};
