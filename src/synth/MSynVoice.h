#pragma once

struct MSynVoiceInfo;

// The voice base of the synthesizer's voice pool: one note of one part,
// matched by its owner (the part's record) and key. States: 0 idle,
// 1 starting, 2 sounding, 3 released, 4 held by the sustain pedal. The
// wavetable voice gives the start, release, update and render steps their
// meaning; here they do nothing.
class MEftFilSvLpGs;

class MSynVoice
{
public:
    enum TState
    {
        kIdle, kStarting, kSounding, kReleased, kHeld
    };

    MSynVoice (int outputCount, int busCount) : m_outputCount (outputCount), m_busCount (busCount) {}
    virtual ~MSynVoice() = default;

    MSynVoice (const MSynVoice&) = delete;
    MSynVoice& operator= (const MSynVoice&) = delete;

    virtual int Init();
    // A rate of 0 or less is 44100 Hz; the millisecond counts follow it.
    virtual int SetSampleRate (float hertz);
    virtual int SetBlockSize (int samples);
    virtual int NoteOn (const MSynVoiceInfo* owner);
    // Releases the voice when it plays the owner's current note (force:
    // any held or sounding note of the owner); 1 on a match.
    virtual int NoteOff (const MSynVoiceInfo* owner, int force);
    // Fades the voice out quickly; the fade's length in samples, 0 when the
    // voice went idle at once.
    virtual int FastRelease() { return 0; }
    virtual void UpdatePitch (const MSynVoiceInfo*) {}
    virtual void UpdateLevels (const MSynVoiceInfo*) {}
    virtual void UpdateVibrato (const MSynVoiceInfo*) {}
    virtual void UpdateCutoff (const MSynVoiceInfo*) {}
    virtual void UpdateResonance (const MSynVoiceInfo*) {}
    virtual void Start();
    virtual void ReleasePitch() {}
    virtual void RenderOscillator (int) {}
    virtual void StartVolume();
    virtual void ReleaseVolume() {}
    // Adds the voice into the bus targets (null targets are skipped).
    virtual void MixOut (float* const*, int) {}
    virtual void StartFilter();
    virtual void ReleaseFilter() {}
    virtual void RenderFilter (int) {}
    // The filter's controls for the block (its envelope and LFO), leaving
    // the filtering itself to the caller: the low-pass to run over the
    // voice's signal, or null when there is none (the work is then done).
    virtual MEftFilSvLpGs* PrepareFilter (int n, float*& signal)
    {
        RenderFilter (n);
        signal = nullptr;
        return nullptr;
    }

    int GetState() const { return m_state; }
    void SetState (int state) { m_state = state; }
    const MSynVoiceInfo* GetOwner() const { return m_pOwner; }
    int GetKey() const { return m_key; }
    int GetNoteInstance() const { return m_noteInstance; }
    int GetExclusiveClass() const { return m_exclusiveClass; }
    bool IsRendered() const { return m_rendered != 0; }
    void SetRendered() { m_rendered = 1; }
    // Sounding, released or held: a voice that renders.
    bool IsAudible() const { return m_state == kSounding || m_state == kReleased || m_state == kHeld; }

protected:
    int m_outputCount;
    int m_busCount;
    int m_state = kIdle;
    const MSynVoiceInfo* m_pOwner = nullptr;
    int m_key = 0;
    int m_startKey = 0;
    int m_velocity = 0;
    int m_noteInstance = 0;
    int m_pitchMask = 0;
    int m_exclusiveClass = -1;
    int m_amplitudeMask = 0;
    int m_ms10 = 0, m_ms15 = 0, m_ms50 = 0, m_ms1000 = 0;   // samples
    int m_filterMask = 0;
    int m_rendered = 0;
    float m_sampleRate = 44100.0f;
    int m_blockSize = 1024;
};
