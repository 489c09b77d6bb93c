#pragma once

#include <array>
#include <cstdint>

// The record of one synthesizer part that the voice pool matches voices by
// (its address is the part's identity). Attenuations in cB, pitch in cents;
// controller offsets are the controller value − 64. The values are set by
// the part; voices copy what they need when a note starts.
struct MSynVoiceInfo
{
    // Bits of the feature masks.
    enum : int
    {
        kPitchEnvelope = 2, kPitchLfo = 4,
        kTremolo = 4,
        kFilterOn = 1, kFilterEnvelope = 2, kFilterLfo = 4
    };

    int port = 0;
    int channel = 0;
    int key = 60;                   // the key of the note being started or stopped
    int noteInstance = 0;           // held notes of that key on the part at the event
    int stacking = 1;               // 0: a new note cuts every voice of its key
    int rhythm = 0;                 // 1: the part plays a rhythm map
    int mono = 0;
    int pitchMask = 7;
    int amplitudeMask = 7;
    int filterMask = 7;
    int velocity = 127;             // after the part's velocity curve
    int velocityAttenuation = 0;    // cB
    std::array<int, 4> busAttenuation {};  // cB: left, right (before the pan law), reverb send, chorus send
    int reserved = 0;
    int keyShift = 0;               // semitones, -24..24
    int pitchOffset = 0;            // cents: bend, tuning and master tune
    int portamentoSourceKey = 255;  // 255: none
    int portamentoOn = 0;
    int portamentoTime = 0;         // CC 5
    int cutoffOffset = 0;
    int resonanceOffset = 0;
    int volumeAttackOffset = 0, volumeDecayOffset = 0, volumeSustainOffset = 0, volumeReleaseOffset = 0;
    int filterAttackOffset = 0, filterDecayOffset = 0, filterSustainOffset = 0, filterReleaseOffset = 0;
    int modulation = 0;             // CC 1
    int vibratoRateOffset = 0, vibratoDepthOffset = 0, vibratoDelayOffset = 0;
    int panPosition = 0;            // -500 (left) .. 500 (right), tenths of a percent: CC 10 and master pan
};
