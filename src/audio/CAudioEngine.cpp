#include "audio/CAudioEngine.h"

#include "audio/CMidi.h"

CAudioEngine* gAudioEngine = nullptr;

// Published at once.
CAudioEngine::CAudioEngine()
{
    gAudioEngine = this;
}

// Unpublished.
CAudioEngine::~CAudioEngine()
{
    if (gAudioEngine == this)
        gAudioEngine = nullptr;
}

// Input stops first: a device callback must not reach a deleted engine.
void DeleteAudioEngine()
{
    if (gMidi != nullptr)
        gMidi->StopMidiInput();

    delete gAudioEngine;
    gAudioEngine = nullptr;
}
