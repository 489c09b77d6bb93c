#pragma once

// The audio engine: devices, the plug-in graph and the player. Until it is
// built the one engine is an empty object that the main view's teardown
// deletes after MIDI input has stopped.
class CAudioEngine
{
public:
    CAudioEngine();
    ~CAudioEngine();
};

// The program's one audio engine, or null.
extern CAudioEngine* gAudioEngine;

// Stops MIDI input, deletes the engine and clears gAudioEngine (nothing
// without one), so that later teardown finds no engine.
void DeleteAudioEngine();
