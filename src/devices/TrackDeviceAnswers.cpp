// The device definitions' answers to what a track asks of its voice's device.

#include "devices/TrackDeviceAnswers.h"

#include "devices/CPluginLoadTimer.h"
#include "devices/DeviceLookups.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePortLinks.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePlaybackRecords.h"
#include "devices/DeviceProgramLookups.h"
#include "model/items/TPlayback.h"
#include "model/items/TrackOutputLinks.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"

namespace
{
    // The voice's sound, empty when the track passed none.
    const TSoundId& VoiceSoundOf (const TVoiceDevice& device)
    {
        static const TSoundId none {};
        return device.soundId != nullptr ? *device.soundId : none;
    }

    // Whether the definition of the device names its programs.
    bool DeviceUsesPatchNames (int port, int library)
    {
        const auto* device = FindDevice (port, library);
        return device != nullptr && device->usesPatchNames != 0;
    }

    // The legato byte of the voice's patch.
    int VoicePatchLegato (const TVoiceDevice& device)
    {
        return GetPatchLegato (device.port, device.library, device.name, VoiceSoundOf (device));
    }

    // The sustain key switch of the voice's patch.
    int VoiceSustainKeySwitch (const TVoiceDevice& device)
    {
        return GetSustainKeySwitch (device.port, device.library, device.name, VoiceSoundOf (device));
    }

    // The controller that carries the voice's volume.
    int VoiceVolumeController (const TVoiceDevice& device)
    {
        return GetVolumeController (device.port, device.library, device.name, VoiceSoundOf (device));
    }

    // The definition's "Legato" controller is the one portamento switches.
    bool DevicePortamento (int port, int library, int out[3])
    {
        const auto* device = FindDevice (port, library);

        if (device == nullptr)
            return false;
        out[0] = device->legatoController;
        out[1] = device->legatoOnValue;
        out[2] = device->legatoOffValue;
        return true;
    }

    // The articulation's fields in the track's playback record form (its
    // notes, controllers and programs already one higher, 0 none).
    bool VoiceArticulationPlayback (const TVoiceDevice& device, const juce::String& articulation, TPlayback& out)
    {
        TArticulation found;

        if (! GetArticulation (device.port, device.library, device.name, VoiceSoundOf (device), articulation, found))
            return false;

        out = TPlayback {};
        out.m_flags = found.flags;
        out.m_keySwitch[0] = found.keySwitch;
        out.m_keySwitch[1] = found.keySwitchOff;
        out.m_ctrlNum[0] = found.ctrlNum;
        out.m_ctrlNum[1] = found.ctrlOffNum;
        out.m_ctrlValue[0] = static_cast<std::uint8_t> (found.ctrlValue);
        out.m_ctrlValue[1] = static_cast<std::uint8_t> (found.ctrlOffValue);
        out.m_pauseValue = found.pause;
        out.m_velocityType = found.velocityMode;
        out.m_tremolo = static_cast<std::int8_t> (found.tremoloNotes);
        out.m_offsetClock[0] = found.onOffset;
        out.m_offsetClock[1] = found.offOffset;
        out.m_prgSwitch[0] = found.prgChg;
        out.m_prgSwitch[1] = found.prgChgOff;
        out.m_attackFromValue = found.attackFrom;
        out.m_attackToValue = found.attackTo;
        out.m_durValue = found.durationPct;
        out.m_velValue = found.velocityAmount;
        return true;
    }

    // The controller switches in list order.
    void ControllerEntries (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out)
    {
        TControllerList record;
        out.clear();

        if (GetDeviceControllers (device.port, device.library, device.name, VoiceSoundOf (device), record, false, true))
            for (const auto& controller : record.entries)
                out.push_back ({ controller.name.Text(), controller.value, false });
    }

    // The patch's articulations with their keys.
    void ArticulationEntries (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out)
    {
        TPatchContext patch;
        patch.name = device.name;
        for (size_t i = 0; i < patch.key.size(); ++i)
            patch.key[i] = static_cast<std::uint16_t> (VoiceSoundOf (device).values[i]);

        std::vector<TNumberedName> list;
        out.clear();

        if (GetPatchArticulations (device.port, device.library, patch, list))
            for (const auto& entry : list)
                out.push_back ({ entry.name, entry.number, false });
    }

    // The drum-note names by pitch, a separator after those that ask for one.
    void NoteNameEntries (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out)
    {
        TNoteNameList record;
        out.clear();

        if (GetDeviceNoteNames (device.port, device.library, device.name, VoiceSoundOf (device), record))
            for (const auto& noteName : record.entries)
                out.push_back ({ noteName.name.Text(), noteName.pitch, noteName.menuBreak != 0 });
    }

    // The name of the group that holds the patch, else of its section, else
    // of its sub-menu; each level's index counts inside its parent only.
    juce::String HoldingLevelName (int port, int library, const TDevicePatch& patch)
    {
        const int m = patch.menuIndex, s = patch.subMenuIndex, c = patch.sectionIndex;
        auto name = GetGroupName (port, library, m, s, c, patch.groupIndex);
        if (name.isEmpty())
            name = GetSectionName (port, library, m, s, c);
        if (name.isEmpty())
            name = GetSubMenuName (port, library, m, s);
        return name;
    }

    // A definition's patch in the form a track takes it.
    void FillTrackPatch (int port, int library, const TDevicePatch& from, TTrackPatch& out)
    {
        out = TTrackPatch {};
        out.name = from.name.Text();
        out.title = from.title.Text();
        out.abbr = from.abbr.Text();
        out.lowNote = from.lowNote;
        out.highNote = from.highNote;
        out.transpose = from.transpose;
        out.pitchOffset = from.pitchOffset;
        out.program = from.program;
        out.channel = from.channel;
        out.bank = from.bank;
        out.clef = from.clef;
        out.transposeClef = from.transposedClef;
        out.numLines = from.numLines;
        out.staffPitch = from.staffPitch;
        out.grandStaff = from.grandStaff != 0;
        std::copy (std::begin (from.soundId.values), std::end (from.soundId.values), out.soundId.begin());
        std::copy (from.articulations.begin(), from.articulations.end(), out.articulations.begin());
        out.programName = HoldingLevelName (port, library, from);
    }

    // The patch at an index, or (index -1) the first one of the name.
    bool DevicePatchFor (int port, int library, int patchIndex, const juce::String& name, TTrackPatch& out)
    {
        const auto* device = FindDevice (port, library);

        if (patchIndex == -1)
        {
            TDevicePatch patch;
            if (! GetPatchByName (port, library, name, patch))
                return false;
            FillTrackPatch (port, library, patch, out);
            return true;
        }

        if (device == nullptr || patchIndex < 0 || patchIndex >= (int) device->patches.size())
            return false;
        FillTrackPatch (port, library, device->patches[(size_t) patchIndex], out);
        return true;
    }

    // The bank of the definition's first program; -256 none.
    int FirstProgramBank (int port, int library)
    {
        int value = kNoBank;
        juce::String name;
        return GetProgramPatch (port, library, 0, value, name) ? value : kNoBank;
    }

    // A port's display name.
    juce::String PortName (int port)
    {
        return GetPortName (port, false);
    }

    // The patch's drum-note names with how each is written.
    void PatchNoteNames (const TVoiceDevice& device, std::vector<TTrackNoteName>& out)
    {
        TNoteNameList record;
        out.clear();

        if (GetDeviceNoteNames (device.port, device.library, device.name, VoiceSoundOf (device), record))
            for (const auto& noteName : record.entries)
                out.push_back ({ noteName.pitch, noteName.head, noteName.pos, noteName.voice });
    }

    // Pitch names as the middle-C preference writes them, in C major.
    juce::String MenuPitchName (int pitch)
    {
        return GetPitchName (pitch, 0, 0, gPrefs.m_middleC);
    }
}

// Every answer reads the table as it is at the call.
void InstallTrackDeviceAnswers()
{
    gTrackOutputLinks.usesPatchNames = DeviceUsesPatchNames;
    gTrackOutputLinks.mapVelocity = MapDeviceVelocity;
    gTrackOutputLinks.getPatchLegato = VoicePatchLegato;
    gTrackOutputLinks.getSustainKeySwitch = VoiceSustainKeySwitch;
    gTrackOutputLinks.getVolumeController = VoiceVolumeController;
    gTrackOutputLinks.getPortamento = DevicePortamento;
    gTrackOutputLinks.getArticulationPlayback = VoiceArticulationPlayback;
    gTrackOutputLinks.getNthPatchBank = GetNthPatchBank;
    gTrackOutputLinks.getControllerEntries = ControllerEntries;
    gTrackOutputLinks.getArticulationEntries = ArticulationEntries;
    gTrackOutputLinks.getNoteNameEntries = NoteNameEntries;
    gTrackOutputLinks.getPitchName = MenuPitchName;
    gTrackOutputLinks.getPatch = DevicePatchFor;
    gTrackOutputLinks.countDeviceBanks = CountBanks;
    gTrackOutputLinks.getFirstProgramBank = FirstProgramBank;
    gTrackOutputLinks.getPortName = PortName;
    gTrackOutputLinks.getNoteNames = PatchNoteNames;
    gTrackOutputLinks.startPluginLoad = CPluginLoadTimer::Start;
    gTrackOutputLinks.scoreClosing = CPluginLoadTimer::ForgetScore;
}
