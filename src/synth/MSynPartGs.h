#pragma once

#include "synth/MMidPartGs.h"
#include "synth/MSynPartBase.h"

#include <random>

class MSynMapGs;
class MSynModuleGs;

// One channel of the GS synthesizer: the GS MIDI part that stores every
// value, and the synthesizer part that turns each change into voice work
// (pitch, levels, controllers, notes through the voice manager or the
// part's rhythm map). All Notes Off, All Sound Off, the pedal's release and
// a program change also reach the voices the part started through its
// rhythm map, which belong to the map's record.
class MSynPartGs : public MMidPartGs, public MSynPartBase
{
public:
    MSynPartGs (int port, int channel, MSynModuleGs* module);
    ~MSynPartGs() override;

    void Reset() override;
    void NoteOn (const TMidMessage& message) override;
    void NoteOff (const TMidMessage& message) override;
    void ProgramChange (int program) override;
    void PitchBend (const TMidMessage& message) override;
    void ControlChange (const TMidMessage& message) override;
    void SetModulation (int value) override;
    void SetPortamentoTime (int value) override;
    void SetVolume (int value) override;
    void SetPan (int value) override;
    void SetExpression (int value) override;
    void SetHold (int value) override;
    void SetPortamento (int value) override;
    void SetResonance (int value) override;
    void SetReleaseTime (int value) override;
    void SetAttackTime (int value) override;
    void SetBrightness (int value) override;
    void SetDecayTime (int value) override;
    void SetVibratoRate (int value) override;
    void SetVibratoDepth (int value) override;
    void SetVibratoDelay (int value) override;
    void SetPortamentoControl (int key) override;
    void SetReverbSend (int value) override;
    void SetChorusSend (int value) override;
    void AllSoundOff (int controller) override;
    void AllNotesOff (int controller) override;
    void SetMonoMode (int value) override;
    void SetPolyMode (int value) override;
    void SetFineTuning (int value14) override;
    void SetCoarseTuning (int value) override;
    void SetMasterVolume (int value) override;
    void SetMasterPan (int value) override;
    void SetMasterKeyShift (int value) override;
    void SetMasterTune (std::int16_t value) override;
    void SetReverbLevel (int value) override;
    void SetChorusLevel (int value) override;
    void SetKeyShift (int value) override;
    void SetRhythmMode (int mode, MMidMapGs* map) override;

    // Loads the part's current program (with its bank, or its map's) into
    // the voice manager again, as after a new bank was read.
    void LoadCurrentProgram();

    // The rhythm map the part plays, or null for a normal part.
    MSynMapGs* GetSynMap() const;

private:
    // The voice manager's program change for the stored program.
    void LoadProgram();
    // Applies an operation to the part's record and to its map's record.
    template <typename Fn>
    void ForEachRecord (Fn fn);

    std::minstd_rand m_random;
};
