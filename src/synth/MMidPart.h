#pragma once

#include "synth/TMidMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MMidModule;

// The MIDI state of one channel of the built-in synthesizer: the 128
// controller values, RPN and NRPN selection, bend range and tuning, program,
// pitch bend, the copies of the module's master values and a count of
// sounding note-ons per key. Every value arrives through a virtual setter,
// so that the synthesizer part can store it here and then act on its voices.
class MMidPart
{
public:
    enum : std::uint8_t { kModePoly = 2, kModeMono = 3 };
    static constexpr std::uint16_t kNoParameter = 0x7F7F;  // no RPN or NRPN selected
    static constexpr int kNoKey = 255;

    // Port and channel are fixed; every other value is set by the first Reset.
    MMidPart (int port, int channel, MMidModule* module);
    virtual ~MMidPart();

    MMidPart (const MMidPart&) = delete;
    MMidPart& operator= (const MMidPart&) = delete;

    virtual void Reset();
    virtual void NoteOff (const TMidMessage& message);
    virtual void NoteOn (const TMidMessage& message);
    virtual void ControlChange (const TMidMessage& message);
    virtual int GetController (int controller) const;
    virtual void SetBankSelect (int value);
    virtual void SetModulation (int value);
    virtual void SetPortamentoTime (int value);
    virtual void SetVolume (int value);
    virtual void SetPan (int value);
    virtual void SetExpression (int value);
    virtual void SetGeneral1 (int value);
    virtual void SetGeneral2 (int value);
    virtual void SetGeneral3 (int value);
    virtual void SetGeneral4 (int value);
    virtual void SetBankSelectLsb (int value);
    virtual void SetGeneral1Lsb (int value);
    virtual void SetGeneral2Lsb (int value);
    virtual void SetGeneral3Lsb (int value);
    virtual void SetGeneral4Lsb (int value);
    virtual void SetHold (int value);
    virtual void SetPortamento (int value);
    virtual void SetResonance (int value);
    virtual void SetReleaseTime (int value);
    virtual void SetAttackTime (int value);
    virtual void SetBrightness (int value);
    virtual void SetDecayTime (int value);
    virtual void SetVibratoRate (int value);
    virtual void SetVibratoDepth (int value);
    virtual void SetVibratoDelay (int value);
    virtual void SetGeneral5 (int value);
    virtual void SetGeneral6 (int value);
    virtual void SetGeneral7 (int value);
    virtual void SetGeneral8 (int value);
    // A key number, or 255 for none (read back as 0).
    virtual void SetPortamentoControl (int key);
    virtual void SetReverbSend (int value);
    virtual void SetChorusSend (int value);
    virtual void RpnDataMsb (int value);
    virtual void RpnDataLsb (int value);
    virtual void NrpnData (int value);
    virtual void SetBendRange (int semitones);
    virtual void SetFineTuning (int value14);      // 8192 = none
    virtual void SetCoarseTuning (int value);      // 64 = none
    virtual void AllNotesOff (int controller);
    virtual void AllSoundOff (int controller);
    virtual void SetMonoMode (int value);
    virtual void SetPolyMode (int value);
    virtual void ProgramChangeMsg (const TMidMessage& message);
    virtual void ProgramChange (int program);
    virtual void PitchBend (const TMidMessage& message);
    virtual void SetMasterVolume (int value);
    virtual void SetMasterPan (int value);
    virtual void SetMasterKeyShift (int value);
    virtual void SetMasterTune (std::int16_t value);  // tenths of a cent
    virtual void SetReverbLevel (int value);
    virtual void SetChorusLevel (int value);

    // The nearest held key above the key, else the nearest below, else 255.
    int FindHeldKey (int key) const;

    int GetPort() const { return m_port; }
    int GetChannel() const { return m_channel; }
    MMidModule* GetModule() const { return m_module; }
    int GetMode() const { return m_mode; }
    bool IsMono() const { return m_mode == kModeMono; }
    // The stored value as it is, also for controller 84 (255 = none).
    int GetControllerValue (int controller) const { return m_controllers[static_cast<std::size_t> (controller & 127)]; }
    int GetNrpnNumber() const { return m_nrpnNumber; }
    bool IsNrpnSelected() const { return m_nrpnSelected != 0; }
    int GetRpnNumber() const { return m_rpnNumber; }
    bool IsRpnSelected() const { return m_rpnSelected != 0; }
    int GetBendRange() const { return m_bendRange; }
    int GetFineTuning() const { return m_fineTuning; }
    int GetCoarseTuning() const { return m_coarseTuning; }
    int GetProgram() const { return m_program; }
    int GetPitchBend() const { return m_pitchBend; }
    int GetMasterVolume() const { return m_masterVolume; }
    int GetMasterPan() const { return m_masterPan; }
    int GetMasterTune() const { return m_masterTune; }
    int GetMasterKeyShift() const { return m_masterKeyShift; }
    int GetReverbLevel() const { return m_reverbLevel; }
    int GetChorusLevel() const { return m_chorusLevel; }
    int GetNoteCount (int key) const { return m_noteCounts[static_cast<std::size_t> (key & 127)]; }

protected:
    // Writes a controller value without any setter's side effects.
    void StoreController (int controller, int value);
    // Every key's note count to 0.
    void ClearNoteCounts();
    // One more, or one fewer (never below 0), sounding note-on of the key.
    void CountNoteOn (int key);
    void CountNoteOff (int key);
    void SetMode (std::uint8_t mode) { m_mode = mode; }
    void StorePitchBend (int value14) { m_pitchBend = static_cast<std::uint16_t> (value14); }
    void StoreProgram (int program) { m_program = static_cast<std::uint8_t> (program); }

private:
    // The controller messages without a receive filter.
    void DataEntryMsb (int value);
    void DataEntryLsb (int value);
    void SelectNrpn (int controller, int value);
    void SelectRpn (int controller, int value);
    void ResetAllControllers();

    std::int32_t m_port;
    std::int32_t m_channel;
    MMidModule* m_module;
    std::uint8_t m_mode = kModePoly;
    std::array<std::uint8_t, 128> m_controllers {};
    std::uint16_t m_nrpnNumber = kNoParameter;
    std::int32_t m_nrpnSelected = 0;
    std::uint16_t m_rpnNumber = kNoParameter;
    std::int32_t m_rpnSelected = 0;
    std::uint8_t m_bendRange = 2;          // semitones
    std::uint16_t m_fineTuning = 8192;     // 14 bits
    std::uint8_t m_coarseTuning = 64;
    std::uint8_t m_program = 0;
    std::uint16_t m_pitchBend = 8192;      // 14 bits, 8192 = centre
    std::uint8_t m_masterVolume = 127;
    std::uint8_t m_masterPan = 64;
    std::int16_t m_masterTune = 0;         // tenths of a cent
    std::uint8_t m_masterKeyShift = 64;
    std::uint8_t m_reverbLevel = 64;
    std::uint8_t m_chorusLevel = 64;
    std::array<std::int32_t, 128> m_noteCounts {};
};
