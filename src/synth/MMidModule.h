#pragma once

#include "synth/TMidMessage.h"
#include "synth/TMidSysEx.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class MMidPart;

// The front end of the built-in synthesizer as a plain General MIDI module:
// one MIDI part per channel of its one port, the master values it sends to
// every part, channel messages by status and the universal system-exclusive
// messages (General MIDI System On and Off, device control). Operations
// answer 0 when done, 18 when an object cannot be made and 22 for a port or
// channel out of range; callers may ignore the answer.
class MMidModule
{
public:
    static constexpr int kPortCount = 1;
    static constexpr int kChannelsPerPort = 16;

    MMidModule();
    virtual ~MMidModule();

    MMidModule (const MMidModule&) = delete;
    MMidModule& operator= (const MMidModule&) = delete;

    // Makes the missing parts, then resets.
    virtual int Init();
    virtual int ShortMsg (const TMidMessage& message);
    virtual int SysExMsg (const TMidSysEx& message);
    // The master operations reach the parts of every port.
    virtual int SetMasterVolume (int port, int value);
    virtual int SetMasterPan (int port, int value);
    virtual int SetMasterKeyShift (int port, int value);
    virtual int SetMasterTune (int port, std::int16_t value);   // tenths of a cent
    virtual int SetReverbLevel (int port, int value);
    virtual int SetChorusLevel (int port, int value);
    virtual int UniversalNonRealTime (const TMidSysEx& message);
    virtual int UniversalRealTime (const TMidSysEx& message);
    virtual int Reset();

    // The part on (port, channel), or null when out of range or missing.
    MMidPart* GetPart (int port, int channel) const;
    int GetPortCount() const { return m_portCount; }
    int GetChannelsPerPort() const { return m_channelsPerPort; }
    int GetMasterVolume() const { return m_masterVolume; }
    int GetMasterKeyShift() const { return m_masterKeyShift; }
    int GetMasterTune() const { return m_masterTune; }
    int GetMasterPan() const { return m_masterPan; }
    int GetReverbLevel() const { return m_reverbLevel; }
    int GetChorusLevel() const { return m_chorusLevel; }
    bool IsResetting() const { return m_resetting != 0; }

protected:
    // A derived module puts its own parts into the grid before Init runs;
    // the module owns them from then on.
    void InstallPart (int port, int channel, std::unique_ptr<MMidPart> part);
    void SetResetting (bool on) { m_resetting = on ? 1 : 0; }
    // Whether port and channel lie in the grid.
    bool IsInGrid (int port, int channel) const;

private:
    // Calls fn on every part of every port.
    template <typename Fn>
    void ForEachPart (Fn fn);

    std::array<std::array<std::unique_ptr<MMidPart>, kChannelsPerPort>, kPortCount> m_parts;
    std::uint8_t m_masterVolume = 127;
    std::uint8_t m_masterKeyShift = 64;
    std::int16_t m_masterTune = 0;
    std::uint8_t m_masterPan = 64;
    std::uint8_t m_reverbLevel = 64;
    std::uint8_t m_chorusLevel = 64;
    std::int32_t m_portCount = kPortCount;
    std::int32_t m_channelsPerPort = kChannelsPerPort;
    std::int32_t m_resetting = 0;
};
