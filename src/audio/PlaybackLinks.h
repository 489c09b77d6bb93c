#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// What the MIDI hub and the playback interpreter ask of modules built later
// or above them: the metronome, the audio export and the track strip's
// meter. Each link is filled by the module that owns the work; until then
// the wrappers below answer as the program does without it (a message is
// dropped and counted as sent, no click sounds, no export runs). The
// volume controller a device names comes from the device look-ups
// (devices/DeviceLookups), a voice's sustain key switch from its track
// (CTrack::GetSustainController).
struct TPlaybackLinks
{
    // One metronome tick, the click lengths for a bar (accented, plain,
    // position in bar), and the end of a sounding click.
    std::function<void()> metronomeTick;
    std::function<void (int, int, int)> setMetronome;
    std::function<void()> silenceMetronome;
    // Whether an audio export runs, and its end.
    std::function<bool()> exportRunning;
    std::function<void()> stopAudioExport;
    // (track, velocity): the track strip's meter; velocity 0 releases it.
    std::function<void (int, int)> setMidiMeterLevel;
};

extern TPlaybackLinks gPlaybackLinks;

// The audio engine's routing and play head (gAudioEngine); without an
// engine a message is dropped and the tempo goes nowhere.
void RouteMidiEvent (int port, int bus, const juce::MidiMessage& message);
void SetPlayHeadTempo (int tempo, int numerator, int denominator, int frameRate);

// The links, each answering as described above while unset.
void MetronomeTick();
void SetMetronome (int accentTicks, int beatTicks, int position);
void SilenceMetronome();
bool AudioExportRunning();
void StopAudioExport();
void SetMidiMeterLevel (int track, int velocity);

// No links set.
void ResetPlaybackLinks();
