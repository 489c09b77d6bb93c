#include "model/items/CTrackNames.h"

#include "model/items/CTrack.h"
#include "model/items/Utf8Field.h"
#include "model/items/TExpressionDef.h"
#include "platform/AsciiCase.h"

#include <cstring>

char gVoiceNames[CTrackNames::NUM_VOICE_NAME_ROWS][CTrackNames::VOICE_NAME_ROW_SIZE];
TDeviceNameQueries gDeviceNameQueries;

namespace
{
    // Whether a voice index names one of the eight voices.
    bool IsVoice (int voice)
    {
        return voice >= 0 && voice < CTrack::NUM_VOICES;
    }

    // The text of a name field.
    juce::String Field (const char (&field)[CTrack::NAME_SIZE])
    {
        return ReadUtf8Field (field, CTrack::NAME_SIZE);
    }

    // Copies every voice name of the track into gVoiceNames.
    void RefreshVoiceNames (const CTrack& track)
    {
        std::memset (gVoiceNames, 0, sizeof (gVoiceNames));
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            std::memcpy (gVoiceNames[v], track.m_voiceNames[v], CTrack::NAME_SIZE);
    }

    // A technique name as compared: without its last character when it holds a ".".
    juce::String ComparableTechnique (const juce::String& text)
    {
        return text.containsChar ('.') ? text.dropLastCharacters (1) : text;
    }
}

// Empties every row.
void ResetVoiceNames()
{
    std::memset (gVoiceNames, 0, sizeof (gVoiceNames));
    gDeviceNameQueries = TDeviceNameQueries {};
}

// "Track " and uniqueId + 1.
juce::String CTrackNames::GetDefaultName (const CTrack& track)
{
    return "Track " + juce::String (static_cast<std::int64_t> (track.m_uniqueId) + 1);
}

// The stored full name, or the default display name.
juce::String CTrackNames::GetName (const CTrack& track, bool raw)
{
    const juce::String name = Field (track.m_name);
    return (name.isEmpty() && ! raw) ? GetDefaultName (track) : name;
}

// The stored abbreviation, or the default display name.
juce::String CTrackNames::GetAbbr (const CTrack& track, bool raw)
{
    const juce::String abbr = Field (track.m_abbr);
    return (abbr.isEmpty() && ! raw) ? GetDefaultName (track) : abbr;
}

// The stored short name, or the stored full name.
juce::String CTrackNames::GetShortName (const CTrack& track, bool fallback)
{
    const juce::String name = Field (track.m_shortName);
    return (name.isEmpty() && fallback) ? GetName (track, true) : name;
}

// Stores the full name.
void CTrackNames::SetName (CTrack& track, const juce::String& text)
{
    StoreUtf8Field (track.m_name, CTrack::NAME_SIZE, text);
}

// Stores the abbreviation.
void CTrackNames::SetAbbr (CTrack& track, const juce::String& text)
{
    StoreUtf8Field (track.m_abbr, CTrack::NAME_SIZE, text);
}

// Stores the short name.
void CTrackNames::SetShortName (CTrack& track, const juce::String& text)
{
    StoreUtf8Field (track.m_shortName, CTrack::NAME_SIZE, text);
}

// Copies the voice's name out and refreshes the table; an unknown voice
// gives an empty name.
void CTrackNames::GetVoiceName (const CTrack& track, int voice, char* buffer)
{
    RefreshVoiceNames (track);
    if (buffer == nullptr)
        return;
    std::memset (buffer, 0, CTrack::NAME_SIZE);
    if (IsVoice (voice))
        std::memcpy (buffer, track.m_voiceNames[voice], CTrack::NAME_SIZE - 1);
}

// The voice's name, refreshing the table.
juce::String CTrackNames::GetVoiceNameRefreshed (const CTrack& track, int voice)
{
    RefreshVoiceNames (track);
    return IsVoice (voice) ? Field (track.m_voiceNames[voice]) : juce::String();
}

// The voice's name (-1: voice 0).
juce::String CTrackNames::GetVoiceNameString (const CTrack& track, int voice)
{
    if (voice == -1)
        voice = 0;
    return IsVoice (voice) ? Field (track.m_voiceNames[voice]) : juce::String();
}

// Stores the voice's name (-1: voice 0).
void CTrackNames::SetVoiceName (CTrack& track, int voice, const juce::String& text)
{
    if (voice == -1)
        voice = 0;
    if (IsVoice (voice))
        StoreUtf8Field (track.m_voiceNames[voice], CTrack::NAME_SIZE, text);
}

// The slot's name; empty slots 6-15 answer "custom " and their number
// among the custom slots, from 1.
juce::String CTrackNames::GetTechniqueName (const CTrack& track, int slot)
{
    if (slot < 0 || slot >= CTrack::NUM_TECHNIQUES)
        return {};
    const juce::String name = Field (track.m_techniqueNames[slot]);
    // The custom slots 6-15 are "custom 1" to "custom 10", as their
    // buttons first read.
    if (name.isEmpty() && slot >= 6)
        return "custom " + juce::String (slot - 5);
    return name;
}

// Stores the slot's name.
void CTrackNames::SetTechniqueName (CTrack& track, int slot, const juce::String& text)
{
    if (slot >= 0 && slot < CTrack::NUM_TECHNIQUES)
        StoreUtf8Field (track.m_techniqueNames[slot], CTrack::NAME_SIZE, text);
}

// The first slot whose comparable name matches without regard to case.
int CTrackNames::FindTechnique (const CTrack& track, const juce::String& name)
{
    const juce::String wanted = ComparableTechnique (name);
    for (int slot = 0; slot < CTrack::NUM_TECHNIQUES; ++slot)
        if (AsciiCase::Equal (ComparableTechnique (GetTechniqueName (track, slot)), wanted))
            return slot;
    return -1;
}

// The entry's name, font and playback in the slot; the controller number is
// not taken.
void CTrackNames::SetExpressionFromLibrary (CTrack& track, int slot, const TExpressionDef& entry)
{
    if (slot < 0 || slot >= CTrack::NUM_TECHNIQUES)
        return;
    SetTechniqueName (track, slot, entry.GetName());
    track.m_techniqueFonts[slot] = entry.m_font;

    const TExprPlayback& playback = entry.m_playback;
    TPlayback record {};
    if (playback.m_durType != 0)
    {
        record.m_flags |= 2;
        record.m_durValue = playback.m_durValue;
    }
    if (playback.m_velType != 0)
    {
        record.m_flags |= 4;
        record.m_velValue = static_cast<std::int16_t> (playback.GetVelocityAmount());
    }
    record.m_velocityType = static_cast<std::uint8_t> (playback.m_velType);
    record.m_channel = playback.m_channelNum;
    record.m_bankIndex[0] = static_cast<std::uint8_t> (playback.m_bank);
    record.m_prgSwitch[0] = playback.m_prgChg;
    record.m_keySwitch[0] = playback.m_ksPitch;
    record.m_keySwitchVel[0] = static_cast<std::uint8_t> (playback.m_ksVelocity);
    record.m_ctrlValue[0] = static_cast<std::uint8_t> (playback.m_ctrlValue);
    track.m_expressionMap.m_entries[slot] = record;
}

// Asks the device for the name of the voice's patch.
bool CTrackNames::GetPatchName (CTrack& track, int voice, juce::String& name)
{
    name = "None";
    const int device = track.m_voices[0].deviceId;
    const int library = track.GetVoiceLibrary (0);
    if (voice < 0 || voice >= CTrack::NUM_VOICES)
        voice = 0;
    const TTrackVoice& v = track.m_voices[voice];
    if (device == -1 || v.patchId == -1 || gDeviceNameQueries.getPatchName == nullptr)
        return true;
    juce::String found;
    const int bank = v.patchId & ~0xFF;
    const int program = static_cast<std::int8_t> (v.patchId & 0xFF);
    if (gDeviceNameQueries.getPatchName (device, library, v.channel, bank, program, found))
        name = found;
    return true;
}

// Looks for the bank of the voice's patch among the device's banks.
bool CTrackNames::GetBankName (CTrack& track, int voice, juce::String& name)
{
    name = "None";
    const int device = track.m_voices[0].deviceId;
    const int library = track.GetVoiceLibrary (0);
    if (device == -1)
        return true;
    if (voice < 0 || voice >= CTrack::NUM_VOICES)
        voice = 0;
    const int patchId = track.m_voices[voice].patchId;
    const int wanted = patchId & ~0xFF;
    const int count = gDeviceNameQueries.countBanks != nullptr ? gDeviceNameQueries.countBanks (device, library) : 0;
    for (int i = 0; i < count && gDeviceNameQueries.getBank != nullptr; ++i)
    {
        int number = 0;
        juce::String bankName;
        if (gDeviceNameQueries.getBank (device, library, i, number, bankName) && number == wanted)
        {
            name = bankName;
            return true;
        }
    }
    if (patchId >= -256 && patchId <= -1)
        return true;
    name = juce::String (patchId >> 24) + "," + juce::String ((patchId >> 16) & 0xFF);
    return false;
}

// The key's name in voice 0's note list, or in "Drum Set" without one.
juce::String CTrackNames::GetDrumSoundName (CTrack& track, int key)
{
    if (track.m_trackType != CTrack::TYPE_DRUM || gDeviceNameQueries.getNoteName == nullptr)
        return {};
    const int device = track.m_voices[0].deviceId;
    const int library = track.GetVoiceLibrary (0);
    juce::String name;
    if (gDeviceNameQueries.getNoteName (device, library, GetVoiceNameString (track, 0), track.m_voiceSounds[0], key, name))
        return name;
    name.clear();
    if (gDeviceNameQueries.getNoteName (device, library, "Drum Set", track.m_voiceSounds[0], key, name))
        return name;
    return {};
}
