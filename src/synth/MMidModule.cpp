#include "synth/MMidModule.h"

#include "synth/MMidPart.h"

#include <new>

namespace
{
    // Bytes a universal message needs, counted after 0xF0 with its 0xF7:
    // System On and Off reach data[3], device control data[5].
    constexpr int kNonRealTimeBytes = 5;
    constexpr int kRealTimeBytes = 7;
}

// An empty grid; Init makes the parts.
MMidModule::MMidModule() = default;

// The parts go with the module.
MMidModule::~MMidModule() = default;

// A plain MIDI part wherever the grid is still empty, then the reset.
int MMidModule::Init()
{
    int result = 0;

    for (int port = 0; port < m_portCount; ++port)
        for (int channel = 0; channel < m_channelsPerPort; ++channel)
        {
            auto& part = m_parts[static_cast<std::size_t> (port)][static_cast<std::size_t> (channel)];

            if (part == nullptr)
                part.reset (new (std::nothrow) MMidPart (port, channel, this));

            if (part == nullptr)
                result = 18;
        }

    const int reset = Reset();
    return result != 0 ? result : reset;
}

// A channel message to the part of its port and channel.
int MMidModule::ShortMsg (const TMidMessage& message)
{
    MMidPart* part = GetPart (message.port, message.status & 0x0F);

    if (part == nullptr)
        return 22;

    switch (message.status & 0xF0)
    {
        case 0x80: part->NoteOff (message); break;
        case 0x90: part->NoteOn (message); break;
        case 0xB0: part->ControlChange (message); break;
        case 0xC0: part->ProgramChangeMsg (message); break;
        case 0xE0: part->PitchBend (message); break;
        default: break;
    }

    return 0;
}

// The universal messages by their ID; everything else is not ours.
int MMidModule::SysExMsg (const TMidSysEx& message)
{
    if (message.data == nullptr || message.count < 1)
        return 0;

    switch (message.data[0])
    {
        case 0x7E: return UniversalNonRealTime (message);
        case 0x7F: return UniversalRealTime (message);
        default: return 0;
    }
}

// Every part's copy of the master volume.
int MMidModule::SetMasterVolume (int, int value)
{
    ForEachPart ([value] (MMidPart& part) { part.SetMasterVolume (value); });

    m_masterVolume = static_cast<std::uint8_t> (value);
    return 0;
}

// Every part's copy of the master pan, except during a reset, which sets the parts itself.
int MMidModule::SetMasterPan (int, int value)
{
    if (m_resetting == 0)
        ForEachPart ([value] (MMidPart& part) { part.SetMasterPan (value); });

    m_masterPan = static_cast<std::uint8_t> (value);
    return 0;
}

// Every part's copy of the master key shift.
int MMidModule::SetMasterKeyShift (int, int value)
{
    ForEachPart ([value] (MMidPart& part) { part.SetMasterKeyShift (value); });

    m_masterKeyShift = static_cast<std::uint8_t> (value);
    return 0;
}

// Every part's copy of the master tune, except during a reset.
int MMidModule::SetMasterTune (int, std::int16_t value)
{
    if (m_resetting == 0)
        ForEachPart ([value] (MMidPart& part) { part.SetMasterTune (value); });

    m_masterTune = value;
    return 0;
}

// Every part's copy of the reverb level.
int MMidModule::SetReverbLevel (int, int value)
{
    ForEachPart ([value] (MMidPart& part) { part.SetReverbLevel (value); });

    m_reverbLevel = static_cast<std::uint8_t> (value);
    return 0;
}

// Every part's copy of the chorus level.
int MMidModule::SetChorusLevel (int, int value)
{
    ForEachPart ([value] (MMidPart& part) { part.SetChorusLevel (value); });

    m_chorusLevel = static_cast<std::uint8_t> (value);
    return 0;
}

// General MIDI System On and Off reset the module; a message too short to
// say which is ignored.
int MMidModule::UniversalNonRealTime (const TMidSysEx& message)
{
    if (message.count < kNonRealTimeBytes)
        return 0;

    const std::uint8_t* d = message.data;

    if (d[1] == 0x7F && d[2] == 0x09 && (d[3] == 0x01 || d[3] == 0x02))
        return Reset();

    return 0;
}

// Device control: master volume, balance and coarse tuning from the MSB;
// a message too short to hold its MSB is ignored.
int MMidModule::UniversalRealTime (const TMidSysEx& message)
{
    if (message.count < kRealTimeBytes)
        return 0;

    const std::uint8_t* d = message.data;

    if (d[1] != 0x7F || d[2] != 0x04)
        return 0;

    switch (d[3])
    {
        case 0x01: return SetMasterVolume (message.port, d[5]);
        case 0x02: return SetMasterPan (message.port, d[5]);
        case 0x04: return SetMasterKeyShift (message.port, d[5]);
        default: return 0;
    }
}

// Every part reset, then the master values of each port.
int MMidModule::Reset()
{
    m_resetting = 1;

    for (int port = 0; port < m_portCount; ++port)
    {
        for (auto& part : m_parts[static_cast<std::size_t> (port)])
            if (part != nullptr)
                part->Reset();

        SetMasterVolume (port, 127);
        SetMasterPan (port, 64);
        SetMasterKeyShift (port, 64);
        SetMasterTune (port, 0);
        SetReverbLevel (port, 64);
        SetChorusLevel (port, 64);
    }

    m_resetting = 0;
    return 0;
}

// Calls fn on every part of every port.
template <typename Fn>
void MMidModule::ForEachPart (Fn fn)
{
    for (auto& row : m_parts)
        for (auto& part : row)
            if (part != nullptr)
                fn (*part);
}

// The part, or null outside the grid or where none was made.
MMidPart* MMidModule::GetPart (int port, int channel) const
{
    if (! IsInGrid (port, channel))
        return nullptr;

    return m_parts[static_cast<std::size_t> (port)][static_cast<std::size_t> (channel)].get();
}

// Replaces the part of a grid cell (a derived module's own part class).
void MMidModule::InstallPart (int port, int channel, std::unique_ptr<MMidPart> part)
{
    if (IsInGrid (port, channel))
        m_parts[static_cast<std::size_t> (port)][static_cast<std::size_t> (channel)] = std::move (part);
}

// Port and channel address a cell of the grid.
bool MMidModule::IsInGrid (int port, int channel) const
{
    return port >= 0 && port < m_portCount && channel >= 0 && channel < m_channelsPerPort;
}
