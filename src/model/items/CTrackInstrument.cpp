// Loading a device's instrument onto a track: the patch's staff and
// playback settings, its articulation playback, the drum map from the
// device's note names, and the program a plug-in loads a moment later.

#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TrackOutputLinks.h"
#include "render/BundledResources.h"
#include "render/InstrumentList.h"
#include "render/SymbolNames.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Articulation codes a patch can offer a voice for, with their names and
    // the articulation-map entries they fill.
    struct TVoiceArticulation
    {
        int code;
        const char* name;
        int entry;
    };
    constexpr TVoiceArticulation VOICE_ARTICULATIONS[] = { { 21, "pizz", 63 }, { 22, "arco", 62 }, { 23, "legato", 61 } };

    // The name a patch's articulation code is offered under.
    juce::String VoiceArticulationName (int code)
    {
        for (const auto& a : VOICE_ARTICULATIONS)
            if (a.code == code)
                return a.name;
        return GetArticulationName (code - 1);
    }

    // The articulation-map entry the code fills.
    int VoiceArticulationEntry (int code)
    {
        for (const auto& a : VOICE_ARTICULATIONS)
            if (a.code == code)
                return a.entry;
        return code - 1;
    }

    // "numLines" as a line map; -1 keeps the track's.
    int LineMapForLines (int numLines)
    {
        constexpr int MAPS[] = { 0x7C0, 0x100, 0x180, 0x380, 0x3C0 };
        return numLines >= 0 && numLines < 5 ? MAPS[numLines] : -1;
    }

    // The patch word: the patch's bank bits over its program byte.
    int PatchWord (const TTrackPatch& patch)
    {
        return (patch.bank & ~0xFF) | (patch.program & 0xFF);
    }

    // The group's (section's, sub-menu's) name without one leading digit
    // and then one leading blank.
    juce::String ProgramNameToLoad (juce::String name)
    {
        if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name[0]))
            name = name.substring (1);
        if (name.startsWithChar (' '))
            name = name.substring (1);
        return name;
    }

    // A name into a fixed 64-byte field, cut on a character boundary.
    void CopyName (char (&field)[CTrack::NAME_SIZE], const juce::String& text)
    {
        std::memset (field, 0, sizeof (field));
        const auto utf8 = text.toStdString();
        size_t length = std::min (utf8.size(), sizeof (field) - 1);
        while (length > 0 && length < utf8.size() && (static_cast<unsigned char> (utf8[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy (field, utf8.data(), length);
    }
}

// Parts 0, 1 and 2 of the question; the articulation's name goes after 0 and 1.
juce::String CTrack::GetArticulationPromptText (int part)
{
    switch (part)
    {
        case 0: return juce::String ("The instrument assigned to this voice can be used as the articulation") + ": ";
        case 1: return "Do you want to force this track's ";
        case 2: return " articulation to use this voice?";
        default: return {};
    }
}

// The patch by name or index, its sound for every voice, its program for a
// plug-in, then its settings (or only its names and playback) and the
// voices' setup sent.
void CTrack::LoadInstrument (int deviceId, int voice, int patchIndex, bool loadProgram, bool applySettings)
{
    const int v = std::max (voice, 0) % NUM_VOICES;
    const int library = GetVoiceLibrary (v);
    TTrackPatch patch;

    if (gTrackOutputLinks.getPatch == nullptr)
        return;
    if (patchIndex == -1)
    {
        if (! gTrackOutputLinks.getPatch (deviceId, library, -1, CTrackNames::GetVoiceNameRefreshed (*this, 0), patch))
            return;
    }
    else if (! gTrackOutputLinks.getPatch (deviceId, library, patchIndex, {}, patch))
    {
        LoadBankOnly (deviceId, library);
        return;
    }

    for (auto& sound : m_voiceSounds)
        std::copy (patch.soundId.begin(), patch.soundId.end(), sound.values);

    const bool programPort = deviceId < 3000
                          || (gTrackOutputLinks.getPortName != nullptr && gTrackOutputLinks.getPortName (deviceId) == "ARIA Player");
    if (loadProgram && patch.name.isNotEmpty() && programPort && m_voices[0].pluginIndex != -1
        && gTrackOutputLinks.startPluginLoad != nullptr)
        gTrackOutputLinks.startPluginLoad (*this, patch.name, ProgramNameToLoad (patch.programName));

    if (applySettings)
    {
        ApplyPatch (voice, patch, true);
        SetVoiceLibrary (voice, library);
        CopyName (m_voiceNames[v], patch.name);
        if (voice > 0)
            OfferVoiceForArticulations (voice, patch);
    }
    else
    {
        CopyName (m_name, patch.title);
        CopyName (m_abbr, patch.abbr);
        if (loadProgram)
            LoadPatchArticulations();
        if (deviceId >= 2000)
        {
            RebuildDrumMap (deviceId, library, patch.name);
            if (IsDrumTrack())
                RenotateTrack();
        }
    }

    SendVoiceSetup();
    SetVoicePitch (voice, patch.pitchOffset);
}

// A patch index past the definition: the definition's first bank under
// each voice's own program.
void CTrack::LoadBankOnly (int deviceId, int library)
{
    if (gTrackOutputLinks.countDeviceBanks == nullptr || gTrackOutputLinks.countDeviceBanks (deviceId, library) < 1
        || gTrackOutputLinks.getFirstProgramBank == nullptr)
        return;

    const int bank = gTrackOutputLinks.getFirstProgramBank (deviceId, library);

    for (int i = 0; i < NUM_VOICES; ++i)
    {
        SetVoiceBank (i, bank < 0 ? -1 : bank, true);
    }
}

// Asks whether the voice may play the patch's articulations; with Yes each
// one's entry takes the device's playback, its switches cleared.
void CTrack::OfferVoiceForArticulations (int voice, const TTrackPatch& patch)
{
    const int first = patch.articulations[0];

    if (first <= 0)
        return;

    const auto name = VoiceArticulationName (first);
    const bool yes = gAlertLinks.askYesNo != nullptr
                  && gAlertLinks.askYesNo ({}, GetArticulationPromptText (0) + name,
                                           GetArticulationPromptText (1) + name + "\n" + GetArticulationPromptText (2));
    if (! yes || gTrackOutputLinks.getArticulationPlayback == nullptr)
        return;

    for (const int code : patch.articulations)
    {
        if (code <= 0)
            continue;
        TPlayback& entry = m_articulationMap.m_entries[VoiceArticulationEntry (code) % TSoundMap::NUM_ENTRIES];
        gTrackOutputLinks.getArticulationPlayback (GetVoiceDevice (voice, false), VoiceArticulationName (code), entry);
        // The voice itself plays it: no channel, switch or program change.
        entry.m_channel = 0;
        entry.m_keySwitch[0] = entry.m_keySwitch[1] = 0;
        entry.m_ctrlNum[0] = entry.m_ctrlNum[1] = 0;
        entry.m_prgSwitch[0] = entry.m_prgSwitch[1] = 0;
        entry.m_keySwitchVel[0] = entry.m_keySwitchVel[1] = 0;
    }
}

// The device's note names into the drum map: first those of the pitches
// the drum track plays, in ascending order, then the others in list order.
void CTrack::RebuildDrumMap (int deviceId, int library, const juce::String& patchName)
{
    std::vector<TTrackNoteName> names;
    TVoiceDevice device = GetVoiceDevice (0, false);
    device.port = deviceId;
    device.library = library;
    device.name = patchName;

    if (gTrackOutputLinks.getNoteNames != nullptr)
        gTrackOutputLinks.getNoteNames (device, names);

    const auto played = IsDrumTrack() ? GetDrumPitches() : std::vector<int>();
    std::vector<const TTrackNoteName*> order;

    for (const int pitch : played)
    {
        const auto found = std::find_if (names.begin(), names.end(), [pitch] (const TTrackNoteName& n) { return n.pitch == pitch; });
        if (found != names.end())
            order.push_back (&*found);
    }
    for (const auto& name : names)
        if (name.pitch >= 0 && name.pitch <= 127 && std::find (played.begin(), played.end(), name.pitch) == played.end())
            order.push_back (&name);

    for (size_t i = 0; i < order.size() && i < (size_t) NUM_DRUM_PARTS; ++i)
    {
        auto& entry = m_drumMap[i];
        entry.pitch = static_cast<std::int16_t> (order[i]->pitch);
        entry.head = static_cast<std::int16_t> (order[i]->head);
        entry.staffPos = static_cast<std::int16_t> (order[i]->staffPos);
        entry.voice = static_cast<std::int16_t> (order[i]->voice);
    }
}

// The main voice's patch sets the staff; every changed voice takes the
// channel and program.
void CTrack::ApplyPatch (int voice, const TTrackPatch& given, bool keepClefs)
{
    TTrackPatch patch = given;

    if (voice == -1 || voice == 0)
        ApplyPatchToStaff (voice, patch, keepClefs);

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        if (voice != -1 && voice != v)
            continue;
        if (IsDrumTrack() && m_voices[0].pluginIndex == -1)
            m_voices[v].channel = 9;
        else if (patch.channel >= 0)
            m_voices[v].channel = static_cast<std::uint8_t> (patch.channel);
    }

    SetVoicePatchId (voice, PatchWord (patch), true);
    SetVoicePitch (voice, patch.pitchOffset);

    // Another voice on the changed voice's channel no longer plays its own patch.
    if (voice >= 0 && voice < NUM_VOICES)
        for (int v = 0; v < NUM_VOICES; ++v)
            if (v != voice && m_voices[v].channel == m_voices[voice].channel && m_voices[v].patchId != -1)
                m_voices[v].patchId = -1;

    GetVoiceLibrary (0);
    if (! UsesPatchNames())
        for (auto& target : m_voices)
            target.patchId |= 0xFF;
}

// Names, range, transposition, picture, staff kind, clef and lines; the
// notes follow the clef and pitch offset once.
void CTrack::ApplyPatchToStaff (int voice, TTrackPatch& patch, bool keepClefs)
{
    const int oldClef = m_clef;
    const int oldTransposeClef = IsDrumTrack() || IsTablature() ? m_clef : m_transposeClef;

    if (! keepClefs)
    {
        patch.clef = oldClef;
        patch.transposeClef = oldTransposeClef;
    }

    const int oldPitch = m_voices[0].pitch;
    CopyName (m_name, patch.title);
    CopyName (m_abbr, patch.abbr);
    m_rangeHigh = patch.highNote;
    m_rangeLow = patch.lowNote;
    m_transposeSteps = patch.transpose;
    SetStemDir (voice, 0);
    SetVoicePitch (voice, patch.pitchOffset);

    TSoundComponents components {};
    std::transform (patch.soundId.begin(), patch.soundId.end(), components.begin(), [] (std::int16_t value) { return (std::uint16_t) value; });
    if (const int image = FindInstrument (components); image >= 0)
        m_imageIndex = image;

    InitDrumMap();

    const int type = patch.clef == 11 || patch.clef == 12 ? TYPE_DRUM : patch.grandStaff ? 1 : 0;
    SetTrackType (type, patch.clef, patch.transposeClef, true);
    SetDefaultTuning();

    if (const int map = LineMapForLines (patch.numLines); map != -1)
        SetLineMap (map, true);

    if (patch.clef == 11 && patch.staffPitch != 0)
    {
        std::memset (m_drumMap, 0, sizeof (m_drumMap));
        m_drumMap[0].pitch = static_cast<std::int16_t> (patch.staffPitch);
    }

    // The rewrite applies the clef change and moves the notes by the new
    // offset itself; doing either again would move them twice.
    RewriteForStaffChange (patch.clef, oldClef, patch.pitchOffset, oldPitch);
}

// Playback of the built-in articulations and the first six techniques,
// and the patch's own articulation names, from voice 0's device.
void CTrack::LoadPatchArticulations()
{
    const TVoiceDevice device = GetVoiceDevice (0, false);
    const auto playbackOf = [&device] (const juce::String& name, TPlayback& entry) {
        return gTrackOutputLinks.getArticulationPlayback != nullptr && name.isNotEmpty()
            && gTrackOutputLinks.getArticulationPlayback (device, name, entry);
    };

    ResetSoundMap (m_articulationMap, false);
    for (int code = 0; code < 36; ++code)
    {
        juce::String name;
        TPlayback found = m_articulationMap.m_entries[code];
        if (GetSymbolName (code, name, false) && playbackOf (name, found))
        {
            found.m_index = static_cast<std::uint8_t> (code);
            m_articulationMap.m_entries[code] = found;
        }
    }

    std::memset (m_patchArticulations, 0, sizeof (m_patchArticulations));
    std::vector<TTrackMenuEntry> names;
    if (gTrackOutputLinks.getArticulationEntries != nullptr)
        gTrackOutputLinks.getArticulationEntries (device, names);
    for (size_t i = 0; i < names.size() && i < std::size (m_patchArticulations); ++i)
    {
        CopyName (m_patchArticulations[i].name, names[i].name);
        m_patchArticulations[i].value = names[i].value;
    }

    ResetSoundMap (m_expressionMap, true);
    for (int slot = 0; slot < 6; ++slot)
    {
        TPlayback& entry = m_expressionMap.m_entries[slot];
        TPlayback found = entry;
        if (playbackOf (CTrackNames::GetTechniqueName (*this, slot), found))
        {
            found.m_index = static_cast<std::uint8_t> (slot);
            entry = found;
        }
        // A device without a slot-5 articulation plays it as legato (slot 4).
        if (slot == 4)
        {
            m_expressionMap.m_entries[5] = entry;
            m_expressionMap.m_entries[5].m_index = 5;
        }
        if (slot <= 3 && (entry.m_durValue < 1 || slot == 2))
        {
            entry.m_flags |= TPlayback::DURATION_FLAG;
            entry.m_durValue = 0;
        }
    }
}

// The table names the picture; rows past it name none.
juce::Image CTrack::GetImage() const
{
    if (m_imageIndex < 0)
        return {};
    const juce::String name = GetInstrumentImageName (m_imageIndex);
    return name.isEmpty() ? juce::Image() : LoadResourceImage (name);
}
