#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The sending phase of a run, done for a CScorePlayer: on each tick of the
// audio thread the due events of the shared list go to their outputs (and
// a voice's second output), with the MIDI clock, the meters and the play
// position; at a run's start the tracks' programs, pans and volumes, and
// at its end the silencing of notes and switches. It keeps nothing of its
// own: the state lives in the player.

class CScorePlayer;
struct TPlayEvent;

class CScorePlayerOutput
{
public:
    explicit CScorePlayerOutput (CScorePlayer& player) : m_player (player) {}

    // Sends the events that are due on this tick and moves the position on.
    void PlayDueEvents();
    // Sends one message of an event, and again to the voice's second output.
    bool SendEvent (const TPlayEvent& event, const juce::MidiMessage& message);
    // Ends every sounding note and switch of one track (-1 all); unless
    // keepChannels, every used channel is reset.
    void SilenceTracks (int track, bool keepChannels);
    // Each voice's program, pan and volume for the tracks, once per output
    // and channel, then the tracks' controller settings.
    void SendInitialSetup (int firstTrack, int lastTrack);

private:
    // Walks the due events of this tick; false when a send failed.
    bool PlayEventsOfTick();
    // Sends a three- or two-byte message of an event.
    bool SendEventShort (const TPlayEvent& event, int status, int data1, int data2);

    CScorePlayer& m_player;
};
