#pragma once

#include "synth/MMidModule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class MMidEftGsCho;
class MMidEftGsRev;
class MMidMapGs;
class MMidPartGs;

// The GS sound module's MIDI side: parts that answer their receive port and
// receive channel, two rhythm maps per port, the chorus and reverb parameter
// blocks, the GS data set (system and part parameters), GS Reset, and the
// General MIDI reset that turns bank-select reception off.
class MMidModuleGs : public MMidModule
{
public:
    static constexpr int kMapsPerPort = 2;
    static constexpr std::uint8_t kDeviceId = 0x10;
    static constexpr int kRhythmChannel = 9;     // channel 10

    MMidModuleGs();
    ~MMidModuleGs() override;

    int Init() override;
    int ShortMsg (const TMidMessage& message) override;
    int SysExMsg (const TMidSysEx& message) override;
    // The General MIDI reset (System On and Off): a GS Reset with
    // bank-select and NRPN reception off.
    int Reset() override;

    int GsReset();
    // A GS data set: the bytes after 0xF0 with their count.
    int GsSysEx (const TMidSysEx& message);
    // address: 0x40xxxx; data holds count bytes.
    int SetSystemParam (int port, std::uint32_t address, const std::uint8_t* data, int count);
    // address: 0x40xxxx with the part nibble cleared.
    int SetPartParam (int port, int channel, std::uint32_t address, const std::uint8_t* data, int count);
    int ShareMapProgram (int port, int channel, int value);
    int ShareMapBankMsb (int port, int channel, int value);
    int ShareMapBankLsb (int port, int channel, int value);
    int ShareMapToneMap (int port, int channel, int value);

    // The channel (0-based) of a GS part nibble: 0 is channel 10.
    static int ChannelOfPartNibble (int nibble);
    // (128 - S mod 128) mod 128 over the bytes.
    static int GsChecksum (const std::uint8_t* bytes, int count);

    MMidPartGs* GetPartGs (int port, int channel) const;
    MMidMapGs* GetMap (int port, int mapIndex) const;
    MMidEftGsRev* GetReverbBlock() const { return m_reverbBlock.get(); }
    MMidEftGsCho* GetChorusBlock() const { return m_chorusBlock.get(); }
    int GetMapsPerPort() const { return m_mapsPerPort; }
    int GetDeviceId() const { return m_deviceId; }

protected:
    // A derived module puts its own parts and maps in place before Init.
    void InstallPart (int port, int channel, std::unique_ptr<MMidPartGs> part);
    void InstallMap (int port, int mapIndex, std::unique_ptr<MMidMapGs> map);

private:
    // GS Reset, and with generalMidi also bank-select reception off.
    void ResetPorts (bool generalMidi);
    // Sends the value to every other part of the port playing the same map.
    template <typename Apply>
    int ShareMap (int port, int channel, Apply apply);

    std::array<std::array<std::unique_ptr<MMidMapGs>, kMapsPerPort>, kPortCount> m_maps;
    std::unique_ptr<MMidEftGsRev> m_reverbBlock;
    std::unique_ptr<MMidEftGsCho> m_chorusBlock;
    std::int32_t m_mapsPerPort = kMapsPerPort;
    std::uint8_t m_deviceId = 0;
};
