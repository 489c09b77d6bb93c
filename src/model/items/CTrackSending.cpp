// What a track sends to its output device through the MIDI hub: the voices'
// programs and controllers, articulation switches and notes played while
// editing, and the voice setters that send as they set.

#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "platform/ShellWaits.h"
#include "render/SymbolNames.h"

#include <algorithm>

int gArticulationChannel = -1;

namespace
{
    // The byte of an effect value that means "not set".
    constexpr std::uint8_t EFFECT_NOT_SET = 255;
    constexpr int PAN_CONTROLLER = 10;
    // Bank bits all set: the program alone goes out.
    constexpr std::int32_t PROGRAM_ONLY = static_cast<std::int32_t> (0xFFFFFF00u);
    // How long a note played while editing sounds, and the gap between a
    // key switch's note-on and note-off, in milliseconds.
    constexpr int PLAYED_NOTE_MS = 200;
    constexpr int KEY_SWITCH_MS = 10;
    constexpr int KEY_SWITCH_VELOCITY = 100;

    // The insert's mirror of each voice value (CInsert's controller order).
    enum TInsertValue { INSERT_VOLUME, INSERT_PAN, INSERT_REVERB, INSERT_CHORUS, INSERT_EXPRESSION, INSERT_MODULATION };

    // A short message to a device and port through the hub.
    void SendShort (int device, int port, int status, int data1, int data2)
    {
        if (gTrackOutputLinks.sendShortMessage != nullptr)
            gTrackOutputLinks.sendShortMessage (device, port, status, data1, data2);
    }

    // A program change with bank through the hub.
    void SendPatch (int device, int port, int channel, int patchId)
    {
        if (gTrackOutputLinks.sendPatch != nullptr)
            gTrackOutputLinks.sendPatch (device, port, channel, patchId);
    }

    // One of the insert's mirrored values, when the track has an insert.
    void MirrorInInsert (CInsert* insert, int which, int value)
    {
        if (insert != nullptr && gTrackOutputLinks.setInsertValue != nullptr)
            gTrackOutputLinks.setInsertValue (*insert, which, value);
    }

    // Waits between two messages, as the message order needs: through the
    // pause the links give, else on the millisecond counter.
    void WaitMilliseconds (int ms)
    {
        if (gTrackOutputLinks.pauseBetweenMessages != nullptr)
            gTrackOutputLinks.pauseBetweenMessages (ms);
        else
            PauseMilliseconds (ms);
    }

    // The effect controllers in sending order with the voice's values.
    struct TEffectValue
    {
        int controller;
        std::int8_t TTrackVoice::* field;
        int insertValue;
    };
    constexpr TEffectValue EFFECT_VALUES[] = {
        { 91, &TTrackVoice::reverb, INSERT_REVERB },
        { 93, &TTrackVoice::chorus, INSERT_CHORUS },
        { 1, &TTrackVoice::modulation, INSERT_MODULATION },
        { 11, &TTrackVoice::expression, INSERT_EXPRESSION },
    };

    // Whether an effect value is set.
    bool IsSet (std::int8_t value)
    {
        return static_cast<std::uint8_t> (value) != EFFECT_NOT_SET;
    }
}

// Programs go out once per channel and patch; the built-in players take
// the program alone.
void CTrack::SendVoiceSetup()
{
    const int device = GetDeviceId();
    const bool builtInPlayer = m_voices[0].deviceId == 0 || m_voices[0].deviceId == 1;

    for (int i = 0; i < NUM_VOICES; ++i)
    {
        const auto& voice = m_voices[i];
        const bool sentBefore = std::any_of (m_voices, m_voices + i, [&] (const TTrackVoice& earlier) {
            return earlier.channel == voice.channel && earlier.patchId == voice.patchId;
        });

        if (voice.patchId != -1 && ! sentBefore)
            SendPatch (device, voice.port, voice.channel, builtInPlayer ? (voice.patchId | PROGRAM_ONLY) : voice.patchId);

        SendController (i, GetVolumeController (i), voice.volume == -1 ? DEFAULT_SEND_VOLUME : voice.volume);

        for (const auto& effect : EFFECT_VALUES)
            if (IsSet (voice.*effect.field))
                SendShort (device, voice.port, 0xB0 + voice.channel, effect.controller, voice.*effect.field);
    }

    auto* insert = GetInsert();

    for (const auto& effect : EFFECT_VALUES)
        MirrorInInsert (insert, effect.insertValue, m_voices[0].*effect.field);
}

// Unlike the whole setup, pan goes too: it is one of the settings the
// voices of a shared channel hold in common.
void CTrack::SendVoiceSettings (int voice)
{
    if (voice < 0 || voice >= NUM_VOICES)
        return;

    const auto& v = m_voices[voice];
    const int device = GetDeviceId();
    const bool builtInPlayer = m_voices[0].deviceId == 0 || m_voices[0].deviceId == 1;

    if (v.patchId != -1)
        SendPatch (device, v.port, v.channel, builtInPlayer ? (v.patchId | PROGRAM_ONLY) : v.patchId);
    SendController (voice, GetVolumeController (voice), v.volume == -1 ? DEFAULT_SEND_VOLUME : v.volume);
    SendController (voice, PAN_CONTROLLER, v.pan);

    for (const auto& effect : EFFECT_VALUES)
        if (IsSet (v.*effect.field))
            SendShort (device, v.port, 0xB0 + v.channel, effect.controller, v.*effect.field);
}

// Volume is curved by the device as note velocities are.
void CTrack::SendController (int voice, int controller, int value)
{
    if (controller == -1 || value == -1)
        return;

    const auto& v = m_voices[GetterVoice (voice)];

    if (controller == 7)
        value = MapVelocity (voice, value);
    SendShort (GetDeviceId(), v.port, 0xB0 + v.channel, controller, value);
}

// Sending the effects returns notes to their voice's own channel.
void CTrack::SendEffectControllers()
{
    gArticulationChannel = -1;
    const auto& voice = m_voices[0];

    for (const auto& effect : EFFECT_VALUES)
        if (IsSet (voice.*effect.field))
            SendShort (GetDeviceId(), voice.port, 0xB0 + voice.channel, effect.controller, voice.*effect.field);
}

// On voice 0's channel and port.
void CTrack::SendShortMessage (int status, int data1, int data2)
{
    SendShort (GetDeviceId(), m_voices[0].port, status + m_voices[0].channel, data1, data2);
}

// The sounding pitch: the voice's offset added, and a track shown at
// written pitch taken back to concert pitch (not drums or tablature).
void CTrack::PlayNote (int pitch, int velocity, int voice, bool noteOff)
{
    if (gTrackOutputLinks.hasMidiHub == nullptr || ! gTrackOutputLinks.hasMidiHub())
        return;

    const auto& v = m_voices[GetterVoice (std::max (voice, 0))];
    const int channel = gArticulationChannel >= 0 ? gArticulationChannel : v.channel;
    int sounding = pitch + v.pitch;

    if ((m_flags & TRANSPOSED) != 0 && ! IsDrumTrack() && ! IsTablature())
        sounding -= m_transposeSteps;

    const int device = GetDeviceId();
    SendShort (device, v.port, 0x90 + channel, sounding, std::clamp (velocity, 0, 127));

    if (! noteOff)
        return;
    if (velocity != 0)
        WaitMilliseconds (PLAYED_NOTE_MS);
    SendShort (device, v.port, 0x80 + channel, sounding, 0);
}

// The switches of the displayed score's current voice; the channel chosen
// stays for the notes played after it.
void CTrack::SendArticulationSwitches (int slot, const TPlayback* record)
{
    TPlayback playback {};

    if (record != nullptr)
        playback = *record;
    else if (slot >= 0 && slot < TSoundMap::NUM_ENTRIES)
        playback = m_expressionMap.m_entries[slot];
    else
        return;

    const int voiceIndex = gScore != nullptr ? std::clamp<int> (gScore->GetContext().m_voice, 0, NUM_VOICES - 1) : 0;
    const auto& voice = m_voices[voiceIndex];
    const int device = GetDeviceId();
    int channel = voice.channel;

    if (playback.m_channel > 0)
        channel = playback.m_channel - 1;
    else if (gArticulationChannel >= 0)
        channel = gArticulationChannel;
    gArticulationChannel = channel;

    if (playback.m_bankIndex[0] > 0 && gTrackOutputLinks.getNthPatchBank != nullptr)
    {
        const int bank = gTrackOutputLinks.getNthPatchBank (m_voices[0].deviceId, GetVoiceLibrary (voiceIndex), playback.m_bankIndex[0] - 1);
        // The bank alone: its program byte stays unsent.
        SendPatch (device, voice.port, channel, (bank & ~0xFF) | 0xFF);
    }

    if (playback.m_prgSwitch[0] > 0)
        SendShort (device, voice.port, 0xC0 + channel, playback.m_prgSwitch[0] - 1, 0);

    if (playback.m_keySwitch[0] > 0)
    {
        SendShort (device, voice.port, 0x90 + channel, playback.m_keySwitch[0] - 1, KEY_SWITCH_VELOCITY);
        WaitMilliseconds (KEY_SWITCH_MS);
        SendShort (device, voice.port, 0x80 + channel, playback.m_keySwitch[0] - 1, KEY_SWITCH_VELOCITY);
    }

    if (playback.m_ctrlNum[0] > 0)
        SendShort (device, voice.port, 0xB0 + channel, playback.m_ctrlNum[0] - 1, playback.m_ctrlValue[0]);
}

// The track's own articulation records first, then the device's by name,
// then the technique slots.
bool CTrack::GetArticulationEvent (int code, TPlayback& out)
{
    if ((code >= 0 && code < 36) || code == MAJOR_TRILL_ARTICULATION || code == MINOR_TRILL_ARTICULATION || code == 61 || code == 62)
    {
        out = m_articulationMap.m_entries[code];
        return true;
    }

    if (code >= 1000)
    {
        if (code - 1000 < NUM_TECHNIQUES)
            out = m_expressionMap.m_entries[code - 1000];
        return true;
    }

    // A named mark plays as the device defines it, but counts as not kept.
    juce::String name;
    if (GetSymbolName (code, name, false) && gTrackOutputLinks.getArticulationPlayback != nullptr)
        gTrackOutputLinks.getArticulationPlayback (GetVoiceDevice (0, false), name, out);
    return false;
}

// The whole patch word; the program change goes out on the voice's channel.
void CTrack::SetVoicePatchId (int voice, int patchId, bool send)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].patchId = patchId;

    const auto& sent = m_voices[GetterVoice (voice)];

    if (send && patchId != -1)
        SendPatch (GetDeviceId(), sent.port, sent.channel, patchId);
}

// Each voice keeps its program and takes the bank; -1 sends the program alone.
void CTrack::SetVoiceBank (int voice, int patchId, bool send)
{
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        if (voice != -1 && voice != v)
            continue;

        auto& target = m_voices[v];
        target.patchId = (target.patchId & 0xFF) | (patchId & ~0xFF);

        if (send)
            SendPatch (GetDeviceId(), target.port, target.channel, patchId == -1 ? (target.patchId | PROGRAM_ONLY) : target.patchId);
    }
}

// Only a program that changes the voice's patch is sent.
void CTrack::SetVoiceProgram (int voice, int program, bool send)
{
    const int sentVoice = GetterVoice (voice);
    const int before = m_voices[sentVoice].patchId;

    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].patchId = (m_voices[v].patchId & ~0xFF) | (program & 0xFF);

    const auto& sent = m_voices[sentVoice];

    if (send && sent.patchId != -1 && sent.patchId != before)
        SendPatch (GetDeviceId(), sent.port, sent.channel, sent.patchId);
}

// The volume on the voice's volume controller; voice 0 also sets the mixer's.
void CTrack::SetVoiceVolume (int voice, int value, bool send)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].volume = static_cast<std::int8_t> (value);

    if (send && value != -1)
        SendController (voice, GetVolumeController (voice), value);
    if (voice <= 0)
        MirrorInInsert (GetInsert(), INSERT_VOLUME, value);
}

// Pan on controller 10; voice 0 also sets the mixer's.
void CTrack::SetVoicePan (int voice, int value, bool send)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].pan = static_cast<std::int8_t> (value);

    if (send && value != -1)
        SendController (voice, 10, value);
    if (voice <= 0)
        MirrorInInsert (GetInsert(), INSERT_PAN, value);
}

// An effect value by its controller; "not set" goes out as 0.
void CTrack::SetVoiceController (int voice, int controller, int value, bool send)
{
    const auto* effect = std::find_if (std::begin (EFFECT_VALUES), std::end (EFFECT_VALUES),
                                       [=] (const TEffectValue& e) { return e.controller == controller; });

    if (effect != std::end (EFFECT_VALUES))
        for (int v = 0; v < NUM_VOICES; ++v)
            if (voice == -1 || voice == v)
                m_voices[v].*effect->field = static_cast<std::int8_t> (value);

    if (send)
        SendController (voice, controller, value == -1 ? 0 : value);
    if (voice <= 0 && effect != std::end (EFFECT_VALUES))
        MirrorInInsert (GetInsert(), effect->insertValue, value);
}
