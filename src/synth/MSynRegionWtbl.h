#pragma once

#include <cstdint>

// One sample header of a bank, as the region filler reads it. Addresses in
// samples from the start of the bank's sample data.
struct TWtblSampleHeader
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
    std::uint32_t sampleRate = 0;   // Hz; 0 is taken as the output rate
    std::uint8_t originalKey = 255; // key number of the recording's pitch
    std::int8_t correction = 0;     // cents
};

// The bank's generator operators that a region reads, by number.
enum : int
{
    kGenStartOffset = 0, kGenEndOffset = 1, kGenLoopStartOffset = 2, kGenLoopEndOffset = 3,
    kGenStartCoarse = 4, kGenModLfoToPitch = 5, kGenVibLfoToPitch = 6, kGenModEnvToPitch = 7,
    kGenCutoff = 8, kGenQ = 9, kGenModLfoToCutoff = 10, kGenModEnvToCutoff = 11, kGenEndCoarse = 12,
    kGenModLfoToVolume = 13, kGenChorusSend = 15, kGenReverbSend = 16, kGenPan = 17,
    kGenModLfoDelay = 21, kGenModLfoFreq = 22, kGenVibLfoDelay = 23, kGenVibLfoFreq = 24,
    kGenModEnvDelay = 25, kGenModEnvAttack = 26, kGenModEnvHold = 27, kGenModEnvDecay = 28,
    kGenModEnvSustain = 29, kGenModEnvRelease = 30, kGenKeyToModEnvHold = 31, kGenKeyToModEnvDecay = 32,
    kGenVolEnvDelay = 33, kGenVolEnvAttack = 34, kGenVolEnvHold = 35, kGenVolEnvDecay = 36,
    kGenVolEnvSustain = 37, kGenVolEnvRelease = 38, kGenKeyToVolEnvHold = 39, kGenKeyToVolEnvDecay = 40,
    kGenInstrument = 41, kGenKeyRange = 43, kGenVelRange = 44, kGenLoopStartCoarse = 45,
    kGenKeyNumber = 46, kGenVelocity = 47, kGenAttenuation = 48, kGenLoopEndCoarse = 50,
    kGenCoarseTune = 51, kGenFineTune = 52, kGenSampleId = 53, kGenSampleModes = 54,
    kGenScaleTuning = 56, kGenExclusiveClass = 57, kGenRootKey = 58,
    kGenCount = 61
};

// What a voice plays: one mono sample with its loop, its key and velocity
// range and every sound parameter in the voice's units: timecents, cents,
// centibels (cB), samples at the output rate, and GS 0..127 steps where the
// part's GS controllers offset a value. A region is filled by the bank
// reader and points into the bank's loaded image.
class MSynRegionWtbl
{
public:
    // Sets every field to its value when no generator says otherwise.
    void Reset();

    // Fills the region from the merged generators g (each limited to its
    // range), the instrument zone's own values inst (for the address
    // offsets), the sample header and the bank's sample data of dataCount
    // samples, for playback at rate Hz. Returns 0, or 1 when the region's
    // addresses leave the sample data (nothing is to be played then).
    int Fill (const int* g, const int* inst, const TWtblSampleHeader& sample, const std::int16_t* data,
              std::uint32_t dataCount, float rate);

    // 0 when key and velocity lie in the region's ranges, else 23.
    int Match (int key, int velocity) const;

    // A key-scaled envelope time: time + (scale × key) / 128, which for the
    // stored values equals the bank's time + (60 − key) × its key scale.
    static int KeyScaledTime (int time, int scale, int key);

    // The GS scales of region values.
    static int GsCutoffSteps (double cents);
    static int GsVibratoDepth (double cents);
    static int GsVibratoRate (double hertz);
    static int GsVibratoDelay (int timecents);

    // Addresses inside the bank's sample data.
    const std::int16_t* m_pStart = nullptr;
    const std::int16_t* m_pEnd = nullptr;
    const std::int16_t* m_pLoopStart = nullptr;
    const std::int16_t* m_pLoopEnd = nullptr;
    int m_sampleWidth = 16;             // bits
    int m_loopMode = 0;                 // 0 none, 1 loop, 3 loop until release

    // Envelopes: times in timecents, sustain in cB (volume) or tenths of a
    // percent (modulation); key scales as KeyScaledTime reads them. Held in
    // 32 bits: a key scale of 1200 moves a time by up to 72000.
    struct TEnvelope
    {
        int delay = -12000, attack = -12000, hold = -12000, decay = -12000;
        int sustain = 0, release = -12000;
        int velocityToAttack = 0, keyToHold = 0, keyToDecay = 0;
    };
    TEnvelope m_volEnv;
    TEnvelope m_modEnv;
    int m_modEnvToPitch = 0;            // cents
    int m_modEnvToCutoff = 0;           // GS cutoff steps

    int m_vibratoDelay = 0;             // GS
    int m_vibratoRate = 0;              // GS
    int m_vibratoDepth = 0;             // GS, signed

    int m_modLfoDelay = -12000;         // timecents
    int m_modLfoQuarterPeriod = 0;      // samples at the output rate
    int m_modLfoToPitch = 0;            // cents
    int m_modLfoToVolume = 0;           // cB
    int m_modLfoToCutoff = 0;           // GS cutoff steps

    int m_cutoff = 0;                   // GS cutoff steps minus the velocity's 17
    int m_q = 0;                        // cB
    int m_velocityToCutoff = 17;        // GS steps at full velocity
    int m_keyToCutoff = 0;

    int m_rootKey = 255;                // 255: unknown, the tuning alone sets the pitch
    int m_scaleTuning = 100;            // cents per key
    int m_tuning = 0;                   // cents

    int m_attenuation = 0;              // cB
    int m_pan = 0;                      // -500 (left) .. 500 (right), tenths of a percent
    int m_reverbAttenuation = 0;        // cB
    int m_chorusAttenuation = 0;        // cB

    int m_keyLow = 0, m_keyHigh = 127;
    int m_velocityLow = 0, m_velocityHigh = 127;
    int m_exclusiveClass = 0;
};
