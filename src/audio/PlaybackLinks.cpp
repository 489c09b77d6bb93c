#include "audio/PlaybackLinks.h"

#include "audio/CAudioEngine.h"

TPlaybackLinks gPlaybackLinks;

// To the engine; without one the message goes nowhere.
void RouteMidiEvent (int port, int bus, const juce::MidiMessage& message)
{
    if (gAudioEngine != nullptr)
        gAudioEngine->RouteMidiEvent (port, bus, message);
}

// To the engine's play head, when there is one.
void SetPlayHeadTempo (int tempo, int numerator, int denominator, int frameRate)
{
    if (gAudioEngine != nullptr)
        gAudioEngine->SetTempoAndMeter (tempo, numerator, denominator, frameRate);
}

// No export runs until the exporter says so.
bool AudioExportRunning()
{
    return gPlaybackLinks.exportRunning && gPlaybackLinks.exportRunning();
}

// Ends a running export.
void StopAudioExport (bool keepFile)
{
    if (gPlaybackLinks.stopAudioExport)
        gPlaybackLinks.stopAudioExport (keepFile);
}

// The track strip's meter, when the mixer shows one.
void SetMidiMeterLevel (int track, int velocity)
{
    if (gPlaybackLinks.setMidiMeterLevel)
        gPlaybackLinks.setMidiMeterLevel (track, velocity);
}

// Every link unset.
void ResetPlaybackLinks()
{
    gPlaybackLinks = TPlaybackLinks {};
}
