#include "synth/MSynVoice.h"

#include "synth/MSynVoiceInfo.h"

// The stored rate and size again; idle.
int MSynVoice::Init()
{
    int result = SetSampleRate (m_sampleRate);

    if (result == 0)
        result = SetBlockSize (m_blockSize);

    m_state = kIdle;
    return result;
}

// Stores the rate and the 10, 15, 50 and 1000 ms counts.
int MSynVoice::SetSampleRate (float hertz)
{
    if (hertz <= 0.0f)
        hertz = 44100.0f;

    m_sampleRate = hertz;
    m_ms10 = static_cast<int> (hertz * 10.0f / 1000.0f);
    m_ms15 = static_cast<int> (hertz * 15.0f / 1000.0f);
    m_ms50 = static_cast<int> (hertz * 50.0f / 1000.0f);
    m_ms1000 = static_cast<int> (hertz);
    return 0;
}

// Stores the block size; 0 or less is 1024.
int MSynVoice::SetBlockSize (int samples)
{
    m_blockSize = samples <= 0 ? 1024 : samples;
    return 0;
}

// Starts the owner's current note.
int MSynVoice::NoteOn (const MSynVoiceInfo* owner)
{
    m_state = kStarting;
    m_pOwner = owner;
    Start();
    StartFilter();
    StartVolume();
    m_rendered = 0;
    m_state = kSounding;
    return 0;
}

// The latest notes of a key are released first; a voice never rendered
// goes idle without a release.
int MSynVoice::NoteOff (const MSynVoiceInfo* owner, int force)
{
    if (owner == nullptr || owner != m_pOwner)
        return 0;

    const bool matches = force == 0
                             ? m_state == kSounding && m_key == owner->key && m_noteInstance + 1 >= owner->noteInstance
                             : m_state == kSounding || m_state == kHeld;

    if (! matches)
        return 0;

    if (m_rendered)
    {
        ReleasePitch();
        ReleaseVolume();
        ReleaseFilter();
    }
    else
    {
        m_state = kIdle;
    }

    return 1;
}

// Key, velocity and pitch features from the owner.
void MSynVoice::Start()
{
    m_key = m_pOwner->key;
    m_startKey = m_pOwner->key;
    m_noteInstance = m_pOwner->noteInstance;
    m_pitchMask = m_pOwner->pitchMask;
    m_exclusiveClass = -1;
    m_velocity = m_pOwner->velocity;
}

// Amplitude features from the owner, then the bus levels.
void MSynVoice::StartVolume()
{
    m_amplitudeMask = m_pOwner->amplitudeMask;
    UpdateLevels (m_pOwner);
}

// Filter features from the owner.
void MSynVoice::StartFilter()
{
    m_filterMask = m_pOwner->filterMask;
}
