#pragma once

#include "synth/MEftFilSvLpGs.h"
#include "synth/MEftTrnEg.h"
#include "synth/MEftTrnEgVol.h"
#include "synth/MEftTrnLfo.h"
#include "synth/MSynVoice.h"
#include "synth/MSynVoiceTables.h"

#include <array>
#include <cstdint>
#include <memory>

class MSynRegionWtbl;

// What a wavetable voice holds: the shared work buffers, its control
// generators and filter (each with its fixed-point shift), the playback
// position in its sample and the levels of its four buses. Sample
// positions count samples from the region's start.
class MSynVoiceWtblBase : public MSynVoice
{
public:
    static constexpr int kSilence = 7680;   // eighth-cB

    MSynVoiceWtblBase (int outputCount, int busCount);

    // Makes the generators and the filter (18 when refused), silences the
    // buses and applies the rate and size.
    int Init() override;
    // Takes the timing tables of the rate and gives the rate to the filter.
    int SetSampleRate (float hertz) override;

    // The shared work buffers of block-size length: the voice's signal and
    // the modulation track (pitch, then cutoff, then attenuation).
    void SetBuffers (float* voiceBuffer, std::int16_t* modulationBuffer)
    {
        m_pVoiceBuffer = voiceBuffer;
        m_pModulationBuffer = modulationBuffer;
    }

    const MSynRegionWtbl* GetRegion() const { return m_pRegion; }
    int GetBasePitch() const { return m_basePitch; }
    int GetBusAttenuation (int bus) const { return m_busAttenuation[static_cast<size_t> (bus)]; }
    const MSynVoiceTables* GetTables() const { return m_pTables.get(); }

protected:
    float* m_pVoiceBuffer = nullptr;
    std::int16_t* m_pModulationBuffer = nullptr;
    std::unique_ptr<MEftTrnEg> m_pPitchEnvelope;
    std::unique_ptr<MEftTrnLfo> m_pVibrato;
    std::unique_ptr<MEftTrnLfo> m_pPitchLfo;
    std::unique_ptr<MEftTrnEg> m_pPortamento;
    int m_glideRemaining = 0;           // samples; 0 none, -1 finished
    int m_glideKeyOffset = 0;           // semitones
    int m_basePitch = 0;                // cents
    int m_partPitchOffset = 0;          // cents
    std::int64_t m_position = 0;        // samples from the region's start
    std::int64_t m_loopEnd = 0;
    std::int64_t m_end = 0;
    std::int64_t m_loopLength = 0;      // 0: no loop
    int m_phase = 0;                    // fraction in the low 14 bits
    std::array<int, 4> m_busAttenuation {};    // eighth-cB
    int m_volumeBase = 0;               // eighth-cB
    std::unique_ptr<MEftTrnEgVol> m_pVolumeEnvelope;
    std::unique_ptr<MEftTrnLfo> m_pTremolo;
    std::unique_ptr<MEftFilSvLpGs> m_pFilter;
    std::unique_ptr<MEftTrnEg> m_pFilterEnvelope;
    std::unique_ptr<MEftTrnLfo> m_pFilterLfo;
    int m_filterBase = 0;               // GS cutoff index
    const MSynRegionWtbl* m_pRegion = nullptr;
    std::shared_ptr<const MSynVoiceTables> m_pTables;
};
