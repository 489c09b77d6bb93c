#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A film (or sound file) played through GStreamer and drawn into the
// component: the framework has no movie component on Linux. The file is
// opened paused on its first frame; the frames come from an application sink
// on GStreamer's streaming thread and are painted, scaled into the bounds
// with their proportions kept, on the message thread. The sound goes to the
// sink named by gMovieAudioSink. Everything here is for the message thread.
class CMovieComponent : public juce::Component,
                        private juce::AsyncUpdater,
                        private juce::Timer
{
public:
    // The quietest volume: -100 dB, silence.
    static constexpr int MIN_VOLUME = -10000;

    CMovieComponent();
    ~CMovieComponent() override;

    // Opens the file paused at its start (closing any film first); false
    // when it is no file or GStreamer cannot play it.
    bool LoadMovie (const juce::File& file);
    // Stops and forgets the film.
    void CloseMovie();
    bool IsMovieOpen() const;
    // The file loaded (none when nothing is).
    juce::File GetMovieFile() const;

    // Starts playing (from the start again when it had played to its end).
    void Play();
    // Stops where it is; the position is kept.
    void Stop();
    // Playing and not yet at its end.
    bool IsPlaying();

    // The position and the length, in seconds (0 without a film).
    double GetPosition();
    double GetDuration();
    // Moves to a time in seconds (0 and more, cut at the length); a paused
    // film shows the frame there before this returns.
    void SetPosition (double seconds);

    // The picture's own size in pixels; 0 x 0 without a picture (a sound
    // file, or nothing loaded).
    void GetMovieSize (int& width, int& height) const;

    // The sound's volume in hundredths of a decibel, MIN_VOLUME (silent) to
    // 0 (full); kept across films.
    void SetVolume (int hundredthsOfDb);
    int GetVolume() const;
    // The same as a fraction: 0 is MIN_VOLUME, 1 is 0, linear in between.
    void SetMovieVolume (float fraction);
    float GetMovieVolume() const;
    // The gain the pipeline plays the sound at: 10^(dB / 20), 0 at
    // MIN_VOLUME; 0 without a film.
    double GetAppliedGain() const;

    // Whether a frame has arrived, and a copy of the last one.
    bool HasFrame() const;
    juce::Image GetFrame() const;

    // Black, and the last frame scaled into the bounds and centred.
    void paint (juce::Graphics& g) override;

private:
    struct TPipeline;

    // A frame arrived: the component paints it.
    void handleAsyncUpdate() override;
    // Reads the bus now and then while a film is open.
    void timerCallback() override;
    // Takes the pipeline's messages: the end of the film and errors stop it.
    void ReadBus();
    // Waits (at most the milliseconds) until a state change is complete;
    // false on an error or when the time ran out.
    bool WaitForStateChange (int milliseconds);

    std::unique_ptr<TPipeline> m_pipeline;
    juce::File m_file;
    bool m_playing = false;
    bool m_atEnd = false;
    double m_position = 0.0;   // seconds, the last known
    double m_duration = 0.0;   // seconds
    int m_volume = 0;          // hundredths of a decibel
};

// The GStreamer sink the films' sound goes to: "autoaudiosink" (the
// desktop's default output); tests name "fakesink".
extern juce::String gMovieAudioSink;

// Back to the desktop's default output.
void ResetMovieAudio();
