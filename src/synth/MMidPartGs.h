#pragma once

#include "synth/MMidPart.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MMidMapGs;
class MMidModuleGs;

// A MIDI part with the GS part parameters: receive switches, receive port
// and channel, the rhythm map it plays, key shift, key range, the velocity
// curve and the stored-only values (assign mode, CC1 and CC2 numbers, EQ).
// Controller, note and program messages pass the receive switches here.
class MMidPartGs : public MMidPart
{
public:
    static constexpr int kNoChannel = 16;  // a receive channel that matches nothing

    // The module may be null for a part on its own (nothing is then shared).
    MMidPartGs (int port, int channel, MMidModuleGs* module);
    ~MMidPartGs() override;

    void Reset() override;
    void NoteOff (const TMidMessage& message) override;
    void NoteOn (const TMidMessage& message) override;
    void ControlChange (const TMidMessage& message) override;
    void SetBankSelect (int value) override;
    void SetBankSelectLsb (int value) override;
    void NrpnData (int value) override;
    void SetMonoMode (int value) override;
    void ProgramChange (int program) override;

    virtual void SetMapBankSelect (int value);
    virtual void SetMapBankSelectLsb (int value);
    virtual void SetMapProgram (int program);
    virtual void SetRxPitchBend (int value);
    virtual void SetRxChannelPressure (int value);
    virtual void SetRxProgramChange (int value);
    virtual void SetRxControlChange (int value);
    virtual void SetRxPolyPressure (int value);
    virtual void SetRxNoteMessage (int value);
    virtual void SetRxRpn (int value);
    virtual void SetRxNrpn (int value);
    virtual void SetRxModulation (int value);
    virtual void SetRxVolume (int value);
    virtual void SetRxPanpot (int value);
    virtual void SetRxExpression (int value);
    virtual void SetRxHold (int value);
    virtual void SetRxPortamento (int value);
    virtual void SetRxSostenuto (int value);
    virtual void SetRxSoft (int value);
    virtual void SetAssignMode (int value);
    // Mode 0: a normal part; 1 or 2 with a map: the part plays that map.
    virtual void SetRhythmMode (int mode, MMidMapGs* map);
    virtual void SetKeyShift (int value);            // 64 = none
    virtual void SetPitchOffsetFine (int value);     // 128 = none
    virtual void SetVelocityDepth (int value);
    virtual void SetVelocityOffset (int value);
    virtual void SetKeyRangeLow (int value);
    virtual void SetKeyRangeHigh (int value);
    virtual void SetCc1Number (int value);
    virtual void SetCc2Number (int value);
    virtual void SetRxBankSelect (int value);
    virtual void SetRxBankSelectLsb (int value);
    virtual void SetToneMap0 (int value);
    virtual void SetEqOn (int value);

    // Rebuilds the velocity curve from the depth and offset.
    void BuildVelocityCurve();

    MMidModuleGs* GetGsModule() const;
    MMidMapGs* GetMap() const { return m_map; }
    int GetRxPitchBend() const { return m_rx[kRxPitchBend]; }
    int GetRxChannelPressure() const { return m_rx[kRxChannelPressure]; }
    int GetRxProgramChange() const { return m_rx[kRxProgramChange]; }
    int GetRxControlChange() const { return m_rx[kRxControlChange]; }
    int GetRxPolyPressure() const { return m_rx[kRxPolyPressure]; }
    int GetRxNoteMessage() const { return m_rx[kRxNoteMessage]; }
    int GetRxRpn() const { return m_rx[kRxRpn]; }
    int GetRxNrpn() const { return m_rx[kRxNrpn]; }
    int GetRxModulation() const { return m_rx[kRxModulation]; }
    int GetRxVolume() const { return m_rx[kRxVolume]; }
    int GetRxPanpot() const { return m_rx[kRxPanpot]; }
    int GetRxExpression() const { return m_rx[kRxExpression]; }
    int GetRxHold() const { return m_rx[kRxHold]; }
    int GetRxPortamento() const { return m_rx[kRxPortamento]; }
    int GetRxSostenuto() const { return m_rx[kRxSostenuto]; }
    int GetRxSoft() const { return m_rx[kRxSoft]; }
    int GetAssignMode() const { return m_assignMode; }
    int GetRhythmMode() const { return m_rhythmMode; }
    int GetKeyShift() const { return m_keyShift; }
    int GetPitchOffsetFine() const { return m_pitchOffsetFine; }
    int GetVelocityDepth() const { return m_velocityDepth; }
    int GetVelocityOffset() const { return m_velocityOffset; }
    int GetKeyRangeLow() const { return m_keyRangeLow; }
    int GetKeyRangeHigh() const { return m_keyRangeHigh; }
    int GetCc1Number() const { return m_cc1Number; }
    int GetCc2Number() const { return m_cc2Number; }
    int GetRxBankSelect() const { return m_rxBankSelect; }
    int GetRxBankSelectLsb() const { return m_rxBankSelectLsb; }
    int GetToneMap0() const { return m_toneMap0; }
    int GetEqOn() const { return m_eqOn; }
    // The velocity after the part's curve (0..127).
    int GetCurvedVelocity (int velocity) const { return m_velocityCurve[static_cast<std::size_t> (velocity & 127)]; }
    int GetRxPort() const { return m_rxPort; }
    int GetRxChannel() const { return m_rxChannel; }
    // Stores the receive channel; the module sends All Notes Off on a change.
    void StoreRxChannel (int channel) { m_rxChannel = static_cast<std::uint8_t> (channel); }
    bool IsRhythmChanging() const { return m_rhythmChanging != 0; }
    bool IsSharing() const { return m_sharing != 0; }
    // Written by the module when another part of the same map changes it.
    void StoreToneMap0 (int value) { m_toneMap0 = static_cast<std::uint8_t> (value); }

private:
    enum : int
    {
        kRxPitchBend, kRxChannelPressure, kRxProgramChange, kRxControlChange,
        kRxPolyPressure, kRxNoteMessage, kRxRpn, kRxNrpn, kRxModulation,
        kRxVolume, kRxPanpot, kRxExpression, kRxHold, kRxPortamento,
        kRxSostenuto, kRxSoft, kRxCount
    };

    // The map exists and the part plays it.
    bool PlaysMap() const { return m_rhythmMode != 0 && m_map != nullptr; }
    // A controller below 120 passed through the receive switches.
    void FilterController (int controller, int value, const TMidMessage& message);

    MMidMapGs* m_map = nullptr;
    std::array<std::uint8_t, kRxCount> m_rx {};
    std::uint8_t m_assignMode = 1;
    std::uint8_t m_rhythmMode = 0;         // 0 normal, 1 map 1, 2 map 2
    std::uint8_t m_keyShift = 64;
    std::uint8_t m_pitchOffsetFine = 128;
    std::uint8_t m_velocityDepth = 64;
    std::uint8_t m_velocityOffset = 64;
    std::uint8_t m_keyRangeLow = 0;
    std::uint8_t m_keyRangeHigh = 127;
    std::uint8_t m_cc1Number = 16;
    std::uint8_t m_cc2Number = 17;
    std::uint8_t m_rxBankSelect = 1;
    std::uint8_t m_rxBankSelectLsb = 1;
    std::uint8_t m_toneMap0 = 2;
    std::uint8_t m_eqOn = 1;
    std::array<std::uint8_t, 128> m_velocityCurve {};
    std::uint8_t m_rxPort = 0;
    std::uint8_t m_rxChannel = 0;
    std::int32_t m_rhythmChanging = 0;
    std::int32_t m_sharing = 0;
};
