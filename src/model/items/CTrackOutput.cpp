// The track's output: the mixer insert it plays through and the device its
// voices name.

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TrackOutputLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>

TTrackOutputLinks gTrackOutputLinks;

// The insert at the track's engine index in the current graph, null without.
CInsert* CTrack::GetInsert() const
{
    if (gTrackOutputLinks.getTrackInsert == nullptr || m_engineTrackIndex < 0)
        return nullptr;
    return gTrackOutputLinks.getTrackInsert (m_engineTrackIndex);
}

// Every voice on one device; a built-in player also becomes the insert's only source.
void CTrack::SetVoiceDevices (int id)
{
    if (id == 0 || id == 1)
    {
        if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.putOnPlayer != nullptr)
            gTrackOutputLinks.putOnPlayer (*insert, id);
    }

    for (auto& voice : m_voices)
        voice.deviceId = id;
}

// A fresh insert; the group is cleared first so the row shows none meanwhile.
CInsert* CTrack::AllocateInstance()
{
    m_engineTrackIndex = -1;
    SetGroupBus (-1, false);
    const int index = gTrackOutputLinks.addTrackInsert != nullptr ? gTrackOutputLinks.addTrackInsert() : -1;

    if (index < 0)
        return nullptr;

    m_engineTrackIndex = index;
    SetGroupBus (-1, false);
    return GetInsert();
}

// The insert is fetched again after AllocateInstance, whose array may have grown.
void CTrack::SetupPlayer (int id, int libraryIndex, int channel, int voice)
{
    const bool hadInsert = GetInsert() != nullptr;
    SetVoiceDevices (-1);
    SetVoicePluginIndexes (-1);

    if (! hadInsert)
        AllocateInstance();

    if (GetInsert() == nullptr || id == -1)
    {
        for (auto& v : m_voices)
        {
            v.channel = 0;
            v.libraryIndex = 0;
        }
        SetSourceBus (0);

        if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.setInsertChannels != nullptr)
            gTrackOutputLinks.setInsertChannels (*insert, 0, 1, true);
        return;
    }

    if (channel != -1)
        SetVoiceChannel (voice, channel);
    if (libraryIndex != -1)
        for (auto& v : m_voices)
            v.libraryIndex = std::max (libraryIndex, 0);

    if (gTrackOutputLinks.bindPort == nullptr)
        return;
    if (id < 2000)
        gTrackOutputLinks.bindPort (*this, id, false);
    else if (gTrackOutputLinks.bindPort (*this, id, true) == -1 && GetInsert() != nullptr)
        SetVoiceDevices (0);
}

// Bus n is the channel pair 2n, 2n + 1 of a multi-output instrument.
void CTrack::SetSourceBus (int bus)
{
    if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.setInsertChannels != nullptr)
        gTrackOutputLinks.setInsertChannels (*insert, 2 * bus, 2 * bus + 1, false);
    m_sourceBus = bus;
}

// Every writer of the bus comes here, so the track list follows.
void CTrack::SetGroupBus (int bus, bool repaint)
{
    m_groupBus = bus;
    if (repaint)
        if (juce::Component* panel = GetTrackPanel())
            panel->repaint();
}

// The list belongs to the views above the model.
juce::Component* CTrack::GetTrackPanel() const
{
    return gTrackOutputLinks.getTrackPanel != nullptr ? gTrackOutputLinks.getTrackPanel (*this) : nullptr;
}

// Plug-in voices name the device by the node that feeds the insert.
int CTrack::GetDeviceId() const
{
    if (m_voices[0].deviceId < 2000)
        return m_voices[0].deviceId;

    const auto* insert = GetInsert();
    const int node = insert != nullptr && gTrackOutputLinks.getFirstSource != nullptr ? gTrackOutputLinks.getFirstSource (*insert) : -1;
    return node >= 0 ? 2000 + node : -1;
}

// The position's flag is raised first so the disconnect leaves it unwired either way.
void CTrack::SetInsertSourceEnabled (int position, bool enabled)
{
    if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.setSourceEnabled != nullptr)
        gTrackOutputLinks.setSourceEnabled (*insert, position, enabled);
}

// The device's or plug-in's name as the track list shows it.
juce::String CTrack::GetSoundName (juce::String& out, bool flag)
{
    const auto& voice = m_voices[0];
    out.clear();

    if (voice.pluginIndex == -1)
    {
        if (gTrackOutputLinks.getOutputName != nullptr)
            out = gTrackOutputLinks.getOutputName (voice.deviceId, flag);
        return out;
    }

    if (gTrackOutputLinks.getNodeName != nullptr)
        out = gTrackOutputLinks.getNodeName (voice.pluginIndex);
    out = out.replace ("Vienna Ensemble Pro", "VE PRO").replace ("Vienna Instruments Pro", "VI PRO");

    // A node whose plug-in has no name is left over from a failed load: it
    // is unwired so it cannot feed the mix.
    if (out.isEmpty() && gTrackOutputLinks.disconnectNode != nullptr)
        gTrackOutputLinks.disconnectNode (voice.pluginIndex);
    return out;
}

// The plug-in's editor, titled by the track, for a track on a plug-in.
void CTrack::ShowInstrumentWindow()
{
    if (m_voices[0].pluginIndex != -1 && gTrackOutputLinks.showPluginWindow != nullptr)
        gTrackOutputLinks.showPluginWindow (m_voices[0].pluginIndex, CTrackNames::GetName (*this, false));
}

// Counted on the insert's first source, the instrument that feeds it.
int CTrack::GetPluginMidiBusCount() const
{
    const auto* insert = GetInsert();

    if (insert == nullptr || gTrackOutputLinks.getFirstSource == nullptr || gTrackOutputLinks.getMidiBusCount == nullptr)
        return 0;

    const int node = gTrackOutputLinks.getFirstSource (*insert);
    return node >= 0 ? gTrackOutputLinks.getMidiBusCount (node) : 0;
}

// Voice 0's port picks the plug-in's MIDI bus.
juce::String CTrack::GetPluginMidiBusName() const
{
    if (GetPluginMidiBusCount() <= 0 || gTrackOutputLinks.getPluginPortName == nullptr)
        return {};
    return gTrackOutputLinks.getPluginPortName (m_voices[0].pluginIndex, m_voices[0].port);
}

// The definition key every device question passes on.
TVoiceDevice CTrack::GetVoiceDevice (int voice, bool voiceZeroSound)
{
    const int v = GetterVoice (voice);
    TVoiceDevice device;
    device.port = m_voices[0].deviceId;
    device.library = GetVoiceLibrary (v);
    device.name = juce::String::fromUTF8 (m_voiceNames[v], (int) strnlen (m_voiceNames[v], NAME_SIZE));
    device.soundId = &m_voiceSounds[voiceZeroSound ? 0 : v];
    return device;
}

// Whether the definition of voice 0's device names its programs.
bool CTrack::UsesPatchNames()
{
    return gTrackOutputLinks.usesPatchNames != nullptr
        && gTrackOutputLinks.usesPatchNames (m_voices[0].deviceId, GetVoiceLibrary (0));
}

// The value itself unless the device has a velocity curve.
int CTrack::MapVelocity (int voice, int value)
{
    if (gTrackOutputLinks.mapVelocity == nullptr)
        return value;
    return gTrackOutputLinks.mapVelocity (m_voices[0].deviceId, GetVoiceLibrary (GetterVoice (voice)), value);
}

// The legato byte of the patch the voice plays.
int CTrack::GetVoiceLegato (int voice)
{
    return gTrackOutputLinks.getPatchLegato != nullptr ? gTrackOutputLinks.getPatchLegato (GetVoiceDevice (voice, false)) : 0;
}

// The sustain key switch of the patch the voice plays.
int CTrack::GetSustainController (int voice)
{
    return gTrackOutputLinks.getSustainKeySwitch != nullptr ? gTrackOutputLinks.getSustainKeySwitch (GetVoiceDevice (voice, false)) : -1;
}

// The track's own choice wins over the device's.
int CTrack::GetVolumeController (int voice)
{
    if (m_volumeController != -1)
        return m_volumeController;
    return gTrackOutputLinks.getVolumeController != nullptr ? gTrackOutputLinks.getVolumeController (GetVoiceDevice (voice, true)) : -1;
}

// Articulation 61 (legato) may name the controller; else the definition does.
int CTrack::GetPortamento (int voice, int what)
{
    TPlayback legato {};

    if (GetArticulationEvent (61, legato) && legato.m_ctrlNum[0] > 0)
        return what == 0 ? legato.m_ctrlNum[0] - 1 : legato.m_ctrlValue[what == 1 ? 0 : 1];

    int values[3] = { 0, 0, 0 };

    if (gTrackOutputLinks.getPortamento == nullptr
        || ! gTrackOutputLinks.getPortamento (m_voices[0].deviceId, GetVoiceLibrary (GetterVoice (voice)), values))
        return 0;
    return what >= 0 && what <= 2 ? values[what] : 0;
}

// Asked of voice 0's node; no node or no engine answers 0.
int CTrack::GetPluginProgramCount() const
{
    const int node = m_voices[0].pluginIndex;
    if (node < 0 || gTrackOutputLinks.getProgramCount == nullptr)
        return 0;
    return std::max (0, gTrackOutputLinks.getProgramCount (node));
}

// -1 without programs.
int CTrack::GetPluginProgram() const
{
    if (GetPluginProgramCount() <= 0 || gTrackOutputLinks.getCurrentProgram == nullptr)
        return -1;
    return gTrackOutputLinks.getCurrentProgram (m_voices[0].pluginIndex);
}

// Empty without programs.
juce::String CTrack::GetPluginProgramName (int index) const
{
    const int program = index == -1 ? GetPluginProgram() : index;
    if (program < 0 || program >= GetPluginProgramCount() || gTrackOutputLinks.getProgramName == nullptr)
        return {};
    return gTrackOutputLinks.getProgramName (m_voices[0].pluginIndex, program);
}

// An index outside the instance's programs changes nothing.
void CTrack::SetPluginProgram (int index)
{
    if (index < 0 || index >= GetPluginProgramCount() || gTrackOutputLinks.setCurrentProgram == nullptr)
        return;
    gTrackOutputLinks.setCurrentProgram (m_voices[0].pluginIndex, index);
}
