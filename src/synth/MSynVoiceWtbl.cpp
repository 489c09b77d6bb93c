#include "synth/MSynVoiceWtbl.h"

#include "synth/MSynCurves.h"
#include "synth/MSynRegionWtbl.h"
#include "synth/MSynVoiceInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <emmintrin.h>
#include <vector>

namespace
{
    // A[x] for x = -7680..23040.
    const std::vector<float>& AmplitudeTable()
    {
        static const std::vector<float> table = []
        {
            std::vector<float> values (MSynVoiceWtbl::kMaxAttenuation - MSynVoiceWtbl::kMinAttenuation + 1);
            for (size_t i = 0; i < values.size(); ++i)
            {
                const int x = static_cast<int> (i) + MSynVoiceWtbl::kMinAttenuation;
                values[i] = static_cast<float> (std::pow (10.0, -x / 1600.0) / 32767.0);
            }
            return values;
        }();
        return table;
    }

    // P[c] for c = -12000..12000.
    const std::vector<int>& PitchStepTable()
    {
        static const std::vector<int> table = []
        {
            std::vector<int> values (2 * MSynVoiceWtbl::kMaxPitch + 1);
            for (size_t i = 0; i < values.size(); ++i)
            {
                const int c = static_cast<int> (i) - MSynVoiceWtbl::kMaxPitch;
                values[i] = static_cast<int> (std::pow (1.0005778074264526, c) * 16384.0);
            }
            return values;
        }();
        return table;
    }

    // The step of every 16-bit pitch, held to the table's ends as
    // PitchStep holds them, so the playback reads a pitch track's steps
    // without a check.
    const int* VoiceWtblStepsOfSignals()
    {
        static const std::vector<int> table = []
        {
            std::vector<int> values (65536);
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = MSynVoiceWtbl::PitchStep (static_cast<int> (i) - 32768);
            return values;
        }();
        static const int* const zero = table.data() + 32768;
        return zero;
    }

    // The gains of every sum of a bus level (0 .. kSilence - 1) and a 16-bit
    // attenuation, Amplitude's rule applied ahead (below the amplitude
    // table its first entry, past it silence), so the mix reads them
    // without a check.
    constexpr int kVoiceWtblSumLow = -32768;
    constexpr int kVoiceWtblSumHigh = 32767 + MSynVoiceWtblBase::kSilence - 1;

    const float* VoiceWtblGainsOfSums()
    {
        static const std::vector<float> table = []
        {
            std::vector<float> values (static_cast<size_t> (kVoiceWtblSumHigh - kVoiceWtblSumLow + 1));
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = MSynVoiceWtbl::Amplitude (static_cast<int> (i) + kVoiceWtblSumLow);
            return values;
        }();
        static const float* const zero = table.data() - kVoiceWtblSumLow;
        return zero;
    }

    // Adds the voice into Buses targets at their levels, each sample's gain
    // read from the table of sums: four samples at a time into each bus,
    // their gains gathered into one vector register, each target's product
    // and sum made as one sample at a time makes them.
    template <int Buses>
    void VoiceWtblMixBuses (float* const* targets, const int* levels, const std::int16_t* attenuation, const float* voice,
                            int n)
    {
        const float* gains = VoiceWtblGainsOfSums();
        int j = 0;

        for (; j + 4 <= n; j += 4)
        {
            const int a0 = attenuation[j], a1 = attenuation[j + 1], a2 = attenuation[j + 2], a3 = attenuation[j + 3];
            const __m128 samples = _mm_loadu_ps (voice + j);

            for (int bus = 0; bus < Buses; ++bus)
            {
                const float* g = gains + levels[bus];
                const __m128 gain = _mm_setr_ps (g[a0], g[a1], g[a2], g[a3]);
                float* target = targets[bus] + j;
                _mm_storeu_ps (target, _mm_add_ps (_mm_loadu_ps (target), _mm_mul_ps (gain, samples)));
            }
        }

        for (; j < n; ++j)
        {
            const int a = attenuation[j];
            const float sample = voice[j];

            for (int bus = 0; bus < Buses; ++bus)
                targets[bus][j] += gains[levels[bus] + a] * sample;
        }
    }

    // Where the playback loop stands between blocks.
    struct TVoiceWtblPlayhead
    {
        std::int64_t position;
        int phase;
        bool ended;
    };

    // The playback loop of one block, for a looped or an unlooped sample
    // and a constant or a per-sample step. A position short of the last
    // sample before the loop's end (or the sample's) reads both samples at
    // once; the loop's wrap, the loop end's neighbour and the sample's end
    // are taken apart, as the rarer case.
    template <bool Looped, bool Varying>
    void VoiceWtblPlayRun (TVoiceWtblPlayhead& head, const std::int16_t* data, std::int64_t loopEnd, std::int64_t loopLength,
                           std::int64_t end, int constantStep, const int* steps, const std::int16_t* pitch, float* out, int n)
    {
        const std::int64_t loopStart = loopEnd - loopLength;
        const std::int64_t edge = (Looped ? loopEnd : end) - 1;
        std::int64_t position = head.position;
        int phase = head.phase;
        bool ended = head.ended;

        for (int i = 0; i < n; ++i)
        {
            position += phase >> 14;
            const int fraction = phase & 0x3fff;
            int s0 = 0;
            int s1 = 0;

            if (position < edge)
            {
                s0 = data[position];
                s1 = data[position + 1];
            }
            else if (Looped)
            {
                while (position >= loopEnd)
                    position -= loopLength;

                s0 = data[position];
                s1 = position + 1 == loopEnd ? data[loopStart] : data[position + 1];
            }
            else if (position >= end)
            {
                ended = true;
            }
            else
            {
                s0 = data[position];
            }

            out[i] = static_cast<float> (s0 + (((s1 - s0) * fraction) >> 14));

            if (Varying)
                phase = fraction + steps[pitch[i]];
            else
                phase = fraction + constantStep;
        }

        head = { position, phase, ended };
    }

    // Whether the portamento of the owner can glide.
    bool PortamentoActive (const MSynVoiceInfo& owner)
    {
        return owner.portamentoOn != 0 && owner.portamentoTime >= 1 && owner.portamentoTime <= 127
               && owner.portamentoSourceKey < 128;
    }
}

// The gain for an attenuation, never outside the table.
float MSynVoiceWtbl::Amplitude (int attenuation)
{
    if (attenuation > kMaxAttenuation)
        return 0.0f;

    return AmplitudeTable()[static_cast<size_t> (std::max (attenuation, kMinAttenuation) - kMinAttenuation)];
}

// The step for a pitch, held to the table's ends.
int MSynVoiceWtbl::PitchStep (int cents)
{
    return PitchStepTable()[static_cast<size_t> (std::clamp (cents, -kMaxPitch, kMaxPitch) + kMaxPitch)];
}

// Starts the region for the owner's current note.
int MSynVoiceWtbl::NoteOnRegion (const MSynVoiceInfo* owner, const MSynRegionWtbl* region)
{
    m_pRegion = region;
    m_pOwner = owner;
    m_state = kStarting;
    Start();
    StartFilter();
    StartVolume();
    m_rendered = 0;
    m_state = kSounding;
    m_exclusiveClass = region->m_exclusiveClass;
    return 0;
}

// A rhythm note plays to its end unless it loops at full sustain.
int MSynVoiceWtbl::NoteOff (const MSynVoiceInfo* owner, int force)
{
    if (owner != nullptr && owner->rhythm && m_pRegion != nullptr
        && ! (m_pRegion->m_volEnv.sustain == 0 && m_pRegion->m_loopMode != 0))
        return 0;

    return MSynVoice::NoteOff (owner, force);
}

// The bank's own time, exactly as its timecents give it, moved by the
// part's GS offset as far as two steps of the GS time curve per unit move
// a time. Rounding the time itself down to a step of that curve would cut
// up to a seventh off a bank's attacks, decays and releases.
int MSynVoiceWtbl::OffsetSamples (int offset, int timecents) const
{
    const int exact = m_pTables->T (timecents);

    if (offset == 0)
        return exact;

    const int j = m_pTables->GI (timecents);
    const std::int64_t from = std::max (m_pTables->G (j), 1);
    const std::int64_t to = m_pTables->G (std::clamp (j + 2 * offset, 0, 127));
    return static_cast<int> (std::min<std::int64_t> (exact * to / from, std::numeric_limits<int>::max()));
}

// Attack time: the bank's, moved by the part's offset.
int MSynVoiceWtbl::AttackSamples (int offset, int timecents, int scale, int velocity) const
{
    return OffsetSamples (offset, timecents + ((scale * velocity) >> 7));
}

// Key-scaled hold time in samples.
int MSynVoiceWtbl::HoldSamples (int timecents, int keyScale, int key) const
{
    const int t = std::clamp (timecents + ((keyScale * key) >> 7), -32768, 32767);
    return m_pTables->T (t);
}

// Key-scaled decay time, shortened to the part of the way to the sustain.
int MSynVoiceWtbl::DecaySamples (int offset, int timecents, int keyScale, int key, int sustain, int full) const
{
    const int t = std::clamp (timecents + ((keyScale * key) >> 7), -32768, 32767);

    if (sustain == 0 || full == 0)
        return m_pTables->T (MSynVoiceTables::kMinTimecents);

    return static_cast<int> (static_cast<std::int64_t> (OffsetSamples (offset, t)) * std::min (sustain, full) / full);
}

// The part gives no sustain offsets: the region's level stands.
int MSynVoiceWtbl::SustainLevel (int, int level, int, int) const
{
    return level;
}

// Release time in proportion to the distance still to go.
int MSynVoiceWtbl::ReleaseSamples (int offset, int timecents, int distance, int full) const
{
    if (distance == 0 || full == 0)
        return m_pTables->T (MSynVoiceTables::kMinTimecents);

    return static_cast<int> (static_cast<std::int64_t> (OffsetSamples (offset, timecents)) * std::min (distance, full) / full);
}

// Pitch, sample position, glide, pitch envelope and LFOs for a new note.
void MSynVoiceWtbl::Start()
{
    MSynVoice::Start();
    const MSynRegionWtbl& region = *m_pRegion;
    const MSynVoiceInfo& owner = *m_pOwner;

    // 32-bit arithmetic: a scale tuning of 1200 cents per key would wrap 16 bits.
    const int k = region.m_rootKey < 128 ? owner.keyShift + m_key - region.m_rootKey : 0;
    m_basePitch = region.m_scaleTuning * k + region.m_tuning;
    m_partPitchOffset = owner.pitchOffset;

    m_position = 0;
    m_end = region.m_pEnd - region.m_pStart;
    m_phase = 0;
    m_loopEnd = region.m_pLoopEnd - region.m_pStart;
    m_loopLength = (region.m_loopMode & 1) != 0 ? std::max<std::int64_t> (region.m_pLoopEnd - region.m_pLoopStart, 0) : 0;

    m_glideRemaining = 0;
    m_glideKeyOffset = 0;

    if (PortamentoActive (owner))
    {
        const int d = owner.portamentoSourceKey - m_key;
        m_glideRemaining = static_cast<int> ((static_cast<std::int64_t> (std::abs (d)) * m_pTables->TP (owner.portamentoTime) * 100) >> 7);

        if (m_glideRemaining > 0)
            m_pPortamento->Ramp (d * 100, 0, 0, m_glideRemaining);
    }

    int c = m_basePitch + m_partPitchOffset;

    if (region.m_modEnvToPitch == 0)
        m_pitchMask &= ~MSynVoiceInfo::kPitchEnvelope;

    if (m_pitchMask & MSynVoiceInfo::kPitchEnvelope)
    {
        const auto& env = region.m_modEnv;
        const int depth = region.m_modEnvToPitch;
        m_pPitchEnvelope->Start (0, depth, c, m_pTables->T (env.delay), AttackSamples (0, env.attack, 0, m_velocity),
                                 HoldSamples (env.hold, env.keyToHold, m_key),
                                 DecaySamples (0, env.decay, env.keyToDecay, m_key, env.sustain, 1000),
                                 std::abs (depth * env.sustain / 1000));
        c = 0;
    }

    if (m_pitchMask & MSynVoiceInfo::kPitchLfo)
    {
        m_pVibrato->Reset();
        m_pVibrato->SetOffset (c);
        m_pVibrato->SetDelay (m_pTables->D (region.m_vibratoDelay + 2 * owner.vibratoDelayOffset));
        m_pVibrato->SetQuarterPeriod (m_pTables->R (region.m_vibratoRate + owner.vibratoRateOffset));
        m_pPitchLfo->Reset();

        if (region.m_modLfoToPitch != 0)
        {
            m_pPitchLfo->SetDelay (m_pTables->T (region.m_modLfoDelay));
            m_pPitchLfo->SetQuarterPeriod (region.m_modLfoQuarterPeriod);
            m_pPitchLfo->Start (region.m_modLfoToPitch);
        }

        StartVibrato();
    }
}

// VD of the GS depth plus the modulation wheel's share, signed as the region's.
void MSynVoiceWtbl::StartVibrato()
{
    const int b = m_pRegion->m_vibratoDepth + 2 * m_pOwner->vibratoDepthOffset;
    const int m = m_pOwner->modulation * 47 / 127;

    if (m_pRegion->m_vibratoDepth >= 0)
        m_pVibrato->Start (MSynVoiceTables::VD (b) + m);
    else
        m_pVibrato->Start (-(MSynVoiceTables::VD (-b) + m));
}

// The volume envelope from silence and the tremolo.
void MSynVoiceWtbl::StartVolume()
{
    MSynVoice::StartVolume();
    const MSynRegionWtbl& region = *m_pRegion;
    const MSynVoiceInfo& owner = *m_pOwner;
    const auto& env = region.m_volEnv;

    m_volumeBase = (region.m_attenuation + owner.velocityAttenuation) * 8;
    m_pVolumeEnvelope->Start (m_volumeBase, m_pTables->T (env.delay),
                              AttackSamples (owner.volumeAttackOffset, env.attack, 0, m_velocity),
                              HoldSamples (env.hold, env.keyToHold, m_key),
                              DecaySamples (owner.volumeDecayOffset, env.decay, env.keyToDecay, m_key, env.sustain, 960),
                              env.sustain * 8);

    if (m_amplitudeMask & MSynVoiceInfo::kTremolo)
    {
        if (region.m_modLfoToVolume != 0)
        {
            m_pTremolo->Reset();
            m_pTremolo->SetDelay (m_pTables->T (region.m_modLfoDelay));
            m_pTremolo->SetQuarterPeriod (region.m_modLfoQuarterPeriod);
            m_pTremolo->Start (region.m_modLfoToVolume * -8);
        }
        else
        {
            m_amplitudeMask &= ~MSynVoiceInfo::kTremolo;
        }
    }
}

// Bus levels: the part's attenuation, the pan law at the sum of the part's
// and the region's positions or the send, at most 960 cB.
void MSynVoiceWtbl::UpdateLevels (const MSynVoiceInfo* owner)
{
    if (! Takes (owner) || m_pRegion == nullptr)
        return;

    const int position = std::clamp (owner->panPosition + m_pRegion->m_pan, -500, 500);
    const std::array<int, 4> added { MSynCurves::PanLeft (position), MSynCurves::PanRight (position),
                                     m_pRegion->m_reverbAttenuation + 60, m_pRegion->m_chorusAttenuation + 60 };

    for (size_t i = 0; i < m_busAttenuation.size(); ++i)
        m_busAttenuation[i] = std::clamp (owner->busAttenuation[i] + added[i], 0, 960) * 8;
}

// The filter's base cutoff, envelope and LFO for a new note.
void MSynVoiceWtbl::StartFilter()
{
    MSynVoice::StartFilter();
    const MSynRegionWtbl& region = *m_pRegion;
    const MSynVoiceInfo& owner = *m_pOwner;

    if (region.m_cutoff < 0)
        m_filterMask = 0;

    if ((m_filterMask & MSynVoiceInfo::kFilterOn) == 0)
        return;

    m_pFilter->Init();
    m_filterBase = region.m_cutoff + region.m_velocityToCutoff * m_velocity / 127 + region.m_keyToCutoff * m_key / 127;
    UpdateResonance (&owner);

    int c = m_filterBase + owner.cutoffOffset;
    const int depth = region.m_modEnvToCutoff;

    if (depth == 0)
        m_filterMask &= ~MSynVoiceInfo::kFilterEnvelope;

    if (m_filterMask & MSynVoiceInfo::kFilterEnvelope)
    {
        const auto& env = region.m_modEnv;
        m_pFilterEnvelope->Start (0, depth, c, m_pTables->T (env.delay),
                                  AttackSamples (owner.filterAttackOffset, env.attack, 0, m_velocity),
                                  HoldSamples (env.hold, env.keyToHold, m_key),
                                  DecaySamples (owner.filterDecayOffset, env.decay, env.keyToDecay, m_key, env.sustain, 1000),
                                  std::abs (depth * env.sustain / 1000));
        c = 0;
    }

    if (m_filterMask & MSynVoiceInfo::kFilterLfo)
    {
        if (region.m_modLfoToCutoff != 0)
        {
            m_pFilterLfo->Reset();
            m_pFilterLfo->SetOffset (c);
            m_pFilterLfo->SetDelay (m_pTables->T (region.m_modLfoDelay));
            m_pFilterLfo->SetQuarterPeriod (region.m_modLfoQuarterPeriod);
            m_pFilterLfo->Start (region.m_modLfoToCutoff);
        }
        else
        {
            m_filterMask &= ~MSynVoiceInfo::kFilterLfo;
        }
    }

    if (m_filterMask & (MSynVoiceInfo::kFilterEnvelope | MSynVoiceInfo::kFilterLfo))
    {
        m_pFilter->SetCutoffTrack (m_pModulationBuffer);
    }
    else
    {
        m_pFilter->SetCutoffTrack (nullptr);
        m_pFilter->SetCutoffIndex (depth + c);
    }
}

// The part's new pitch offset reaches the signal that carries the pitch.
void MSynVoiceWtbl::UpdatePitch (const MSynVoiceInfo* owner)
{
    if (! Takes (owner))
        return;

    m_partPitchOffset = owner->pitchOffset;

    if (m_pitchMask & MSynVoiceInfo::kPitchEnvelope)
        m_pPitchEnvelope->SetOffset (m_basePitch + m_partPitchOffset);
    else if (m_pitchMask & MSynVoiceInfo::kPitchLfo)
        m_pVibrato->SetOffset (m_basePitch + m_partPitchOffset);
}

// The vibrato's depth after a change of the part's controllers.
void MSynVoiceWtbl::UpdateVibrato (const MSynVoiceInfo* owner)
{
    if (Takes (owner) && (m_pitchMask & MSynVoiceInfo::kPitchLfo))
        StartVibrato();
}

// The part's cutoff offset moves the filter's track or its fixed cutoff.
void MSynVoiceWtbl::UpdateCutoff (const MSynVoiceInfo* owner)
{
    if (! Takes (owner) || (m_filterMask & MSynVoiceInfo::kFilterOn) == 0)
        return;

    const int c = m_filterBase + owner->cutoffOffset;

    if (m_filterMask & MSynVoiceInfo::kFilterEnvelope)
        m_pFilterEnvelope->SetOffset (c);
    else if (m_filterMask & MSynVoiceInfo::kFilterLfo)
        m_pFilterLfo->SetOffset (c);
    else
        m_pFilter->SetCutoffIndex (c + m_pRegion->m_modEnvToCutoff);
}

// Resonance from the region's Q and the part's offset.
void MSynVoiceWtbl::UpdateResonance (const MSynVoiceInfo* owner)
{
    if (Takes (owner) && (m_filterMask & MSynVoiceInfo::kFilterOn))
        m_pFilter->SetResonanceIndex (m_pRegion->m_q * 128 / 225 + 2 * owner->resonanceOffset);
}

// Glides to a new key in mono mode, carrying on from a glide in progress.
int MSynVoiceWtbl::Legato (const MSynVoiceInfo* owner, int newKey, int releasedKey)
{
    if (owner == nullptr)
        return 0;

    if (newKey >= 128)
        newKey = owner->key;
    else if (releasedKey != m_key)
        return 0;

    if (owner != m_pOwner || newKey == m_key || ! PortamentoActive (*owner) || ! IsAudible())
        return 0;

    const int n = newKey - m_key;
    const int speed = m_pTables->TP (owner->portamentoTime);

    if (m_glideRemaining > 0)
    {
        const int current = m_pPortamento->GetOutput();
        const int left = current - m_glideKeyOffset * 100;   // what the old glide had still to go
        m_glideKeyOffset = newKey - m_startKey;
        const int samples = static_cast<int> ((static_cast<std::int64_t> (std::abs (n * 100 - left)) * speed) >> 7);
        m_glideRemaining = std::max (samples, 1);
        m_pPortamento->Ramp (current, m_glideKeyOffset * 100, 0, m_glideRemaining);
    }
    else
    {
        const int from = m_glideRemaining < 0 ? m_glideKeyOffset : 0;
        m_glideKeyOffset = from + n;
        m_glideRemaining = std::max (static_cast<int> ((static_cast<std::int64_t> (std::abs (n)) * speed * 100) >> 7), 1);
        m_pPortamento->Ramp (from * 100, m_glideKeyOffset * 100, 0, m_glideRemaining);
    }

    m_key = newKey;
    m_noteInstance = owner->noteInstance;
    return 1;
}

// A release ramp from the envelope's level back to its start.
void MSynVoiceWtbl::ReleaseEnvelope (MEftTrnEg& envelope, int releaseOffset, int releaseTime, int depth)
{
    const int level = envelope.GetOutput() - envelope.GetOffset();
    const int samples = std::max (ReleaseSamples (releaseOffset, releaseTime, std::abs (level), std::abs (depth)), 1);
    envelope.Ramp (level, envelope.GetStart(), envelope.GetOffset(), samples);
    envelope.SetReleaseLength (samples);
}

// The pitch envelope returns; a loop that lasts until release ends.
void MSynVoiceWtbl::ReleasePitch()
{
    if (m_pitchMask & MSynVoiceInfo::kPitchEnvelope)
        ReleaseEnvelope (*m_pPitchEnvelope, 0, m_pRegion->m_modEnv.release, m_pRegion->m_modEnvToPitch);

    if (m_pRegion->m_loopMode == 3)
        m_loopLength = 0;
}

// The filter envelope returns to its start.
void MSynVoiceWtbl::ReleaseFilter()
{
    if ((m_filterMask & MSynVoiceInfo::kFilterOn) && (m_filterMask & MSynVoiceInfo::kFilterEnvelope))
        ReleaseEnvelope (*m_pFilterEnvelope, m_pOwner->filterReleaseOffset, m_pRegion->m_modEnv.release,
                         m_pRegion->m_modEnvToCutoff);
}

// The volume fades to silence at the bank's rate (960 cB over the release
// time), never faster than 15 ms. The way to go is the envelope's own,
// from its level to its silence: the note's attenuation (the envelope's
// offset: initial attenuation and velocity) shortens neither the time nor
// the way, or a quiet note would fall faster than a loud one.
void MSynVoiceWtbl::ReleaseVolume()
{
    const int output = m_pVolumeEnvelope->GetOutput();
    const int offset = m_pVolumeEnvelope->GetOffset();

    if (output / 8 > 960)
    {
        m_state = kIdle;
        return;
    }

    const int level = std::clamp (output - offset, 0, kSilence);
    const int samples = std::max ({ ReleaseSamples (m_pOwner->volumeReleaseOffset, m_pRegion->m_volEnv.release, (kSilence - level) / 8, 960),
                                    m_ms15, 1 });
    m_pVolumeEnvelope->Ramp (level, kSilence, offset, samples);
    m_pVolumeEnvelope->SetReleaseLength (samples);
    m_state = kReleased;
}

// A 10 ms fade for a voice that is heard; others go idle at once.
int MSynVoiceWtbl::FastRelease()
{
    if (! m_rendered || m_pVolumeEnvelope->GetOutput() > kSilence)
    {
        m_state = kIdle;
        return 0;
    }

    const int output = m_pVolumeEnvelope->GetOutput();
    const int samples = std::max (m_ms10, 1);
    m_pVolumeEnvelope->Ramp (output - m_pVolumeEnvelope->GetOffset(), kSilence, m_pVolumeEnvelope->GetOffset(), samples);
    m_pVolumeEnvelope->SetReleaseLength (samples);
    m_state = kReleased;
    return samples;
}

// Adds the glide to the pitch: the ramp while it runs, then the key offset.
void MSynVoiceWtbl::ApplyGlide (int n, bool& varying, int& constantPitch)
{
    std::int16_t* pitch = m_pModulationBuffer;
    int from = 0;

    if (m_glideRemaining > 0)
    {
        if (! varying)
        {
            std::fill (pitch, pitch + n, MEftTrn::ToSignal (m_basePitch + m_partPitchOffset));
            varying = true;
        }

        const int ramped = std::min (n, m_glideRemaining);

        for (int i = 0; i < ramped; ++i)
            pitch[i] = MEftTrn::ToSignal (static_cast<std::int64_t> (pitch[i]) + m_pPortamento->StepRamp());

        if (ramped < n || m_glideRemaining == n)
        {
            m_glideRemaining = -1;
            from = ramped;
        }
        else
        {
            m_glideRemaining -= n;
            return;
        }
    }

    if (m_glideRemaining != -1 || m_glideKeyOffset == 0)
        return;

    if (varying)
    {
        for (int i = from; i < n; ++i)
            pitch[i] = MEftTrn::ToSignal (static_cast<std::int64_t> (pitch[i]) + m_glideKeyOffset * 100);
    }
    else
    {
        constantPitch += m_glideKeyOffset * 100;
    }
}

// The pitch signal for the block, then the sample playback.
void MSynVoiceWtbl::RenderOscillator (int n)
{
    if (m_pVoiceBuffer == nullptr || m_pModulationBuffer == nullptr || m_pRegion == nullptr)
        return;

    std::int16_t* pitch = m_pModulationBuffer;
    const bool envelope = (m_pitchMask & MSynVoiceInfo::kPitchEnvelope) != 0;
    const bool lfo = (m_pitchMask & MSynVoiceInfo::kPitchLfo) != 0;
    bool varying = envelope || lfo;
    int constantPitch = m_basePitch + m_partPitchOffset;

    if (envelope)
    {
        if (m_state == kReleased)
            m_pPitchEnvelope->RenderRelease (pitch, n);
        else
            m_pPitchEnvelope->Render (pitch, n);

        if (lfo)
        {
            m_pVibrato->RenderAdd (pitch, n);
            m_pPitchLfo->RenderAdd (pitch, n);
        }
    }
    else if (lfo)
    {
        m_pVibrato->Render (pitch, n);
        m_pPitchLfo->RenderAdd (pitch, n);
    }

    ApplyGlide (n, varying, constantPitch);
    Play (n, varying, constantPitch);
}

// Linear interpolation through the sample at a 16.14 fixed-point step,
// looping or ending.
//
// The position and phase stay in locals for the block (each sample's store
// would otherwise make the compiler read them back), and the pitch steps
// come from a table of every 16-bit pitch, held to the ends as PitchStep
// holds them.
void MSynVoiceWtbl::Play (int n, bool varying, int constantPitch)
{
    const std::int16_t* data = m_pRegion->m_pStart;
    const int constantStep = PitchStep (constantPitch);
    const int* steps = VoiceWtblStepsOfSignals();
    const std::int16_t* pitch = m_pModulationBuffer;
    TVoiceWtblPlayhead head { m_position, m_phase, false };
    const auto run = m_loopLength > 0 ? (varying ? &VoiceWtblPlayRun<true, true> : &VoiceWtblPlayRun<true, false>)
                                      : (varying ? &VoiceWtblPlayRun<false, true> : &VoiceWtblPlayRun<false, false>);
    run (head, data, m_loopEnd, m_loopLength, m_end, constantStep, steps, pitch, m_pVoiceBuffer, n);

    m_position = head.position;
    m_phase = head.phase;
    if (head.ended)
        m_state = kIdle;
}

// The cutoff track, then the filter over the voice's signal.
void MSynVoiceWtbl::RenderFilter (int n)
{
    float* signal = nullptr;

    if (MEftFilSvLpGs* filter = PrepareFilter (n, signal))
    {
        const float* const ins[] { signal };
        float* const outs[] { signal };
        filter->Process (ins, outs, n);
    }
}

// The cutoff track for the block; the filter and the signal it runs over.
MEftFilSvLpGs* MSynVoiceWtbl::PrepareFilter (int n, float*& signal)
{
    signal = nullptr;

    if ((m_filterMask & MSynVoiceInfo::kFilterOn) == 0 || m_pVoiceBuffer == nullptr)
        return nullptr;

    std::int16_t* cutoff = m_pModulationBuffer;
    const bool envelope = (m_filterMask & MSynVoiceInfo::kFilterEnvelope) != 0;
    const bool lfo = (m_filterMask & MSynVoiceInfo::kFilterLfo) != 0;

    if (envelope)
    {
        if (m_state == kReleased)
            m_pFilterEnvelope->RenderRelease (cutoff, n);
        else
            m_pFilterEnvelope->Render (cutoff, n);

        if (lfo)
            m_pFilterLfo->RenderAdd (cutoff, n);
    }
    else if (lfo)
    {
        m_pFilterLfo->Render (cutoff, n);
    }

    if (envelope || lfo)
        m_pFilter->SetCutoffTrack (cutoff);

    signal = m_pVoiceBuffer;
    return m_pFilter.get();
}

// The volume envelope and tremolo, then the voice into every audible bus.
void MSynVoiceWtbl::MixOut (float* const* targets, int n)
{
    if (m_pVoiceBuffer == nullptr || m_pModulationBuffer == nullptr)
        return;

    std::int16_t* attenuation = m_pModulationBuffer;

    if (m_state == kReleased)
    {
        if (m_pVolumeEnvelope->RenderRelease (attenuation, n) != 0)
            m_state = kIdle;
    }
    else
    {
        m_pVolumeEnvelope->Render (attenuation, n);
    }

    if (m_pVolumeEnvelope->IsFinished())
        m_state = kIdle;

    if ((m_amplitudeMask & MSynVoiceInfo::kTremolo) && m_pTremolo->IsRunning())
        m_pTremolo->RenderAdd (attenuation, n);

    // A block at one level (a sustain without tremolo) has one gain per bus:
    // the same products, without a look-up per sample.
    const float* voice = m_pVoiceBuffer;
    bool level = n > 0;

    for (int j = 1; j < n && level; ++j)
        level = attenuation[j] == attenuation[0];

    std::array<float*, 4> busTargets {};
    std::array<int, 4> busLevels {};
    int buses = 0;

    for (int bus = 0; bus < m_busCount && bus < 4; ++bus)
    {
        float* target = targets[bus];
        const int b = m_busAttenuation[static_cast<size_t> (bus)];

        if (target == nullptr || b >= kSilence)
            continue;

        if (level)
        {
            const float gain = Amplitude (b + attenuation[0]);

            for (int j = 0; j < n; ++j)
                target[j] += gain * voice[j];
        }
        else if (b < 0)
        {
            for (int j = 0; j < n; ++j)
                target[j] += Amplitude (b + attenuation[j]) * voice[j];
        }
        else
        {
            busTargets[static_cast<size_t> (buses)] = target;
            busLevels[static_cast<size_t> (buses)] = b;
            ++buses;
        }
    }

    switch (buses)
    {
        case 1: VoiceWtblMixBuses<1> (busTargets.data(), busLevels.data(), attenuation, voice, n); break;
        case 2: VoiceWtblMixBuses<2> (busTargets.data(), busLevels.data(), attenuation, voice, n); break;
        case 3: VoiceWtblMixBuses<3> (busTargets.data(), busLevels.data(), attenuation, voice, n); break;
        case 4: VoiceWtblMixBuses<4> (busTargets.data(), busLevels.data(), attenuation, voice, n); break;
        default: break;
    }
}
