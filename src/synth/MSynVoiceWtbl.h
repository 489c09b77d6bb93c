#pragma once

#include "synth/MSynVoiceWtblBase.h"

#include <array>
#include <cstdint>

// A wavetable voice: plays one region's sample for one note of one part,
// at its pitch (cents from the root key, the part's offset, glide, pitch
// envelope and LFOs), through its filter (GS cutoff index with envelope
// and LFO) and its volume envelope and tremolo into the four buses.
// Attenuations inside the voice are in eighth-cB (7680 = silence).
class MSynVoiceWtbl : public MSynVoiceWtblBase
{
public:
    static constexpr int kMinAttenuation = -7680;   // eighth-cB, amplitude table start
    static constexpr int kMaxAttenuation = 23040;   // eighth-cB, amplitude table end
    static constexpr int kMaxPitch = 12000;         // cents, pitch-step table bound

    MSynVoiceWtbl (int outputCount, int busCount) : MSynVoiceWtblBase (outputCount, busCount) {}

    int NoteOff (const MSynVoiceInfo* owner, int force) override;
    int FastRelease() override;
    void UpdatePitch (const MSynVoiceInfo* owner) override;
    void UpdateLevels (const MSynVoiceInfo* owner) override;
    void UpdateVibrato (const MSynVoiceInfo* owner) override;
    void UpdateCutoff (const MSynVoiceInfo* owner) override;
    void UpdateResonance (const MSynVoiceInfo* owner) override;
    void Start() override;
    void ReleasePitch() override;
    void RenderOscillator (int n) override;
    void StartVolume() override;
    void ReleaseVolume() override;
    void MixOut (float* const* targets, int n) override;
    void StartFilter() override;
    void ReleaseFilter() override;
    void RenderFilter (int n) override;
    MEftFilSvLpGs* PrepareFilter (int n, float*& signal) override;

    // Mono mode: glides this voice to the new key (255: the owner's key)
    // when it plays the released key; 1 when it took the note.
    virtual int Legato (const MSynVoiceInfo* owner, int newKey, int releasedKey);
    virtual int NoteOnRegion (const MSynVoiceInfo* owner, const MSynRegionWtbl* region);
    virtual int AttackSamples (int offset, int timecents, int scale, int velocity) const;
    virtual int HoldSamples (int timecents, int keyScale, int key) const;
    virtual int DecaySamples (int offset, int timecents, int keyScale, int key, int sustain, int full) const;
    virtual int SustainLevel (int offset, int level, int full, int linear) const;
    virtual int ReleaseSamples (int offset, int timecents, int distance, int full) const;

    // Gain of an attenuation in eighth-cB: 10^(-x/1600) / 32767; below the
    // table the first entry, above it silence.
    static float Amplitude (int attenuation);
    // Playback step of a pitch in cents, 14 fraction bits, held to ±12000.
    static int PitchStep (int cents);

    bool IsGliding() const { return m_glideRemaining > 0; }
    std::int64_t GetPosition() const { return m_position; }

private:
    // Whether the voice may take an update from owner.
    bool Takes (const MSynVoiceInfo* owner) const
    {
        return owner == m_pOwner && m_state >= kStarting && m_state <= kHeld;
    }
    // The vibrato's amplitude from the region and the owner.
    void StartVibrato();
    // Adds the glide ramp, or the finished glide's key offset, to the pitch.
    void ApplyGlide (int n, bool& varying, int& constantPitch);
    // The playback loop with a constant step, or the modulation track's.
    void Play (int n, bool varying, int constantPitch);
    // A release ramp of an envelope back to its start.
    void ReleaseEnvelope (MEftTrnEg& envelope, int releaseOffset, int releaseTime, int depth);
    // The bank's time in samples, moved by the part's GS offset.
    int OffsetSamples (int offset, int timecents) const;
};
