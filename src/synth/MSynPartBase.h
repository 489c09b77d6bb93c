#pragma once

#include "synth/MSynVoiceInfo.h"

class MMidPartGs;
class MSynVoicesWtbl;

// The synthesizer side of one part: turns the values its MIDI side stores
// into what voices use, kept in the part's MSynVoiceInfo (pitch offset in
// cents, attenuations in cB, 960 = silence), and asks the voice manager to
// update the part's voices. Derived by MSynPartGs together with the MIDI
// part it reads.
class MSynPartBase
{
public:
    MSynPartBase (MSynVoicesWtbl* voices, const MMidPartGs* midi);
    virtual ~MSynPartBase();

    MSynPartBase (const MSynPartBase&) = delete;
    MSynPartBase& operator= (const MSynPartBase&) = delete;

    // Feature masks (MSynVoiceInfo bits) copied by each new voice.
    virtual void SetPitchMask (int mask);
    virtual void SetAmplitudeMask (int mask);
    virtual void SetFilterMask (int mask);
    // 0 or 1: the output pair the part feeds; the outputs of another pair
    // get nothing (the sends still do). Levels are recomputed.
    virtual void SetOutputPair (int pair);
    // Bend (by the bend range), tuning and master tune; the voices follow.
    virtual void UpdatePitchOffset();

    // Fine and coarse tuning in cents; used from the next note or bend.
    void UpdateTuning();
    // Part and master key shift together, -24..24 semitones; kept while the
    // part plays a rhythm map.
    void UpdateKeyShift();
    // Controllers 7 and 11 and the master volume.
    void UpdateVolume();
    // Both outputs at the pan position of master pan and controller 10.
    void UpdatePan();
    // Both outputs at a given pan position (1..127).
    void UpdatePanAt (int pan);
    void UpdateReverbSend();
    void UpdateChorusSend();
    // The part's sounding voices take its current levels.
    void UpdateVoiceLevels();
    // Volume, pan and both sends recomputed, then the voices' levels.
    void UpdateAllLevels();

    // Reverb and chorus send switches (on at start); off sends nothing.
    void SetReverbOn (bool on);
    void SetChorusOn (bool on);

    MSynVoiceInfo& GetInfo() { return m_info; }
    const MSynVoiceInfo& GetInfo() const { return m_info; }
    int GetVolumeAttenuation() const { return m_volumeAttenuation; }
    int GetTuning() const { return m_tuning; }
    int GetOutputPair() const { return m_outputPair; }
    bool IsReverbOn() const { return m_reverbOn != 0; }
    bool IsChorusOn() const { return m_chorusOn != 0; }
    MSynVoicesWtbl* GetVoices() const { return m_pVoices; }

protected:
    MSynVoiceInfo m_info;
    int m_volumeAttenuation = 0;   // cB
    int m_tuning = 0;              // cents
    MSynVoicesWtbl* m_pVoices;
    const MMidPartGs* m_pMidi;
    int m_outputPair = 0;
    int m_reverbOn = 1;
    int m_chorusOn = 1;
};
