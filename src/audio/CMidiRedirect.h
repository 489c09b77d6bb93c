#pragma once

#include "audio/CMidi.h"

class CMidiFileWriter;

// The MIDI hub while a score is written as a MIDI file: every message the
// playback interpreter sends lands in the writer's current track at the
// writer's tick, lyrics and key signatures become meta events, and tempo
// changes neither move the clock nor reach a device.
class CMidiRedirect : public CMidi
{
public:
    explicit CMidiRedirect (CMidiFileWriter& writer);

    // The message's bytes after the delta; the port is not recorded.
    bool SendMessage (int port, int bus, const juce::MidiMessage& message) override;
    // A lyric meta event (and an empty one after the last syllable of a word).
    bool Lyric (const juce::String& text, bool joined, bool extra) override;
    // A key signature meta event of the key code.
    bool KeySignature (int unused1, int unused2, int key) override;
    // Tempo marks reach the file through the conductor track only.
    bool SetTempo (int tempo, int numerator, int denominator) override;

private:
    CMidiFileWriter& m_writer;
};
