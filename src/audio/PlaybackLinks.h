#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// What the MIDI hub and the playback interpreter ask of modules built later
// or above them: the audio export, the on-screen keyboard and the answers
// of the instrument device definitions. Each link is filled by the module
// that owns the work; until then the wrappers below answer as the program
// does without it (a message is dropped and counted as sent, no export
// runs, a port has no device definition). The volume controller a device names comes
// from the device look-ups (devices/DeviceLookups).
struct TPlaybackLinks
{
    // Whether an audio export runs, and its end.
    std::function<bool()> exportRunning;
    std::function<void()> stopAudioExport;
    // (port, device id, device index, channel) -> the key that ends a key switch.
    std::function<int (int, int, int, int)> getSustainController;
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
void StopAudioExport();
int GetSustainController (int port, int deviceId, int deviceIndex, int channel);
void SetMidiMeterLevel (int track, int velocity);

// No links set.
void ResetPlaybackLinks();
