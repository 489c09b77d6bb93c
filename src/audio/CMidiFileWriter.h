#pragma once

// A score written as a format 1 Standard MIDI File of 480 ticks per quarter:
// a conductor track of the title, meters and tempos in play order, then one
// track per exported score track holding what playback would play, got by
// running the playback interpreter tick by tick with a CMidiRedirect in
// place of the program's MIDI hub. The file is written beside the target
// and then replaces it. No event relies on running status.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class CScore;

// The interpreter as the writer drives it over one track; the real one
// unless a test installs a stand-in.
struct TMidiExportPlayer
{
    // Starts a run over one track from the first bar, its set-up sent.
    void (*start) (CScore& score, int track) = nullptr;
    // Whether the run has passed the score's last bar.
    bool (*atEnd) (CScore& score) = nullptr;
    // Packs the next bar (called every 120 ticks).
    void (*pack)() = nullptr;
    // Sends the events due on this tick and moves on by one.
    void (*playDueEvents)() = nullptr;
    // Ends the track's sounding notes.
    void (*silence) (int track) = nullptr;
};

extern TMidiExportPlayer gMidiExportPlayer;
// 1 while a MIDI file is being written, 0 otherwise.
extern int gPlaybackMode;

// The real interpreter in gMidiExportPlayer, the playback mode 0.
void ResetMidiFileWriter();

class CMidiFileWriter
{
public:
    static constexpr int DIVISION = 480;
    static constexpr int MAX_NAME_BYTES = 255;
    static constexpr int MAX_PORT_NAME_BYTES = 254;
    static constexpr int MAX_LYRIC_BYTES = 250;
    // The event buffer starts at a quarter of the score's size, at least this.
    static constexpr int MIN_BUFFER = 4096;

    explicit CMidiFileWriter (CScore& score);
    ~CMidiFileWriter();
    CMidiFileWriter (const CMidiFileWriter&) = delete;
    CMidiFileWriter& operator= (const CMidiFileWriter&) = delete;

    // The whole file: 0 written (or nothing to write), 2 out of memory,
    // otherwise the program's last error code. Hub, playback mode and the
    // tracks' play flags are as before on every way out.
    int WriteMidiFile (const juce::File& target);

    void WriteMidiHeader();
    // The title, the meters and the tempos in play order, repeats unfolded.
    void WriteMidiConductor();
    // One score track as the interpreter plays it.
    void WriteMidiTrack (int track);
    // The end-of-track event, then the chunk into the file.
    void EndMidiTrack();
    // The delta since the last event; every event writer calls it first.
    void WriteMidiDelta();
    // A tempo in hundredths of a quarter per minute (1000-30000).
    void WriteMidiTempo (int tempo);
    // A time signature; the click in ticks.
    void WriteMidiTimeSig (int numerator, int denominator, int click);
    void WriteMidiBytes (const std::uint8_t* bytes, int count);
    void WriteMidiVarLen (std::uint32_t value);
    // A meta event (delta, FF, type, var-len length, data).
    void WriteMidiMeta (int type, const std::uint8_t* data, int count);
    // A text meta event of at most maxBytes Latin-1 bytes.
    void WriteMidiText (int type, const juce::String& text, int maxBytes);
    // A syllable, a space after it unless joined; an empty one after it at the end of a word.
    void WriteMidiLyric (const juce::String& text, bool joined, bool end);
    // A key signature of a key code (0 C, 1-7 flats, 8-14 sharps).
    void WriteMidiKeySig (int keyCode);

    // The bytes of the track being written, not yet in the file.
    std::vector<std::uint8_t> GetEventBytes() const { return std::vector<std::uint8_t> (m_buffer, m_buffer + m_used); }

    std::int32_t m_currentTick = 0;
    std::int32_t m_lastTick = 0;

private:
    // Appends bytes to the file; a failure is remembered.
    void AppendToFile (const void* bytes, size_t count);
    // Makes room for n more bytes in the event buffer; false when refused.
    bool Reserve (size_t n);

    CScore& m_score;
    std::uint8_t* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    std::int16_t m_numTracks = 1;
    juce::OutputStream* m_out = nullptr;
    bool m_failed = false;
};

// The export command: the current score into the file; alerts on failure.
// "SendSync" is off while it runs. False when nothing could be written.
bool ExportMidiFile (const juce::File& target);
// The same for a given score.
bool ExportMidiFile (CScore& score, const juce::File& target);
