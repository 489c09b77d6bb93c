#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// What the MIDI hub and the playback interpreter ask of modules above
// them: the audio export, the on-screen keyboard and the track
// strip's meter. Each link is filled by the module that owns the work;
// until then the wrappers below answer as the program does without it (a
// message is dropped and counted as sent, no export runs). The volume
// controller a device names comes from the device look-ups
// (devices/DeviceLookups), a voice's sustain key switch from its track
// (CTrack::GetSustainController).
struct TPlaybackLinks
{
    // Whether an audio export runs.
    std::function<bool()> exportRunning;
    // (keep the file): the export's end; false drops the file (an older one
    // of its name stays).
    std::function<void (bool)> stopAudioExport;
    // (track, velocity): the track strip's meter; velocity 0 releases it.
    std::function<void (int, int)> setMidiMeterLevel;
    // Gives a device's note to the on-screen keyboard, which shows it and
    // plays it back as its own input; false (the note not taken) while the
    // keyboard window is hidden or absent.
    std::function<bool (const juce::MidiMessage&)> showInputOnKeyboard;
};

extern TPlaybackLinks gPlaybackLinks;

// The audio engine's routing and play head (gAudioEngine); without an
// engine a message is dropped and the tempo goes nowhere.
void RouteMidiEvent (int port, int bus, const juce::MidiMessage& message);
void SetPlayHeadTempo (int tempo, int numerator, int denominator, int frameRate);

// The links, each answering as described above while unset.
bool AudioExportRunning();
void StopAudioExport (bool keepFile);
void SetMidiMeterLevel (int track, int velocity);

// No links set.
void ResetPlaybackLinks();
