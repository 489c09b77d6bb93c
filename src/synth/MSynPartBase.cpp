#include "synth/MSynPartBase.h"

#include "synth/MMidPartGs.h"
#include "synth/MSynCurves.h"
#include "synth/MSynVoicesWtbl.h"

#include <algorithm>
#include <cstdint>

namespace
{
    constexpr int kSilence = 960;   // cB

    // What each output takes off every note besides its place in the pan
    // law: a centred note (30 cB a side under constant power) stays 105 cB
    // under each output, the level the mixes made with this player have.
    constexpr int kPanShare = 75;   // cB

    // A sum of attenuations, never past silence.
    int Capped (int centibels)
    {
        return std::min (centibels, kSilence);
    }
}

// A part reading the MIDI side's values and driving the manager's voices.
MSynPartBase::MSynPartBase (MSynVoicesWtbl* voices, const MMidPartGs* midi) : m_pVoices (voices), m_pMidi (midi)
{
}

// Nothing owned.
MSynPartBase::~MSynPartBase() = default;

// Copied by the next voices.
void MSynPartBase::SetPitchMask (int mask)
{
    m_info.pitchMask = mask;
}

// Copied by the next voices.
void MSynPartBase::SetAmplitudeMask (int mask)
{
    m_info.amplitudeMask = mask;
}

// Copied by the next voices.
void MSynPartBase::SetFilterMask (int mask)
{
    m_info.filterMask = mask;
}

// Pairs other than 0 and 1 do not exist and are ignored.
void MSynPartBase::SetOutputPair (int pair)
{
    if (pair != 0 && pair != 1)
        return;

    m_outputPair = pair;
    UpdateAllLevels();
}

// ((bend - 8192) x range x 100) >> 13, plus the master tune (tenths of a
// cent) and the tuning, in 16 bits as the voices read it.
void MSynPartBase::UpdatePitchOffset()
{
    const int bend = (m_pMidi->GetPitchBend() - 8192) * m_pMidi->GetBendRange() * 100;
    m_info.pitchOffset = static_cast<std::int16_t> ((bend >> 13) + m_pMidi->GetMasterTune() / 10 + m_tuning);

    if (m_pVoices != nullptr)
        m_pVoices->UpdatePitch (&m_info);
}

// ((fine - 8192) x 100) >> 13 plus 100 cents per coarse step from 64.
void MSynPartBase::UpdateTuning()
{
    m_tuning = (((m_pMidi->GetFineTuning() - 8192) * 100) >> 13) + (m_pMidi->GetCoarseTuning() - 64) * 100;
}

// Both key shifts are centred on 64.
void MSynPartBase::UpdateKeyShift()
{
    if (m_pMidi->GetRhythmMode() != 0)
        return;

    m_info.keyShift = std::clamp (m_pMidi->GetKeyShift() + m_pMidi->GetMasterKeyShift() - 128, -24, 24);
}

// W[CC 7] + W[master volume] + W[CC 11]; not capped, the outputs are.
void MSynPartBase::UpdateVolume()
{
    m_volumeAttenuation = MSynCurves::Volume (m_pMidi->GetControllerValue (7))
                        + MSynCurves::Volume (m_pMidi->GetMasterVolume())
                        + MSynCurves::Volume (m_pMidi->GetControllerValue (11));
}

// The pan position of master pan and controller 10, kept inside 1..127.
void MSynPartBase::UpdatePan()
{
    UpdatePanAt (std::clamp (m_pMidi->GetMasterPan() + m_pMidi->GetControllerValue (10) - 64, 1, 127));
}

// Each output of the part's pair gets the volume and the part's pan share;
// outputs of the other pair are silent. The voices place their notes at
// the sum of this position and their region's (one constant-power law, so
// that a bank's panned zones and controller 10 add as positions do).
void MSynPartBase::UpdatePanAt (int pan)
{
    m_info.panPosition = MSynCurves::PanPosition (pan);

    for (int bus = 0; bus < 2; ++bus)
        m_info.busAttenuation[static_cast<size_t> (bus)] = bus / 2 == m_outputPair ? Capped (m_volumeAttenuation + kPanShare)
                                                                                  : kSilence;
}

// L[CC 91] + L[master reverb level] + volume + 260, or silence when off.
void MSynPartBase::UpdateReverbSend()
{
    m_info.busAttenuation[2] = m_reverbOn == 0 ? kSilence
        : Capped (MSynCurves::Linear (m_pMidi->GetControllerValue (91)) + MSynCurves::Linear (m_pMidi->GetReverbLevel())
                  + m_volumeAttenuation + 260);
}

// L[CC 93] + L[master chorus level] + volume - 60, or silence when off.
void MSynPartBase::UpdateChorusSend()
{
    m_info.busAttenuation[3] = m_chorusOn == 0 ? kSilence
        : Capped (MSynCurves::Linear (m_pMidi->GetControllerValue (93)) + MSynCurves::Linear (m_pMidi->GetChorusLevel())
                  + m_volumeAttenuation - 60);
}

// The manager passes the record's levels to the part's voices.
void MSynPartBase::UpdateVoiceLevels()
{
    if (m_pVoices != nullptr)
        m_pVoices->UpdateLevels (&m_info);
}

// Everything that depends on the volume.
void MSynPartBase::UpdateAllLevels()
{
    UpdateVolume();
    UpdatePan();
    UpdateReverbSend();
    UpdateChorusSend();
    UpdateVoiceLevels();
}

// The send is recomputed (or silenced); voices keep theirs until their next
// level update.
void MSynPartBase::SetReverbOn (bool on)
{
    m_reverbOn = on ? 1 : 0;
    UpdateReverbSend();
}

// As the reverb switch.
void MSynPartBase::SetChorusOn (bool on)
{
    m_chorusOn = on ? 1 : 0;
    UpdateChorusSend();
}
