#include "synth/MSynPartGs.h"

#include "synth/MSynCurves.h"
#include "synth/MSynMapGs.h"
#include "synth/MSynModuleGs.h"

// The MIDI part on (port, channel) of the module, driving the module's voices.
MSynPartGs::MSynPartGs (int port, int channel, MSynModuleGs* module)
    : MMidPartGs (port, channel, module),
      MSynPartBase (module, this),
      m_random (static_cast<unsigned> (port * 16 + channel + 1))
{
    m_info.port = port;
    m_info.channel = channel;
}

// Nothing owned: voices are the manager's, maps the module's.
MSynPartGs::~MSynPartGs() = default;

MSynMapGs* MSynPartGs::GetSynMap() const
{
    return GetRhythmMode() != 0 ? dynamic_cast<MSynMapGs*> (GetMap()) : nullptr;
}

template <typename Fn>
void MSynPartGs::ForEachRecord (Fn fn)
{
    fn (m_info);
    if (MSynMapGs* map = GetSynMap())
        fn (map->GetInfo());
}

// The record first (and the curves once), then the MIDI reset, then every
// derived value, the voices' levels and program 0.
void MSynPartGs::Reset()
{
    MSynCurves::Build();

    const int port = m_info.port;
    const int channel = m_info.channel;
    m_info = MSynVoiceInfo();
    m_info.port = port;
    m_info.channel = channel;

    MMidPartGs::Reset();

    UpdateTuning();
    UpdateKeyShift();
    UpdatePitchOffset();
    UpdateAllLevels();
    ProgramChange (0);
}

// A note inside the key range starts through the manager, or the map on a
// rhythm part; random pan (pan 0) places each note anew.
void MSynPartGs::NoteOn (const TMidMessage& message)
{
    if (GetRxNoteMessage() != 1)
        return;

    const int key = message.data[0] & 127;
    const int velocity = message.data[1] & 127;

    if (velocity == 0)
    {
        NoteOff (message);
        return;
    }

    if (key < GetKeyRangeLow() || key > GetKeyRangeHigh())
        return;

    UpdatePitchOffset();
    m_info.key = key;
    m_info.noteInstance = GetNoteCount (key);
    m_info.velocity = GetCurvedVelocity (velocity);
    m_info.velocityAttenuation = MSynCurves::Velocity (m_info.velocity);

    if (GetControllerValue (10) == 0)
        UpdatePanAt (static_cast<int> (m_random() % 126) + 1);

    if (MSynMapGs* map = GetSynMap())
        map->MapNoteOn (message, *this);
    else if (GetRhythmMode() == 0 && m_pVoices != nullptr)
        m_pVoices->NoteOn (&m_info);

    MMidPartGs::NoteOn (message);
}

// Released, held under the pedal, or (mono) handed back to a key still
// held; a rhythm part's note goes to its map. The count drops after.
void MSynPartGs::NoteOff (const TMidMessage& message)
{
    if (GetRxNoteMessage() != 1)
        return;

    const int key = message.data[0] & 127;

    if (MSynMapGs* map = GetSynMap())
    {
        map->MapNoteOff (message, *this);
    }
    else if (GetRhythmMode() == 0 && m_pVoices != nullptr)
    {
        m_info.key = key;
        m_info.noteInstance = GetNoteCount (key);

        if (GetControllerValue (64) >= 64)
            m_pVoices->HoldNotes (&m_info);
        else if (IsMono())
            m_pVoices->NoteOff (&m_info, FindHeldKey (key), key);
        else
            m_pVoices->NoteOff (&m_info, 255, 0);
    }

    MMidPartGs::NoteOff (message);
}

// Stored by the MIDI side; the voices of the part (and of its map) go and
// the program loads, when program changes are received.
void MSynPartGs::ProgramChange (int program)
{
    MMidPartGs::ProgramChange (program);

    if (GetRxProgramChange() == 1)
        LoadProgram();
}

// A map part uses the map's bank LSB, a normal part controller 32; a map
// part without its map loads nothing.
void MSynPartGs::LoadProgram()
{
    if (m_pVoices == nullptr)
        return;

    if (GetRhythmMode() != 0)
    {
        MSynMapGs* map = GetSynMap();
        if (map == nullptr)
            return;

        m_pVoices->KillAll (&map->GetInfo());
        m_pVoices->ProgramChange (&m_info, GetControllerValue (0), map->GetBankSelectLsb(), GetProgram());
        return;
    }

    m_pVoices->ProgramChange (&m_info, GetControllerValue (0), GetControllerValue (32), GetProgram());
}

// The stored program again, whatever the receive switch says.
void MSynPartGs::LoadCurrentProgram()
{
    LoadProgram();
}

// The bend moves the part's pitch offset at once.
void MSynPartGs::PitchBend (const TMidMessage& message)
{
    MMidPartGs::PitchBend (message);
    UpdatePitchOffset();
}

// Controller 121 stores its values on the MIDI side without the setters;
// here the voices follow them: notes the pedal held are released (a looped
// sound would ring on otherwise), and pitch, levels and vibrato are those
// of the reset values.
void MSynPartGs::ControlChange (const TMidMessage& message)
{
    const int holdBefore = GetControllerValue (64);
    MMidPartGs::ControlChange (message);
    if (message.data[0] != 121)
        return;

    if (holdBefore >= 64 && GetControllerValue (64) < 64 && m_pVoices != nullptr)
        ForEachRecord ([this] (MSynVoiceInfo& record) { m_pVoices->ReleaseHeld (&record); });
    UpdatePitchOffset();
    UpdateAllLevels();
    m_info.modulation = GetControllerValue (1);
    if (m_pVoices != nullptr)
        m_pVoices->UpdateVibrato (&m_info);
}

// Controller 1 drives the voices' vibrato.
void MSynPartGs::SetModulation (int value)
{
    MMidPartGs::SetModulation (value);
    m_info.modulation = value;
    if (m_pVoices != nullptr)
        m_pVoices->UpdateVibrato (&m_info);
}

// Controller 5: the glide time of the next notes.
void MSynPartGs::SetPortamentoTime (int value)
{
    MMidPartGs::SetPortamentoTime (value);
    m_info.portamentoTime = value;
}

// Controller 7: every level follows the volume.
void MSynPartGs::SetVolume (int value)
{
    MMidPartGs::SetVolume (value);
    UpdateAllLevels();
}

// Controller 10 (or the GS panpot): the outputs follow.
void MSynPartGs::SetPan (int value)
{
    MMidPartGs::SetPan (value);
    UpdatePan();
    UpdateVoiceLevels();
}

// Controller 11: as the volume.
void MSynPartGs::SetExpression (int value)
{
    MMidPartGs::SetExpression (value);
    UpdateAllLevels();
}

// Controller 64: lifting the pedal releases the notes it held, the map's
// too.
void MSynPartGs::SetHold (int value)
{
    const int before = GetControllerValue (64);
    MMidPartGs::SetHold (value);

    if (before >= 64 && value < 64 && m_pVoices != nullptr)
        ForEachRecord ([this] (MSynVoiceInfo& record) { m_pVoices->ReleaseHeld (&record); });
}

// Controller 65: glides on at 64 and above, from no key.
void MSynPartGs::SetPortamento (int value)
{
    MMidPartGs::SetPortamento (value);
    m_info.portamentoSourceKey = 255;
    m_info.portamentoOn = value >= 64 ? 1 : 0;
}

// Controller 71: the voices' filter resonance.
void MSynPartGs::SetResonance (int value)
{
    MMidPartGs::SetResonance (value);
    m_info.resonanceOffset = value - 64;
    if (m_pVoices != nullptr)
        m_pVoices->UpdateResonance (&m_info);
}

// Controller 72: both envelopes' release of the next notes.
void MSynPartGs::SetReleaseTime (int value)
{
    MMidPartGs::SetReleaseTime (value);
    m_info.volumeReleaseOffset = value - 64;
    m_info.filterReleaseOffset = value - 64;
}

// Controller 73: both envelopes' attack of the next notes.
void MSynPartGs::SetAttackTime (int value)
{
    MMidPartGs::SetAttackTime (value);
    m_info.volumeAttackOffset = value - 64;
    m_info.filterAttackOffset = value - 64;
}

// Controller 74: the voices' filter cutoff.
void MSynPartGs::SetBrightness (int value)
{
    MMidPartGs::SetBrightness (value);
    m_info.cutoffOffset = value - 64;
    if (m_pVoices != nullptr)
        m_pVoices->UpdateCutoff (&m_info);
}

// Controller 75: both envelopes' decay of the next notes.
void MSynPartGs::SetDecayTime (int value)
{
    MMidPartGs::SetDecayTime (value);
    m_info.volumeDecayOffset = value - 64;
    m_info.filterDecayOffset = value - 64;
}

// Controller 76: the voices' vibrato rate.
void MSynPartGs::SetVibratoRate (int value)
{
    MMidPartGs::SetVibratoRate (value);
    m_info.vibratoRateOffset = value - 64;
    if (m_pVoices != nullptr)
        m_pVoices->UpdateVibrato (&m_info);
}

// Controller 77: the voices' vibrato depth.
void MSynPartGs::SetVibratoDepth (int value)
{
    MMidPartGs::SetVibratoDepth (value);
    m_info.vibratoDepthOffset = value - 64;
    if (m_pVoices != nullptr)
        m_pVoices->UpdateVibrato (&m_info);
}

// Controller 78: the vibrato delay of the next notes.
void MSynPartGs::SetVibratoDelay (int value)
{
    MMidPartGs::SetVibratoDelay (value);
    m_info.vibratoDelayOffset = value - 64;
}

// Controller 84, and the key of every note on: where the next glide starts.
void MSynPartGs::SetPortamentoControl (int key)
{
    MMidPartGs::SetPortamentoControl (key);
    m_info.portamentoSourceKey = key;
}

// Controller 91: the reverb send.
void MSynPartGs::SetReverbSend (int value)
{
    MMidPartGs::SetReverbSend (value);
    UpdateReverbSend();
    UpdateVoiceLevels();
}

// Controller 93: the chorus send.
void MSynPartGs::SetChorusSend (int value)
{
    MMidPartGs::SetChorusSend (value);
    UpdateChorusSend();
    UpdateVoiceLevels();
}

// Controller 120: every voice of the part, and of its map, is cut.
void MSynPartGs::AllSoundOff (int controller)
{
    MMidPartGs::AllSoundOff (controller);
    if (m_pVoices != nullptr)
        ForEachRecord ([this] (MSynVoiceInfo& record) { m_pVoices->KillAll (&record); });
}

// Controllers 123-125: every voice of the part, and of its map, is released.
void MSynPartGs::AllNotesOff (int controller)
{
    MMidPartGs::AllNotesOff (controller);
    if (m_pVoices != nullptr)
        ForEachRecord ([this] (MSynVoiceInfo& record) { m_pVoices->ReleaseAll (&record); });
}

// Controller 126: the record follows the mode.
void MSynPartGs::SetMonoMode (int value)
{
    MMidPartGs::SetMonoMode (value);
    m_info.mono = IsMono() ? 1 : 0;
}

// Controller 127: the record follows the mode.
void MSynPartGs::SetPolyMode (int value)
{
    MMidPartGs::SetPolyMode (value);
    m_info.mono = IsMono() ? 1 : 0;
}

// RPN 1: heard from the next note or bend.
void MSynPartGs::SetFineTuning (int value14)
{
    MMidPartGs::SetFineTuning (value14);
    UpdateTuning();
}

// RPN 2: heard from the next note or bend.
void MSynPartGs::SetCoarseTuning (int value)
{
    MMidPartGs::SetCoarseTuning (value);
    UpdateTuning();
}

// Every level follows the master volume.
void MSynPartGs::SetMasterVolume (int value)
{
    MMidPartGs::SetMasterVolume (value);
    UpdateAllLevels();
}

// The outputs follow the master pan.
void MSynPartGs::SetMasterPan (int value)
{
    MMidPartGs::SetMasterPan (value);
    UpdatePan();
    UpdateVoiceLevels();
}

// The key shift of the next notes.
void MSynPartGs::SetMasterKeyShift (int value)
{
    MMidPartGs::SetMasterKeyShift (value);
    UpdateKeyShift();
}

// The pitch of the part's voices at once.
void MSynPartGs::SetMasterTune (std::int16_t value)
{
    MMidPartGs::SetMasterTune (value);
    UpdatePitchOffset();
}

// The reverb send follows the master reverb level.
void MSynPartGs::SetReverbLevel (int value)
{
    MMidPartGs::SetReverbLevel (value);
    UpdateReverbSend();
    UpdateVoiceLevels();
}

// The chorus send follows the master chorus level.
void MSynPartGs::SetChorusLevel (int value)
{
    MMidPartGs::SetChorusLevel (value);
    UpdateChorusSend();
    UpdateVoiceLevels();
}

// The part's own key shift of the next notes.
void MSynPartGs::SetKeyShift (int value)
{
    MMidPartGs::SetKeyShift (value);
    UpdateKeyShift();
}

// The record says rhythm before the MIDI side loads the map's drum set, so
// that the program is looked for among the drum kits.
void MSynPartGs::SetRhythmMode (int mode, MMidMapGs* map)
{
    const bool changes = mode != GetRhythmMode() && (mode == 0 || ((mode == 1 || mode == 2) && map != nullptr));

    if (changes)
        m_info.rhythm = mode != 0 ? 1 : 0;

    MMidPartGs::SetRhythmMode (mode, map);
    m_info.rhythm = GetRhythmMode() != 0 ? 1 : 0;
    UpdateKeyShift();
}
