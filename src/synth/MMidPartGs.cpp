#include "synth/MMidPartGs.h"

#include "synth/MMidMapGs.h"
#include "synth/MMidModuleGs.h"

namespace
{
    constexpr std::uint8_t GsByte (int value) { return static_cast<std::uint8_t> (value); }
}

// A GS part; it plays no map until the module makes it a rhythm part.
MMidPartGs::MMidPartGs (int port, int channel, MMidModuleGs* module)
    : MMidPart (port, channel, module),
      m_rxPort (GsByte (port)),
      m_rxChannel (GsByte (channel))
{
    m_rx.fill (1);
    BuildVelocityCurve();
}

// The map belongs to the module.
MMidPartGs::~MMidPartGs() = default;

// The GS part values first, then the General MIDI reset.
void MMidPartGs::Reset()
{
    AllNotesOff (123);
    m_rxPort = GsByte (GetPort());

    if (m_rxChannel != GetChannel())
    {
        m_rxChannel = GsByte (GetChannel());
        AllNotesOff (123);
    }

    SetRxPitchBend (1);
    SetRxChannelPressure (1);
    SetRxProgramChange (1);
    SetRxControlChange (1);
    SetRxPolyPressure (1);
    SetRxNoteMessage (1);
    SetRxRpn (1);
    SetRxNrpn (1);
    SetRxModulation (1);
    SetRxVolume (1);
    SetRxPanpot (1);
    SetRxExpression (1);
    SetRxHold (1);
    SetRxPortamento (1);
    SetRxSostenuto (1);
    SetRxSoft (1);
    SetAssignMode (1);

    // Directly: the part leaves its map without touching program or bank.
    m_rhythmMode = 0;
    m_map = nullptr;

    SetKeyShift (64);
    SetPitchOffsetFine (128);
    SetVelocityDepth (64);
    SetVelocityOffset (64);
    SetKeyRangeLow (0);
    SetKeyRangeHigh (127);
    SetCc1Number (16);
    SetCc2Number (17);
    SetRxBankSelect (1);
    SetRxBankSelectLsb (1);
    SetToneMap0 (2);
    SetEqOn (1);

    MMidPart::Reset();
}

// Note messages pass the receive-note switch.
void MMidPartGs::NoteOff (const TMidMessage& message)
{
    if (m_rx[kRxNoteMessage] == 1)
        MMidPart::NoteOff (message);
}

// Note messages pass the receive-note switch.
void MMidPartGs::NoteOn (const TMidMessage& message)
{
    if (m_rx[kRxNoteMessage] == 1)
        MMidPart::NoteOn (message);
}

// Controllers below 120 pass the receive switches while control changes are
// received; the channel mode messages and everything else go through as they are.
void MMidPartGs::ControlChange (const TMidMessage& message)
{
    const int c = message.data[0] & 127;

    if (c < 120 && m_rx[kRxControlChange] == 1)
        FilterController (c, message.data[1] & 127, message);
    else
        MMidPart::ControlChange (message);
}

// On a rhythm part the bank select also goes to the map and the parts sharing it.
void MMidPartGs::SetBankSelect (int value)
{
    if (PlaysMap())
    {
        m_map->SetBankSelectMsb (value);

        if (m_rhythmChanging == 0 && GetGsModule() != nullptr)
            GetGsModule()->ShareMapBankMsb (GetPort(), GetChannel(), value);
    }

    MMidPart::SetBankSelect (value);
}

// On a rhythm part the bank LSB also goes to the map and the parts sharing it.
void MMidPartGs::SetBankSelectLsb (int value)
{
    if (PlaysMap())
    {
        m_map->SetBankSelectLsb (value);

        if (m_rhythmChanging == 0 && GetGsModule() != nullptr)
            GetGsModule()->ShareMapBankLsb (GetPort(), GetChannel(), value);
    }

    MMidPart::SetBankSelectLsb (value);
}

// The GS NRPNs: vibrato, filter and envelope offsets by NRPN number.
void MMidPartGs::NrpnData (int value)
{
    switch (GetNrpnNumber())
    {
        case 0x0108: SetVibratoRate (value); break;
        case 0x0109: SetVibratoDepth (value); break;
        case 0x010A: SetVibratoDelay (value); break;
        case 0x0120: SetBrightness (value); break;
        case 0x0121: SetResonance (value); break;
        case 0x0163: SetAttackTime (value); break;
        case 0x0164: SetDecayTime (value); break;
        case 0x0166: SetReleaseTime (value); break;
        default: break;
    }
}

// A GS part is mono with one voice whatever count is asked.
void MMidPartGs::SetMonoMode (int value)
{
    if (value > 16)
        return;

    MMidPart::SetMonoMode (value);
    StoreController (126, 1);
}

// Passes the receive-program switch; a rhythm part with bank 0 also changes
// its map's drum set and, unless the change came from the map, the other
// parts that play the map.
void MMidPartGs::ProgramChange (int program)
{
    if (m_rx[kRxProgramChange] != 1)
        return;

    MMidPart::ProgramChange (program);

    if (PlaysMap() && GetController (0) == 0)
    {
        m_map->SetProgram (program);

        if (m_rhythmChanging == 0 && m_sharing == 0 && GetGsModule() != nullptr)
            GetGsModule()->ShareMapProgram (GetPort(), GetChannel(), program);
    }
}

// A value copied from another part of the same map: rhythm parts only.
void MMidPartGs::SetMapBankSelect (int value)
{
    if (m_rhythmMode != 0)
        StoreController (0, value);
}

// A value copied from another part of the same map: rhythm parts only.
void MMidPartGs::SetMapBankSelectLsb (int value)
{
    if (m_rhythmMode != 0)
        StoreController (32, value);
}

// A drum set copied from another part of the same map; the sharing flag
// keeps it from being shared back.
void MMidPartGs::SetMapProgram (int program)
{
    if (m_rhythmMode == 0)
        return;

    m_sharing = 1;
    ProgramChange (program);
    m_sharing = 0;
}

// Stores the receive switch.
void MMidPartGs::SetRxPitchBend (int value) { m_rx[kRxPitchBend] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxChannelPressure (int value) { m_rx[kRxChannelPressure] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxProgramChange (int value) { m_rx[kRxProgramChange] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxControlChange (int value) { m_rx[kRxControlChange] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxPolyPressure (int value) { m_rx[kRxPolyPressure] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxNoteMessage (int value) { m_rx[kRxNoteMessage] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxRpn (int value) { m_rx[kRxRpn] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxNrpn (int value) { m_rx[kRxNrpn] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxModulation (int value) { m_rx[kRxModulation] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxVolume (int value) { m_rx[kRxVolume] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxPanpot (int value) { m_rx[kRxPanpot] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxExpression (int value) { m_rx[kRxExpression] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxHold (int value) { m_rx[kRxHold] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxPortamento (int value) { m_rx[kRxPortamento] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxSostenuto (int value) { m_rx[kRxSostenuto] = GsByte (value); }
// Stores the receive switch.
void MMidPartGs::SetRxSoft (int value) { m_rx[kRxSoft] = GsByte (value); }
// Stores the assign mode.
void MMidPartGs::SetAssignMode (int value) { m_assignMode = GsByte (value); }

// Makes the part a normal part or a player of a map, taking the map's
// drum set and bank; notes of the previous mode are released.
void MMidPartGs::SetRhythmMode (int mode, MMidMapGs* map)
{
    m_rhythmChanging = 1;

    if (mode != m_rhythmMode)
    {
        AllNotesOff (123);

        if (mode == 0)
        {
            m_map = nullptr;
            m_rhythmMode = 0;
            SetBankSelect (0);
            ProgramChange (0);
        }
        else if ((mode == 1 || mode == 2) && map != nullptr)
        {
            m_map = map;
            m_rhythmMode = GsByte (mode);
            SetToneMap0 (map->GetToneMap0());
            SetBankSelect (map->GetBankSelectMsb());
            ProgramChange (map->GetProgram());
        }
    }

    m_rhythmChanging = 0;
}

// Stores the part's key shift.
void MMidPartGs::SetKeyShift (int value) { m_keyShift = GsByte (value); }
// Stores the pitch offset fine.
void MMidPartGs::SetPitchOffsetFine (int value) { m_pitchOffsetFine = GsByte (value); }

// Stores the depth and rebuilds the velocity curve.
void MMidPartGs::SetVelocityDepth (int value)
{
    m_velocityDepth = GsByte (value);
    BuildVelocityCurve();
}

// Stores the offset and rebuilds the velocity curve.
void MMidPartGs::SetVelocityOffset (int value)
{
    m_velocityOffset = GsByte (value);
    BuildVelocityCurve();
}

// Stores the lowest key the part plays.
void MMidPartGs::SetKeyRangeLow (int value) { m_keyRangeLow = GsByte (value); }
// Stores the highest key the part plays.
void MMidPartGs::SetKeyRangeHigh (int value) { m_keyRangeHigh = GsByte (value); }
// Stores the CC1 controller number.
void MMidPartGs::SetCc1Number (int value) { m_cc1Number = GsByte (value); }
// Stores the CC2 controller number.
void MMidPartGs::SetCc2Number (int value) { m_cc2Number = GsByte (value); }
// Stores whether bank select messages are received.
void MMidPartGs::SetRxBankSelect (int value) { m_rxBankSelect = GsByte (value); }
// Stores whether bank select LSB messages are received.
void MMidPartGs::SetRxBankSelectLsb (int value) { m_rxBankSelectLsb = GsByte (value); }

// On a rhythm part the tone map-0 number is the map's, shared with its other parts.
void MMidPartGs::SetToneMap0 (int value)
{
    if (PlaysMap())
    {
        m_map->SetToneMap0 (value);

        if (m_rhythmChanging == 0 && GetGsModule() != nullptr)
            GetGsModule()->ShareMapToneMap (GetPort(), GetChannel(), value);
    }

    m_toneMap0 = GsByte (value);
}

// Stores the EQ switch.
void MMidPartGs::SetEqOn (int value) { m_eqOn = GsByte (value); }

// velocity' = clamp (v × depth / 64 + offset × 2 − 128, 0, 127): the
// identity at depth 64 and offset 64.
void MMidPartGs::BuildVelocityCurve()
{
    for (int i = 0; i < 128; ++i)
    {
        const int a = (i * m_velocityDepth) / 64 + m_velocityOffset * 2;
        m_velocityCurve[static_cast<std::size_t> (i)] = GsByte (a < 128 ? 0 : a < 256 ? a - 128 : 127);
    }
}

// A GS part is only ever made by a GS module (or with none).
MMidModuleGs* MMidPartGs::GetGsModule() const
{
    return static_cast<MMidModuleGs*> (GetModule());
}

// Controllers below 120 by their receive switches; a dropped message
// changes nothing at all.
void MMidPartGs::FilterController (int controller, int value, const TMidMessage& message)
{
    switch (controller)
    {
        case 0:
            if (m_rxBankSelect == 1)
                SetBankSelect (value);
            break;

        case 7:
            if (m_rx[kRxVolume] == 1)
                SetVolume (value);
            break;

        case 10:
            if (m_rx[kRxPanpot] == 1)
                SetPan (value == 0 ? 1 : value);
            break;

        case 11:
            if (m_rx[kRxExpression] == 1)
                SetExpression (value);
            break;

        case 64:
            if (m_rx[kRxHold] == 1)
                SetHold (value);
            break;

        case 65:
            if (m_rx[kRxPortamento] == 1)
                SetPortamento (value);
            break;

        case 32:
            SetBankSelectLsb (m_rxBankSelectLsb == 1 ? value : 0);
            break;

        default:
            MMidPart::ControlChange (message);
            break;
    }
}
