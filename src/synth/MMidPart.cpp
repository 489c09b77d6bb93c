#include "synth/MMidPart.h"

namespace
{
    // Controllers whose messages go to the setter of the same number.
    enum : int
    {
        kCcBankSelect = 0, kCcModulation = 1, kCcPortamentoTime = 5, kCcDataEntryMsb = 6,
        kCcVolume = 7, kCcPan = 10, kCcExpression = 11, kCcBankSelectLsb = 32,
        kCcDataEntryLsb = 38, kCcHold = 64, kCcPortamento = 65, kCcSostenuto = 66,
        kCcSoft = 67, kCcPortamentoControl = 84, kCcNrpnLsb = 98, kCcNrpnMsb = 99,
        kCcRpnLsb = 100, kCcRpnMsb = 101, kCcAllSoundOff = 120, kCcResetAll = 121,
        kCcAllNotesOff = 123, kCcOmniOn = 125, kCcMonoOn = 126, kCcPolyOn = 127
    };

    constexpr std::uint8_t Byte (int value) { return static_cast<std::uint8_t> (value); }
}

// A part of the module on (port, channel); the first Reset sets its values.
MMidPart::MMidPart (int port, int channel, MMidModule* module)
    : m_port (port), m_channel (channel), m_module (module)
{
}

// Nothing owned.
MMidPart::~MMidPart() = default;

// The reset values, through the setters so a derived part follows them.
void MMidPart::Reset()
{
    ClearNoteCounts();

    SetModulation (0);
    SetBankSelect (0);
    SetVolume (100);
    SetPan (64);
    SetExpression (127);
    SetBankSelectLsb (0);
    SetHold (0);
    SetPortamentoTime (0);
    SetPortamento (127);
    SetPortamentoControl (kNoKey);

    StoreController (kCcSostenuto, 0);
    StoreController (kCcSoft, 0);

    SetReverbSend (40);
    SetChorusSend (0);

    SetResonance (64);
    SetBrightness (64);
    SetReleaseTime (64);
    SetAttackTime (64);
    SetDecayTime (64);
    SetVibratoRate (64);
    SetVibratoDepth (64);
    SetVibratoDelay (64);

    for (int c = kCcNrpnLsb; c <= kCcRpnMsb; ++c)
        StoreController (c, 127);

    m_nrpnNumber = kNoParameter;
    m_rpnNumber = kNoParameter;
    m_nrpnSelected = 0;
    m_rpnSelected = 0;

    SetMonoMode (1);
    SetPolyMode (0);

    SetBendRange (2);
    SetFineTuning (8192);
    SetCoarseTuning (64);

    m_program = 0;
    m_pitchBend = 8192;

    SetMasterVolume (127);
    SetMasterPan (64);
    SetMasterKeyShift (64);
    SetMasterTune (0);
    SetReverbLevel (64);
    SetChorusLevel (64);
}

// One sounding note-on of the key fewer.
void MMidPart::NoteOff (const TMidMessage& message)
{
    CountNoteOff (message.data[0]);
}

// A velocity of 0 is a note-off; otherwise counts the key and makes it the
// portamento source of the next note.
void MMidPart::NoteOn (const TMidMessage& message)
{
    if (message.data[1] == 0)
    {
        NoteOff (message);
        return;
    }

    CountNoteOn (message.data[0]);
    SetPortamentoControl (message.data[0] & 127);
}

// The controller switch of a General MIDI channel.
void MMidPart::ControlChange (const TMidMessage& message)
{
    const int c = message.data[0] & 127;
    const int v = message.data[1] & 127;

    switch (c)
    {
        case kCcBankSelect:        SetBankSelect (v); break;
        case kCcModulation:        SetModulation (v); break;
        case kCcPortamentoTime:    SetPortamentoTime (v); break;
        case kCcDataEntryMsb:      DataEntryMsb (v); break;
        case kCcVolume:            SetVolume (v); break;
        case kCcPan:               SetPan (v == 0 ? 1 : v); break;
        case kCcExpression:        SetExpression (v); break;
        case 16:                   SetGeneral1 (v); break;
        case 17:                   SetGeneral2 (v); break;
        case 18:                   SetGeneral3 (v); break;
        case 19:                   SetGeneral4 (v); break;
        case kCcBankSelectLsb:     SetBankSelectLsb (v); break;
        case kCcDataEntryLsb:      DataEntryLsb (v); break;
        case 48:                   SetGeneral1Lsb (v); break;
        case 49:                   SetGeneral2Lsb (v); break;
        case 50:                   SetGeneral3Lsb (v); break;
        case 51:                   SetGeneral4Lsb (v); break;
        case kCcHold:              SetHold (v); break;
        case kCcPortamento:        SetPortamento (v); break;
        case 71:                   SetResonance (v); break;
        case 72:                   SetReleaseTime (v); break;
        case 73:                   SetAttackTime (v); break;
        case 74:                   SetBrightness (v); break;
        case 75:                   SetDecayTime (v); break;
        case 76:                   SetVibratoRate (v); break;
        case 77:                   SetVibratoDepth (v); break;
        case 78:                   SetVibratoDelay (v); break;
        case 80:                   SetGeneral5 (v); break;
        case 81:                   SetGeneral6 (v); break;
        case 82:                   SetGeneral7 (v); break;
        case 83:                   SetGeneral8 (v); break;
        case kCcPortamentoControl: SetPortamentoControl (v); break;
        case 91:                   SetReverbSend (v); break;
        case 93:                   SetChorusSend (v); break;
        case kCcNrpnLsb:
        case kCcNrpnMsb:           SelectNrpn (c, v); break;
        case kCcRpnLsb:
        case kCcRpnMsb:            SelectRpn (c, v); break;

        case kCcAllSoundOff:
            if (v == 0)
                AllSoundOff (c);
            break;

        case kCcResetAll:          ResetAllControllers(); break;

        case kCcAllNotesOff:
        case 124:
        case kCcOmniOn:
            if (v == 0)
                AllNotesOff (c);
            break;

        case kCcMonoOn:            SetMonoMode (v); break;
        case kCcPolyOn:            SetPolyMode (v); break;
        default:                   StoreController (c, v); break;
    }
}

// Controller 84 holds 255 for "no key", which reads as 0.
int MMidPart::GetController (int controller) const
{
    const int value = GetControllerValue (controller);
    return controller == kCcPortamentoControl && value >= 128 ? 0 : value;
}

// Stores controller 0.
void MMidPart::SetBankSelect (int value) { StoreController (kCcBankSelect, value); }
// Stores controller 1.
void MMidPart::SetModulation (int value) { StoreController (kCcModulation, value); }
// Stores controller 5.
void MMidPart::SetPortamentoTime (int value) { StoreController (kCcPortamentoTime, value); }
// Stores controller 7.
void MMidPart::SetVolume (int value) { StoreController (kCcVolume, value); }
// Stores controller 10 as given (the controller message maps 0 to 1 first).
void MMidPart::SetPan (int value) { StoreController (kCcPan, value); }
// Stores controller 11.
void MMidPart::SetExpression (int value) { StoreController (kCcExpression, value); }
// Stores controller 16.
void MMidPart::SetGeneral1 (int value) { StoreController (16, value); }
// Stores controller 17.
void MMidPart::SetGeneral2 (int value) { StoreController (17, value); }
// Stores controller 18.
void MMidPart::SetGeneral3 (int value) { StoreController (18, value); }
// Stores controller 19.
void MMidPart::SetGeneral4 (int value) { StoreController (19, value); }
// Stores controller 32.
void MMidPart::SetBankSelectLsb (int value) { StoreController (kCcBankSelectLsb, value); }
// Stores controller 48.
void MMidPart::SetGeneral1Lsb (int value) { StoreController (48, value); }
// Stores controller 49.
void MMidPart::SetGeneral2Lsb (int value) { StoreController (49, value); }
// Stores controller 50.
void MMidPart::SetGeneral3Lsb (int value) { StoreController (50, value); }
// Stores controller 51.
void MMidPart::SetGeneral4Lsb (int value) { StoreController (51, value); }
// Stores controller 64.
void MMidPart::SetHold (int value) { StoreController (kCcHold, value); }

// Stores controller 65; switching portamento forgets the source key.
void MMidPart::SetPortamento (int value)
{
    StoreController (kCcPortamento, value);
    SetPortamentoControl (kNoKey);
}

// Stores controller 71.
void MMidPart::SetResonance (int value) { StoreController (71, value); }
// Stores controller 72.
void MMidPart::SetReleaseTime (int value) { StoreController (72, value); }
// Stores controller 73.
void MMidPart::SetAttackTime (int value) { StoreController (73, value); }
// Stores controller 74.
void MMidPart::SetBrightness (int value) { StoreController (74, value); }
// Stores controller 75.
void MMidPart::SetDecayTime (int value) { StoreController (75, value); }
// Stores controller 76.
void MMidPart::SetVibratoRate (int value) { StoreController (76, value); }
// Stores controller 77.
void MMidPart::SetVibratoDepth (int value) { StoreController (77, value); }
// Stores controller 78.
void MMidPart::SetVibratoDelay (int value) { StoreController (78, value); }
// Stores controller 80.
void MMidPart::SetGeneral5 (int value) { StoreController (80, value); }
// Stores controller 81.
void MMidPart::SetGeneral6 (int value) { StoreController (81, value); }
// Stores controller 82.
void MMidPart::SetGeneral7 (int value) { StoreController (82, value); }
// Stores controller 83.
void MMidPart::SetGeneral8 (int value) { StoreController (83, value); }
// Stores controller 84 (a key, or 255 for none).
void MMidPart::SetPortamentoControl (int key) { StoreController (kCcPortamentoControl, key); }
// Stores controller 91.
void MMidPart::SetReverbSend (int value) { StoreController (91, value); }
// Stores controller 93.
void MMidPart::SetChorusSend (int value) { StoreController (93, value); }

// The MSB of a data entry for the selected RPN: bend range, fine or coarse tuning.
void MMidPart::RpnDataMsb (int value)
{
    switch (m_rpnNumber)
    {
        case 0: SetBendRange (value); break;
        case 1: SetFineTuning (value * 128); break;
        case 2: SetCoarseTuning (value); break;
        default: break;
    }
}

// The LSB of a data entry: only fine tuning has one.
void MMidPart::RpnDataLsb (int value)
{
    if (m_rpnNumber == 1)
        SetFineTuning ((m_fineTuning & ~127) + value);
}

// General MIDI defines no NRPN.
void MMidPart::NrpnData (int) {}

// Stores the bend range in semitones.
void MMidPart::SetBendRange (int semitones) { m_bendRange = Byte (semitones); }
// Stores the 14-bit fine tuning.
void MMidPart::SetFineTuning (int value14) { m_fineTuning = static_cast<std::uint16_t> (value14); }
// Stores the coarse tuning.
void MMidPart::SetCoarseTuning (int value) { m_coarseTuning = Byte (value); }
// Forgets every sounding note.
void MMidPart::AllNotesOff (int) { ClearNoteCounts(); }
// Forgets every sounding note.
void MMidPart::AllSoundOff (int) { ClearNoteCounts(); }

// Mono mode for at most 16 voices; larger counts are refused.
void MMidPart::SetMonoMode (int value)
{
    if (value > 16)
        return;

    m_mode = kModeMono;
    StoreController (kCcMonoOn, value);
}

// Poly mode; only the value 0 is a valid poly-on message.
void MMidPart::SetPolyMode (int value)
{
    if (value == 0)
        m_mode = kModePoly;
}

// The message's first data byte is the program.
void MMidPart::ProgramChangeMsg (const TMidMessage& message)
{
    ProgramChange (message.data[0] & 127);
}

// Stores the program.
void MMidPart::ProgramChange (int program) { m_program = Byte (program); }

// The 14-bit bend from the LSB and MSB.
void MMidPart::PitchBend (const TMidMessage& message)
{
    m_pitchBend = static_cast<std::uint16_t> ((message.data[1] & 127) * 128 + (message.data[0] & 127));
}

// Stores the module's master volume.
void MMidPart::SetMasterVolume (int value) { m_masterVolume = Byte (value); }
// Stores the module's master pan.
void MMidPart::SetMasterPan (int value) { m_masterPan = Byte (value); }
// Stores the module's master key shift.
void MMidPart::SetMasterKeyShift (int value) { m_masterKeyShift = Byte (value); }
// Stores the module's master tune.
void MMidPart::SetMasterTune (std::int16_t value) { m_masterTune = value; }
// Stores the module's reverb level.
void MMidPart::SetReverbLevel (int value) { m_reverbLevel = Byte (value); }
// Stores the module's chorus level.
void MMidPart::SetChorusLevel (int value) { m_chorusLevel = Byte (value); }

// The key a mono part returns to when the key is released.
int MMidPart::FindHeldKey (int key) const
{
    for (int k = key + 1; k < 128; ++k)
        if (m_noteCounts[static_cast<std::size_t> (k)] > 0)
            return k;

    for (int k = key - 1; k >= 0; --k)
        if (m_noteCounts[static_cast<std::size_t> (k)] > 0)
            return k;

    return kNoKey;
}

// The raw write behind every controller setter.
void MMidPart::StoreController (int controller, int value)
{
    m_controllers[static_cast<std::size_t> (controller & 127)] = Byte (value);
}

// No key sounds any more.
void MMidPart::ClearNoteCounts()
{
    m_noteCounts.fill (0);
}

// One more sounding note-on of the key.
void MMidPart::CountNoteOn (int key)
{
    ++m_noteCounts[static_cast<std::size_t> (key & 127)];
}

// One fewer, never below 0.
void MMidPart::CountNoteOff (int key)
{
    auto& count = m_noteCounts[static_cast<std::size_t> (key & 127)];

    if (count > 0)
        --count;
}

// Data entry goes to the parameter selected last, then is stored.
void MMidPart::DataEntryMsb (int value)
{
    if (m_nrpnSelected != 0)
        NrpnData (value);
    else if (m_rpnSelected != 0)
        RpnDataMsb (value);

    StoreController (kCcDataEntryMsb, value);
}

// Only an RPN takes a data entry LSB.
void MMidPart::DataEntryLsb (int value)
{
    if (m_rpnSelected != 0)
        RpnDataLsb (value);

    StoreController (kCcDataEntryLsb, value);
}

// An NRPN selection replaces an RPN selection.
void MMidPart::SelectNrpn (int controller, int value)
{
    StoreController (controller, value);
    m_nrpnNumber = static_cast<std::uint16_t> (m_controllers[kCcNrpnMsb] * 256 + m_controllers[kCcNrpnLsb]);
    m_nrpnSelected = 1;
    m_rpnSelected = 0;
}

// An RPN selection replaces an NRPN selection; RPN 127/127 deselects both.
void MMidPart::SelectRpn (int controller, int value)
{
    StoreController (controller, value);
    m_rpnNumber = static_cast<std::uint16_t> (m_controllers[kCcRpnMsb] * 256 + m_controllers[kCcRpnLsb]);

    if (m_rpnNumber == kNoParameter)
    {
        for (int c = kCcNrpnLsb; c <= kCcRpnMsb; ++c)
            StoreController (c, 127);

        m_nrpnNumber = kNoParameter;
        m_rpnSelected = 0;
        m_nrpnSelected = 0;
        return;
    }

    m_rpnSelected = 1;
    m_nrpnSelected = 0;
}

// Controller 121 writes its values directly, without the setters.
void MMidPart::ResetAllControllers()
{
    m_pitchBend = 8192;
    StoreController (kCcModulation, 0);
    StoreController (kCcExpression, 127);
    StoreController (kCcHold, 0);
    StoreController (kCcPortamento, 127);
    StoreController (kCcSostenuto, 0);
    StoreController (kCcSoft, 0);
}
