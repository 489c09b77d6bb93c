#include "synth/MMidModuleGs.h"

#include "synth/MMidEftGsCho.h"
#include "synth/MMidEftGsRev.h"
#include "synth/MMidMapGs.h"
#include "synth/MMidPartGs.h"

#include <new>

namespace
{
    // The GS data set after 0xF0: maker, device, model, command, three
    // address bytes, at least one data byte, checksum and 0xF7.
    constexpr int kGsHeaderBytes = 4;
    constexpr int kGsAddressBytes = 3;
    constexpr int kGsMinimumBytes = kGsHeaderBytes + kGsAddressBytes + 1 + 2;
    constexpr std::uint8_t kRoland = 0x41, kModelGs = 0x42, kDataSet = 0x12;

    // The receive switches at 40 1x 03 .. 40 1x 12, in address order.
    using TRxSetter = void (MMidPartGs::*) (int);
    constexpr TRxSetter kRxSetters[] = {
        &MMidPartGs::SetRxPitchBend, &MMidPartGs::SetRxChannelPressure,
        &MMidPartGs::SetRxProgramChange, &MMidPartGs::SetRxControlChange,
        &MMidPartGs::SetRxPolyPressure, &MMidPartGs::SetRxNoteMessage,
        &MMidPartGs::SetRxRpn, &MMidPartGs::SetRxNrpn,
        &MMidPartGs::SetRxModulation, &MMidPartGs::SetRxVolume,
        &MMidPartGs::SetRxPanpot, &MMidPartGs::SetRxExpression,
        &MMidPartGs::SetRxHold, &MMidPartGs::SetRxPortamento,
        &MMidPartGs::SetRxSostenuto, &MMidPartGs::SetRxSoft,
    };
    constexpr std::uint32_t kFirstRxAddress = 0x401003;
    constexpr int kRxSetterCount = static_cast<int> (sizeof (kRxSetters) / sizeof (kRxSetters[0]));

    // Part parameters that take one data byte and hand it to one part operation.
    using TPartSetter = void (*) (MMidPartGs&, int);
    struct TPartParam
    {
        std::uint32_t address;
        TPartSetter apply;
    };

    const TPartParam kPartParams[] = {
        { 0x401014, [] (MMidPartGs& p, int v) { p.SetAssignMode (v); } },
        { 0x401016, [] (MMidPartGs& p, int v) { p.SetKeyShift (v); } },
        { 0x401017, [] (MMidPartGs& p, int v) { p.SetPitchOffsetFine (v); } },
        { 0x401019, [] (MMidPartGs& p, int v) { p.SetVolume (v); } },
        { 0x40101A, [] (MMidPartGs& p, int v) { p.SetVelocityDepth (v); } },
        { 0x40101B, [] (MMidPartGs& p, int v) { p.SetVelocityOffset (v); } },
        { 0x40101C, [] (MMidPartGs& p, int v) { p.SetPan (v); } },
        { 0x40101D, [] (MMidPartGs& p, int v) { p.SetKeyRangeLow (v); } },
        { 0x40101E, [] (MMidPartGs& p, int v) { p.SetKeyRangeHigh (v); } },
        { 0x40101F, [] (MMidPartGs& p, int v) { p.SetCc1Number (v); } },
        { 0x401020, [] (MMidPartGs& p, int v) { p.SetCc2Number (v); } },
        { 0x401021, [] (MMidPartGs& p, int v) { p.SetChorusSend (v); } },
        { 0x401022, [] (MMidPartGs& p, int v) { p.SetReverbSend (v); } },
        { 0x401023, [] (MMidPartGs& p, int v) { p.SetRxBankSelect (v); } },
        { 0x401024, [] (MMidPartGs& p, int v) { p.SetRxBankSelectLsb (v); } },
        { 0x401030, [] (MMidPartGs& p, int v) { p.SetVibratoRate (v); } },
        { 0x401031, [] (MMidPartGs& p, int v) { p.SetVibratoDepth (v); } },
        { 0x401032, [] (MMidPartGs& p, int v) { p.SetBrightness (v); } },
        { 0x401033, [] (MMidPartGs& p, int v) { p.SetResonance (v); } },
        { 0x401034, [] (MMidPartGs& p, int v) { p.SetAttackTime (v); } },
        { 0x401035, [] (MMidPartGs& p, int v) { p.SetDecayTime (v); } },
        { 0x401036, [] (MMidPartGs& p, int v) { p.SetReleaseTime (v); } },
        { 0x401037, [] (MMidPartGs& p, int v) { p.SetVibratoDelay (v); } },
        { 0x404000, [] (MMidPartGs& p, int v) { p.SetBankSelectLsb (v); } },
        { 0x404001, [] (MMidPartGs& p, int v) { p.SetToneMap0 (v); } },
        { 0x404020, [] (MMidPartGs& p, int v) { p.SetEqOn (v); } },
    };

    // Reverb and chorus block parameters (applied on port 0 only).
    struct TEffectParam
    {
        std::uint32_t address;
        void (*apply) (MMidEftGsRev&, MMidEftGsCho&, int);
    };

    const TEffectParam kEffectParams[] = {
        { 0x400130, [] (MMidEftGsRev& r, MMidEftGsCho&, int v) { r.SetMacro (v); } },
        { 0x400131, [] (MMidEftGsRev& r, MMidEftGsCho&, int v) { r.SetCharacter (v); } },
        { 0x400132, [] (MMidEftGsRev& r, MMidEftGsCho&, int v) { r.SetPreLpf (v); } },
        { 0x400134, [] (MMidEftGsRev& r, MMidEftGsCho&, int v) { r.SetTime (v); } },
        { 0x400135, [] (MMidEftGsRev& r, MMidEftGsCho&, int v) { r.SetDelayFeedback (v); } },
        { 0x400138, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetMacro (v); } },
        { 0x400139, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetPreLpf (v); } },
        { 0x40013B, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetFeedback (v); } },
        { 0x40013C, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetDelay (v); } },
        { 0x40013D, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetRate (v); } },
        { 0x40013E, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetDepth (v); } },
        { 0x40013F, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetSendToReverb (v); } },
        { 0x400140, [] (MMidEftGsRev&, MMidEftGsCho& c, int v) { c.SetSendToDelay (v); } },
    };
}

// Empty grid, maps and blocks; Init makes them and sets the device ID.
MMidModuleGs::MMidModuleGs() = default;

// The maps and parameter blocks go with the module (the parts with the base).
MMidModuleGs::~MMidModuleGs() = default;

// GS parts, maps and blocks wherever missing, then a GS Reset.
int MMidModuleGs::Init()
{
    int result = 0;

    for (int port = 0; port < GetPortCount(); ++port)
    {
        for (int channel = 0; channel < GetChannelsPerPort(); ++channel)
        {
            if (GetPart (port, channel) == nullptr)
                MMidModule::InstallPart (port, channel, std::unique_ptr<MMidPart> (new (std::nothrow) MMidPartGs (port, channel, this)));

            if (GetPart (port, channel) == nullptr)
                result = 18;
        }

        for (int index = 0; index < m_mapsPerPort; ++index)
        {
            auto& map = m_maps[static_cast<std::size_t> (port)][static_cast<std::size_t> (index)];

            if (map == nullptr)
                map.reset (new (std::nothrow) MMidMapGs (port, index, this));

            if (map == nullptr)
                result = 18;
        }
    }

    if (m_reverbBlock == nullptr)
        m_reverbBlock.reset (new (std::nothrow) MMidEftGsRev());

    if (m_chorusBlock == nullptr)
        m_chorusBlock.reset (new (std::nothrow) MMidEftGsCho());

    if (m_reverbBlock == nullptr || m_chorusBlock == nullptr)
        result = 18;

    GsReset();
    m_deviceId = kDeviceId;
    return result;
}

// A channel message to every part that listens on its port and channel.
int MMidModuleGs::ShortMsg (const TMidMessage& message)
{
    const int kind = message.status & 0xF0;
    const int channel = message.status & 0x0F;

    for (int port = 0; port < GetPortCount(); ++port)
        for (int c = 0; c < GetChannelsPerPort(); ++c)
        {
            MMidPartGs* part = GetPartGs (port, c);

            if (part == nullptr || part->GetRxPort() != message.port || part->GetRxChannel() != channel)
                continue;

            switch (kind)
            {
                case 0x80: part->NoteOff (message); break;
                case 0x90: part->NoteOn (message); break;
                case 0xB0: part->ControlChange (message); break;
                case 0xC0:
                    if (part->GetRxProgramChange() == 1)
                        part->ProgramChangeMsg (message);
                    break;
                case 0xE0: part->PitchBend (message); break;
                default: break;
            }
        }

    return 0;
}

// GS data sets besides the universal messages.
int MMidModuleGs::SysExMsg (const TMidSysEx& message)
{
    if (message.data != nullptr && message.count >= 1 && message.data[0] == kRoland)
        return GsSysEx (message);

    return MMidModule::SysExMsg (message);
}

// General MIDI System On or Off: a GS Reset that leaves bank select and
// NRPN reception off until the next GS Reset.
int MMidModuleGs::Reset()
{
    ResetPorts (true);
    return 0;
}

// Maps, parts, master values and the two parameter blocks to their GS defaults.
int MMidModuleGs::GsReset()
{
    ResetPorts (false);
    return 0;
}

// Checks maker, device, model, command, length and checksum, then routes
// the address to the system or part parameters. Every parameter reads
// only the data bytes the message holds.
int MMidModuleGs::GsSysEx (const TMidSysEx& message)
{
    const std::uint8_t* d = message.data;
    const int count = message.count;

    if (d == nullptr || count < kGsMinimumBytes)
        return 0;

    if (d[0] != kRoland || d[1] != m_deviceId || d[2] != kModelGs || d[3] != kDataSet)
        return 0;

    const int summed = count - 2 - kGsHeaderBytes;

    if (GsChecksum (d + kGsHeaderBytes, summed) != d[count - 2])
        return 0;

    std::uint32_t address = (std::uint32_t (d[4]) << 16) | (std::uint32_t (d[5]) << 8) | d[6];
    const std::uint8_t* data = d + kGsHeaderBytes + kGsAddressBytes;
    const int dataCount = count - kGsMinimumBytes + 1;

    if (address < 0x200000)
    {
        if ((address & ~std::uint32_t (0x1F)) == 0x000100)
        {
            const int port = static_cast<int> ((address >> 4) & 0x0F);
            return IsInGrid (port, ChannelOfPartNibble (static_cast<int> (address & 0x0F))) ? 0 : 22;
        }

        return 0;
    }

    if ((address & 0xE00000) != 0x400000)
        return 0;

    int port = message.port;

    if ((address >> 16) == 0x50)
    {
        port ^= 1;
        address = 0x400000 | (address & 0xFFFF);
    }

    if (address >= 0x401000 && address <= 0x40FFFF)
    {
        const int channel = ChannelOfPartNibble (static_cast<int> ((address >> 8) & 0x0F));
        return SetPartParam (port, channel, address & ~std::uint32_t (0x0F00), data, dataCount);
    }

    if (address <= 0x400FFF)
        return SetSystemParam (port, address, data, dataCount);

    return 0;
}

// The master values, GS Reset and the reverb and chorus settings.
int MMidModuleGs::SetSystemParam (int port, std::uint32_t address, const std::uint8_t* data, int count)
{
    if (data == nullptr || count < 1)
        return 0;

    switch (address)
    {
        case 0x400000:
            if (count < 4)
                return 0;
            return SetMasterTune (port, static_cast<std::int16_t> (data[0] * 4096 + (data[1] & 15) * 256
                                                                   + (data[2] & 15) * 16 + (data[3] & 15) - 1024));
        case 0x400004: return SetMasterVolume (port, data[0]);
        case 0x400005: return SetMasterKeyShift (port, data[0]);
        case 0x400006: return SetMasterPan (port, data[0]);
        case 0x40007F: return GsReset();
        case 0x400133: return port == 0 ? SetReverbLevel (port, data[0]) : 0;
        case 0x40013A: return port == 0 ? SetChorusLevel (port, data[0]) : 0;
        default: break;
    }

    if (port != 0 || m_reverbBlock == nullptr || m_chorusBlock == nullptr)
        return 0;

    for (const auto& param : kEffectParams)
        if (param.address == address)
            param.apply (*m_reverbBlock, *m_chorusBlock, data[0]);

    return 0;
}

// One part parameter of the part on (port, channel).
int MMidModuleGs::SetPartParam (int port, int channel, std::uint32_t address, const std::uint8_t* data, int count)
{
    if (! IsInGrid (port, channel))
        return 22;

    MMidPartGs* part = GetPartGs (port, channel);

    if (part == nullptr || data == nullptr || count < 1)
        return 0;

    const int d0 = data[0];

    if (address >= kFirstRxAddress && address < kFirstRxAddress + kRxSetterCount)
    {
        (part->*kRxSetters[address - kFirstRxAddress]) (d0);
        return 0;
    }

    switch (address)
    {
        case 0x401000:
            if (count >= 2)
            {
                part->SetBankSelect (d0);
                part->ProgramChange (data[1]);
            }
            return 0;

        case 0x401002:
            if (d0 != part->GetRxChannel())
            {
                part->StoreRxChannel (d0);
                part->AllNotesOff (123);
            }
            return 0;

        case 0x401013:
            if (d0 == 0)
                part->SetMonoMode (1);
            else if (d0 == 1)
                part->SetPolyMode (0);
            return 0;

        case 0x401015:
            if (d0 == 0)
                part->SetRhythmMode (0, nullptr);
            else if (d0 == 1 || d0 == 2)
                part->SetRhythmMode (d0, GetMap (port, d0 - 1));
            return 0;

        case 0x40102A:
            if (count >= 2)
                part->SetFineTuning (d0 * 128 + data[1]);
            return 0;

        default:
            break;
    }

    for (const auto& param : kPartParams)
        if (param.address == address)
            param.apply (*part, d0);

    return 0;
}

// A rhythm part's new drum set reaches the other parts of its map.
int MMidModuleGs::ShareMapProgram (int port, int channel, int value)
{
    return ShareMap (port, channel, [value] (MMidPartGs& other) { other.SetMapProgram (value); });
}

// A rhythm part's bank MSB reaches the other parts of its map.
int MMidModuleGs::ShareMapBankMsb (int port, int channel, int value)
{
    return ShareMap (port, channel, [value] (MMidPartGs& other) { other.SetMapBankSelect (value); });
}

// A rhythm part's bank LSB reaches the other parts of its map.
int MMidModuleGs::ShareMapBankLsb (int port, int channel, int value)
{
    return ShareMap (port, channel, [value] (MMidPartGs& other) { other.SetMapBankSelectLsb (value); });
}

// A rhythm part's tone map-0 number is written into the other parts of its map.
int MMidModuleGs::ShareMapToneMap (int port, int channel, int value)
{
    return ShareMap (port, channel, [value] (MMidPartGs& other) { other.StoreToneMap0 (value); });
}

// Part nibble 0 is channel 10, 1-9 channels 1-9, A-F channels 11-16.
int MMidModuleGs::ChannelOfPartNibble (int nibble)
{
    nibble &= 0x0F;

    if (nibble == 0)
        return kRhythmChannel;

    return nibble <= 9 ? nibble - 1 : nibble;
}

// The Roland checksum of address and data bytes.
int MMidModuleGs::GsChecksum (const std::uint8_t* bytes, int count)
{
    std::uint16_t sum = 0;

    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint16_t> (sum + bytes[i]);

    return (128 - sum % 128) % 128;
}

// The part as its GS class; every part of a GS module is one.
MMidPartGs* MMidModuleGs::GetPartGs (int port, int channel) const
{
    return static_cast<MMidPartGs*> (GetPart (port, channel));
}

// Map mapIndex (0 or 1) of the port, or null.
MMidMapGs* MMidModuleGs::GetMap (int port, int mapIndex) const
{
    if (port < 0 || port >= GetPortCount() || mapIndex < 0 || mapIndex >= m_mapsPerPort)
        return nullptr;

    return m_maps[static_cast<std::size_t> (port)][static_cast<std::size_t> (mapIndex)].get();
}

// Puts a derived module's part into the grid.
void MMidModuleGs::InstallPart (int port, int channel, std::unique_ptr<MMidPartGs> part)
{
    MMidModule::InstallPart (port, channel, std::move (part));
}

// Puts a derived module's map in place.
void MMidModuleGs::InstallMap (int port, int mapIndex, std::unique_ptr<MMidMapGs> map)
{
    if (port >= 0 && port < GetPortCount() && mapIndex >= 0 && mapIndex < m_mapsPerPort)
        m_maps[static_cast<std::size_t> (port)][static_cast<std::size_t> (mapIndex)] = std::move (map);
}

// The GS Reset of every port; the General MIDI one also switches bank
// select and NRPN reception off on every part.
void MMidModuleGs::ResetPorts (bool generalMidi)
{
    SetResetting (true);

    for (int port = 0; port < GetPortCount(); ++port)
    {
        for (auto& map : m_maps[static_cast<std::size_t> (port)])
            if (map != nullptr)
                map->Reset();

        for (int channel = 0; channel < GetChannelsPerPort(); ++channel)
        {
            MMidPartGs* part = GetPartGs (port, channel);

            if (part == nullptr)
                continue;

            part->Reset();

            if (channel == kRhythmChannel)
                part->SetRhythmMode (1, GetMap (port, 0));
            else
                part->SetRhythmMode (0, nullptr);

            if (generalMidi)
            {
                part->SetRxNrpn (0);
                part->SetRxBankSelect (0);
                part->SetRxBankSelectLsb (0);
            }
        }

        SetMasterTune (port, 0);
        SetMasterVolume (port, 127);
        SetMasterKeyShift (port, 64);
        SetMasterPan (port, 64);

        if (m_reverbBlock != nullptr)
            m_reverbBlock->SetMacro (MMidEftGsRev::kDefaultMacro);

        if (m_chorusBlock != nullptr)
            m_chorusBlock->SetMacro (MMidEftGsCho::kDefaultMacro);
    }

    SetResetting (false);
}

// Applies the value to every other part of the port that plays the same
// map as the part on (port, channel); nothing while resetting.
template <typename Apply>
int MMidModuleGs::ShareMap (int port, int channel, Apply apply)
{
    if (IsResetting())
        return 0;

    MMidPartGs* source = GetPartGs (port, channel);

    if (source == nullptr || source->GetRhythmMode() == 0)
        return 0;

    for (int c = 0; c < GetChannelsPerPort(); ++c)
    {
        MMidPartGs* other = GetPartGs (port, c);

        if (other != nullptr && other != source && other->GetRhythmMode() == source->GetRhythmMode())
            apply (*other);
    }

    return 0;
}
