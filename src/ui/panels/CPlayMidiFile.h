#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cstdint>

class CScore;
struct CTrack;

// The browser's preview of a MIDI file: the notes of the file's first track
// played through the current track's output on a 10 ms timer. The clock
// advances by tempo x 10 / 125 file ticks a tick, 880 ticks a second at the
// tempo of 110, whatever the file's own tempo and division. Only note-ons
// and note-offs are sent (a note-on of velocity 0 as a note-off).
//
// The track is kept as its score and unique id, never as a pointer: the
// preview stops by itself when the shown score is another one or the track
// no longer resolves (a track without an id: when the score's tracks came
// or went), and All Notes Off goes out only through a track of a
// score that is still open.
class CPlayMidiFile : public juce::Timer
{
public:
    static constexpr int PERIOD_MS = 10;
    static constexpr int START_TEMPO = 110;
    static constexpr int TICK_UNITS = 125;
    static constexpr int ALL_NOTES_OFF = 123;

    ~CPlayMidiFile() override;

    // Reads a Standard MIDI File; false, and nothing kept, when it cannot
    // be read or holds no track.
    bool Load (const juce::File& file);
    // Plays the first track of the loaded file through the shown score's
    // current track; false (nothing started) without a file, a score or
    // such a track.
    bool Start();
    // A running preview stops and sends All Notes Off through its track
    // while that still resolves; the file is cleared either way.
    void Stop();
    // Whether the timer runs.
    bool IsPlaying() const { return isTimerRunning(); }

    // One 10 ms step: the clock advances and the events now due are sent;
    // the end of the track, another shown score or a lost track stops it.
    void timerCallback() override;

    juce::MidiFile m_file;
    const juce::MidiMessageSequence* m_pSequence = nullptr;   // the file's first track, while playing
    int m_eventIndex = 0;
    int m_tick = 0;
    int m_tempo = START_TEMPO;
    int m_acc = 0;
    CScore* m_pScore = nullptr;      // compared only, never read, once it is not the shown score
    std::int32_t m_trackId = 0;      // the playing track's unique id
    int m_trackIndex = 0;            // its index and the score's track count at the start,
    int m_trackCount = 0;            // which tell a track whose id is -1

private:
    // The playing track, looked up again by its id: null when the score the
    // preview started with is not the shown one (with stillOpen: nor still
    // an open document) or has no track of that id.
    CTrack* FindTrack (bool stillOpen) const;
    // Sends a note event of the file through the track; others are skipped.
    static void SendEvent (CTrack& track, const juce::MidiMessage& message);
};

// The one preview, made and deleted by the browser; null without one.
extern CPlayMidiFile* gMidiPreview;
