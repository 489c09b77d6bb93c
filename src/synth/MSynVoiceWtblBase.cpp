#include "synth/MSynVoiceWtblBase.h"

#include <new>

// Nothing made yet.
MSynVoiceWtblBase::MSynVoiceWtblBase (int outputCount, int busCount) : MSynVoice (outputCount, busCount)
{
}

namespace
{
    // Makes a control generator with its fraction bits, when missing.
    template <typename TGenerator>
    bool MakeGenerator (std::unique_ptr<TGenerator>& generator, int shift)
    {
        if (generator == nullptr)
            generator.reset (new (std::nothrow) TGenerator());

        if (generator == nullptr)
            return false;

        generator->SetShift (shift);
        return true;
    }
}

// The nine owned objects, a 100 Hz floor for the filter, silent buses.
int MSynVoiceWtblBase::Init()
{
    if (! MakeGenerator (m_pPitchEnvelope, 16) || ! MakeGenerator (m_pVibrato, 12) || ! MakeGenerator (m_pPitchLfo, 12)
        || ! MakeGenerator (m_pPortamento, 17) || ! MakeGenerator (m_pVolumeEnvelope, 15)
        || ! MakeGenerator (m_pTremolo, 13) || ! MakeGenerator (m_pFilterEnvelope, 23) || ! MakeGenerator (m_pFilterLfo, 16))
        return 18;

    if (m_pFilter == nullptr)
        m_pFilter.reset (new (std::nothrow) MEftFilSvLpGs());

    if (m_pFilter == nullptr)
        return 18;

    m_pFilter->SetCutoffLimits (100.0f, 7350.0f);

    if (const int result = m_pFilter->Init(); result != 0)
        return result;

    m_busAttenuation.fill (kSilence);
    return MSynVoice::Init();
}

// The timing tables of the rate, shared by the voices at that rate.
int MSynVoiceWtblBase::SetSampleRate (float hertz)
{
    if (hertz <= 0.0f)
        hertz = 44100.0f;

    if (m_pTables == nullptr || m_pTables->GetRate() != hertz)
        m_pTables = MSynVoiceTables::ForRate (hertz);

    if (m_pFilter != nullptr)
        m_pFilter->SetSampleRate (hertz);

    return MSynVoice::SetSampleRate (hertz);
}
