/*
 * Answers questions of playback and the track model from the device definitions. The record
 * getters find a device by port and index, then copy its entries into a record the caller owns:
 * the lists that serve the whole device first, those of the named patch after them.
 * GetVolumeController and GetSustainKeySwitch build such a record and pick one number out of it.
 * InstallDeviceNameQueries puts lookups over the same getters into the track model's global hooks,
 * so it has to run before those hooks can answer. Nothing is cached here: a query walks the
 * definition again and fills a fresh record.
 */
#include "devices/DevicePlaybackRecords.h"

#include "devices/DeviceLookups.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DeviceProgramLookups.h"
#include "devices/DeviceTagScanner.h"
#include "platform/AsciiCase.h"
#include "prefs/TPrefs.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"

namespace
{
    // A controller at its own number (0-127 only) or appended.
    void PlaceController (TControllerList& record, const TController& controller, bool byNumber)
    {
        // Appending keeps the order of the definition and lets a number occur more than once.
        if (! byNumber)
        {
            record.Append (controller);
            return;
        }
        // Needs entries already sized to kMaxListEntries. A number outside the range is dropped,
        // and a later controller overwrites an earlier one of the same number, which lets the
        // patch's list win over the device names.
        if (controller.number >= 0 && controller.number < kMaxListEntries)
            record.entries[static_cast<std::size_t> (controller.number)] = controller;
    }

    // Some patch has the name (without case) and a fitting identifier.
    bool HasFittingPatch (const TDeviceDef& device, const juce::String& name, const TSoundId& soundId)
    {
        // An empty soundId accepts a patch on its name alone.
        for (const auto& patch : device.patches)
            if (AsciiCase::Equal (patch.name.Text(), name) && (IsEmptySoundId (soundId) || SameSoundId (patch.soundId, soundId)))
                return true;
        return false;
    }

    // A key moved to the octave: its pitch class, raised an octave below the
    // root's, in octave ksOctave.
    int ShiftToOctave (int key, int root, int ksOctave)
    {
        // Adding 12 before the second modulo keeps a negative key in 0-11: -1 gives 11.
        int shifted = ((key % 12) + 12) % 12;
        // Keeps the keys in order upwards from the root. With root 53 (class 5) and octave 3, key
        // 53 becomes 41, key 57 becomes 45, and key 50 (class 2, below 5) becomes 14 + 36 = 50 and
        // so stays above them.
        if (shifted < ((root % 12) + 12) % 12)
            shifted += 12;
        return shifted + ksOctave * 12;
    }

    template <typename List>
    const List* ListAt (const std::vector<List>& lists, int index)
    {
        // A negative index or one past the end means the patch has no such list. The pointer leads
        // into the definition's own vector, so it must not outlive it.
        return index >= 0 && static_cast<std::size_t> (index) < lists.size() ? &lists[static_cast<std::size_t> (index)] : nullptr;
    }

    bool ArticulationFits (std::string_view entryName, const juce::String& name, const juce::String& alternative)
    {
        // The alternative counts only when it is set; otherwise an entry without a name could
        // match an empty alternative.
        const auto text = DefinitionString (entryName);
        return AsciiCase::Equal (text, name) || (alternative.isNotEmpty() && AsciiCase::Equal (text, alternative));
    }

    // The playback fields of an articulation, its name and index kept.
    void CopyPlaybackFields (const TArticulation& from, TArticulation& to)
    {
        // Both are saved before the assignment of the whole record overwrites them. Copying
        // everything and restoring two fields means a field added to TArticulation is carried
        // along without a change here.
        const auto name = to.name;
        const auto ksIndex = to.ksIndex;
        to = from;
        to.name = name;
        to.ksIndex = ksIndex;
    }

    std::int8_t OneHigher (std::int8_t value)
    {
        // The sum is an int, so 127 becomes 128 and is capped before the cast, where it would not
        // fit. A stored -1 becomes 0, 60 becomes 61, and 126 and 127 both end at 127.
        return static_cast<std::int8_t> (std::min (value + 1, 127));
    }
}

// Device names, then the patch's list and its own controller.
bool GetDeviceControllers (int port, int index, const juce::String& name, const TSoundId& soundId,
                           TControllerList& record, bool byNumber, bool withDeviceNames)
{
    record.Clear();
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return false;
    // The slots must exist before PlaceController writes by index. A slot that no controller fills
    // keeps number 0, so its position rather than its number field tells which controller it
    // stands for.
    if (byNumber)
    {
        TController empty;
        empty.number = 0;
        record.entries.assign (kMaxListEntries, empty);
    }

    // Only the first names list is read. A name that fits no patch gets no device names either.
    if (withDeviceNames && ! device->controllerNames.empty() && (name.isEmpty() || HasFittingPatch (*device, name, soundId)))
        for (const auto& controller : device->controllerNames.front().entries)
            PlaceController (record, controller, byNumber);

    // Without a patch name the known device alone decides the result, even if the record is empty.
    if (name.isEmpty())
        return true;

    if (const auto* patch = device->FindPatch (name.toStdString(), soundId))
    {
        if (const auto* list = ListAt (device->controllerLists, patch->controllerListIndex))
            for (auto controller : list->entries)
                if (controller.number >= 0 && controller.number < kMaxListEntries)
                {
                    // The loop variable is a copy, so the mark reaches the record and not the
                    // shared definition. GetVolumeController prefers marked entries over device
                    // names.
                    controller.fromPatch = 1;
                    PlaceController (record, controller, byNumber);
                }
        // A number of -1 means the patch has no controller of its own.
        if (patch->controller.number != -1)
        {
            bool replaced = false;
            // Only the first entry with the number is replaced, and it keeps its place in the
            // order.
            for (auto& entry : record.entries)
                if (entry.number == patch->controller.number)
                {
                    entry = patch->controller;
                    replaced = true;
                    break;
                }
            if (! replaced)
                record.Append (patch->controller);
        }
    }
    return record.Count() > 0;
}

// Device names and the patch's list, moved by the patch's octave.
bool GetPatchKeySwitches (int port, int index, const juce::String& name, const TSoundId& soundId, TKeySwitchList& record)
{
    record.Clear();
    // An off key of 0 stands for none, both in the octave move below and in GetSustainKeySwitch.
    record.keySwitchOff = record.keySwitchRoot = 0;
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return false;
    if (! device->keySwitchNames.empty())
        for (const auto& keySwitch : device->keySwitchNames.front().entries)
            record.Append (keySwitch);

    // With no fitting patch the device's key switches stay in the record at their stored keys.
    const auto* patch = device->FindPatch (name.toStdString(), soundId);
    if (patch != nullptr)
    {
        if (const auto* list = ListAt (device->keySwitchLists, patch->keySwitchListIndex))
        {
            record.keySwitchOff = list->keySwitchOff;
            record.keySwitchRoot = list->keySwitchRoot;
            for (const auto& keySwitch : list->entries)
                record.Append (keySwitch);
        }
        // Both -1 and 0 leave the keys where they are.
        const int octave = patch->ksOctave == -1 ? 0 : patch->ksOctave;
        if (octave != 0)
        {
            // Moving an off key of 0 would turn "none" into a real key: with root 0 and octave 2
            // it would become 24.
            if (record.keySwitchOff != 0)
                record.keySwitchOff = static_cast<std::int16_t> (ShiftToOctave (record.keySwitchOff, record.keySwitchRoot, octave));
            // This also moves the device's own key switches appended above. The root stays as
            // stored, because each key has to be compared with the same root.
            for (auto& keySwitch : record.entries)
                keySwitch.key = static_cast<std::int16_t> (ShiftToOctave (keySwitch.key, record.keySwitchRoot, octave));
        }
    }
    return record.Count() > 0;
}

// The device's names, then the patch's (or the standard kit's) list.
bool GetDeviceNoteNames (int port, int index, const juce::String& name, const TSoundId& soundId, TNoteNameList& record)
{
    record.Clear();
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return false;
    juce::String fallback;
    if (! device->noteNames.empty())
    {
        for (const auto& noteName : device->noteNames.front().entries)
            record.Append (noteName);
        // The standard kit stands in only when the device has a note-name list that is empty; a
        // device with no such list at all gets no fallback.
        if (device->noteNames.front().entries.empty())
            fallback = "Standard Kit";
    }

    const auto* patch = device->FindPatch (name.toStdString(), soundId);
    // The patch asked for comes first, and the fallback is tried only when that patch is not
    // found.
    if (patch == nullptr && fallback.isNotEmpty())
        patch = device->FindPatch (fallback.toStdString(), soundId);
    // A staffPitch of 0 takes the whole list; a staffPitch of 38 takes only the entries of pitch
    // 38.
    if (patch != nullptr)
        if (const auto* list = ListAt (device->noteNameLists, patch->noteNameListIndex))
            for (const auto& noteName : list->entries)
                if (patch->staffPitch == 0 || noteName.pitch == patch->staffPitch)
                    record.Append (noteName);
    return record.Count() > 0;
}

// Nothing to give.
bool GetPatchProgramNames (int port, int index, const juce::String&, const TSoundId&, TNoteNameList& record)
{
    // For an unknown device the record keeps what the caller had in it.
    if (FindDevice (port, index) != nullptr)
        record.Clear();
    return false;
}

// The names list, the patch's list, then the patch's key switches; the
// result's notes one higher and moved to the patch's key-switch octave.
bool GetArticulation (int port, int index, const juce::String& name, const TSoundId& soundId,
                      const juce::String& articulationName, TArticulation& out)
{
    const juce::String alternative = AsciiCase::StartsWith (articulationName, "pizz") ? "pizzicato" : "";
    const auto* device = FindDevice (port, index);
    // A patch is required even for a match among the device's own articulation names.
    const auto* patch = device != nullptr ? device->FindPatch (name.toStdString(), soundId) : nullptr;
    if (patch == nullptr)
        return false;

    // The three sources run in order and a later match overwrites an earlier one. A match in the
    // patch's articulation list replaces all playback fields, while one among the key switches
    // sets only keySwitch and leaves the rest as they were, including values the caller passed in.
    // Until something matches, out is not touched.
    bool found = false;
    int root = 0;
    if (! device->articulationNames.empty())
        for (const auto& articulation : device->articulationNames.front().entries)
            if (ArticulationFits (articulation.name.View(), articulationName, alternative))
            {
                CopyPlaybackFields (articulation, out);
                found = true;
                break;
            }

    const auto* keySwitches = ListAt (device->keySwitchLists, patch->keySwitchListIndex);
    if (const auto* list = ListAt (device->articulationLists, patch->articulationListIndex))
        for (const auto& articulation : list->entries)
            if (ArticulationFits (articulation.name.View(), articulationName, alternative))
            {
                CopyPlaybackFields (articulation, out);
                // The index is read from the list's entry, because CopyPlaybackFields leaves the
                // one in out unchanged. The key found through it replaces the articulation's own;
                // -1 means no link.
                if (articulation.ksIndex != -1 && keySwitches != nullptr)
                    for (const auto& keySwitch : keySwitches->entries)
                        if (keySwitch.ksIndex == articulation.ksIndex)
                        {
                            out.keySwitch = static_cast<std::int8_t> (keySwitch.key);
                            break;
                        }
                found = true;
                break;
            }

    // A key switch that bears the articulation's name wins over the one linked by index.
    if (keySwitches != nullptr)
        for (const auto& keySwitch : keySwitches->entries)
            if (ArticulationFits (keySwitch.name.View(), articulationName, alternative))
            {
                out.keySwitch = static_cast<std::int8_t> (keySwitch.key);
                root = keySwitches->keySwitchRoot;
                found = true;
                break;
            }
    if (! found)
        return false;

    // Raised once, after all sources have been merged, so that a stored -1 reads as 0 for none.
    out.keySwitch = OneHigher (out.keySwitch);
    out.keySwitchOff = OneHigher (out.keySwitchOff);
    out.ctrlNum = OneHigher (out.ctrlNum);
    out.ctrlOffNum = OneHigher (out.ctrlOffNum);
    out.prgChg = OneHigher (out.prgChg);
    out.prgChgOff = OneHigher (out.prgChgOff);
    // The raised value is lowered before the move and raised again after it. A stored 11 is 12
    // here; with root 0 and octave 2 it goes back to 11, moves to 35 and is handed out as 36.
    // Moving 12 directly would give 24, an octave off. A 0 stays none.
    if (patch->ksOctave != -1 && patch->ksOctave != 0)
        for (auto* key : { &out.keySwitch, &out.keySwitchOff })
            if (*key != 0)
                // The key itself moves as the key-switch list moves it, so a
                // switch on B lands where that list shows it.
                *key = static_cast<std::int8_t> (std::min (ShiftToOctave (*key - 1, root, patch->ksOctave) + 1, 127));
    return true;
}

// The preference on MIDI ports; on plug-ins the device's "Volume".
int GetVolumeController (int port, int index, const juce::String& name, const TSoundId& soundId)
{
    if (port < 2000)
        return gPrefs.m_volumeCtrl;
    if (const auto* patch = FindDevicePatch (port, index, name, soundId))
        if (patch->clef == 11 || patch->velocity != 0)
            return -1;
    // Appended rather than indexed, so the device names come before the patch's list and the first
    // match is well defined.
    TControllerList record;
    GetDeviceControllers (port, index, name, soundId, record, false, true);
    int first = -1;
    // The search is for part of a name and minds case. An entry from the patch's list returns at
    // once; a device name is only remembered. If the device names give 7 and the patch's list
    // gives 11, the result is 11.
    for (const auto& controller : record.entries)
        if (controller.name.View().find ("Volume") != std::string_view::npos)
        {
            if (controller.fromPatch != 0)
                return controller.number;
            if (first == -1)
                first = controller.number;
        }
    return first != -1 ? first : gPrefs.m_volumeCtrl;
}

// The off key, else the "Sustain" switch, else the first switch.
int GetSustainKeySwitch (int port, int index, const juce::String& name, const TSoundId& soundId)
{
    TKeySwitchList record;
    // The result is ignored because it tells only whether there are entries, and a list can have
    // an off key without any. Keys in the record are already moved to the patch's octave.
    GetPatchKeySwitches (port, index, name, soundId, record);
    if (FindDevice (port, index) == nullptr)
        return -1;
    if (record.keySwitchOff > 0)
        return record.keySwitchOff;
    if (record.entries.empty())
        return -1;
    for (const auto& keySwitch : record.entries)
        if (keySwitch.name.View().find ("Sustain") != std::string_view::npos)
            return keySwitch.key;
    // Device key switches are appended first, so one of them is taken here before any of the
    // patch's.
    return record.entries.front().key;
}

// The sample player's curve through 17 points; the velocity is kept to
// 0-127 first so the table is never read outside.
int MapDeviceVelocity (int port, int index, int velocity)
{
    if (port < 2000)
        return velocity;
    const auto* device = FindDevice (port, index);
    if (device == nullptr || device->deviceName.View().find ("SampleTank") == std::string_view::npos)
        return velocity;
    static constexpr int out[18] { 0, 40, 60, 80, 85, 88, 91, 95, 100, 104, 108, 112, 116, 120, 124, 126, 127, 127 };
    const int v = juce::jlimit (0, 127, velocity);
    // Picks the nearest table step at or just above the velocity: 100 gives 12, and 127 gives 16,
    // so i + 1 stays within the 18 entries.
    const int i = (v + 1) / 8;
    // Interpolates in eighths. Velocity 100 gives 116 + (4 * 4) / 8 = 118. The offset is -1 when v
    // + 1 is a multiple of 8, so 7 gives 40 + (20 * -1) / 8 = 38.
    return out[i] + ((out[i + 1] - out[i]) * (v - i * 8)) / 8;
}

namespace
{
    // The note-list entry of a key; null when the list lacks it.
    const TNoteName* FindKeyInNoteList (const TNoteNameList& list, int key)
    {
        // The first entry wins when a key occurs twice, and in a list from GetDeviceNoteNames that
        // is the device's name before the patch's.
        for (const auto& entry : list.entries)
            if (entry.pitch == key)
                return &entry;
        return nullptr;
    }
}

// The patch, bank, drum-note name and note-entry queries of the track
// model, its standard kit (the first voice's port, its first definition,
// the first voice's sound) and the sound of a voice's patch by its name.
void InstallDeviceNameQueries()
{
    gDeviceNameQueries.getPatchName = [] (int deviceId, int library, int channel, int bank, int program, juce::String& name) {
        juce::String numberText;
        return GetPatchName (deviceId, library, channel, bank, program, name, numberText);
    };
    // The bank list is the one the bank menus offer: the count of the
    // patches' banks, each named by the menus' bank of that index.
    gDeviceNameQueries.countBanks = CountBanks;
    gDeviceNameQueries.getBank = GetBankInfo;
    gStandardKitLookup = [] (const CTrack& track, TDrumKitNote* out, int max) {
        TNoteNameList list;
        // Reads the first voice and its sound without a check, so the track must have both.
        if (! GetDeviceNoteNames (track.m_voices[0].deviceId, 0, "Standard Kit", track.m_voiceSounds[0], list))
            return 0;
        int count = 0;
        for (const auto& entry : list.entries)
        {
            // Tested before the write, so out never receives more than max notes; the rest of the
            // kit is left out.
            if (count >= max)
                break;
            out[count++] = { entry.pitch, entry.head, entry.pos, entry.voice };
        }
        return count;
    };
    gVoiceSoundLookup = [] (int port, int library, const juce::String& name, TSoundId& out) {
        TDevicePatch patch;
        if (! GetPatchByName (port, library, name, patch))
            return false;
        // out is written only when the patch was found.
        out = patch.soundId;
        return true;
    };
    gDeviceNameQueries.getNoteName = [] (int deviceId, int library, const juce::String& listName, const TSoundId& sound,
                                         int key, juce::String& name) {
        TNoteNameList list;
        if (! GetDeviceNoteNames (deviceId, library, listName, sound, list))
            return false;
        const auto* entry = FindKeyInNoteList (list, key);
        // A key missing from the list gives an empty name and still true; false is kept for the
        // case where no list was found.
        name = entry != nullptr ? entry->name.Text() : juce::String();
        return true;
    };
    gDeviceNameQueries.getNoteInfo = [] (int deviceId, int library, const juce::String& listName, const TSoundId& sound,
                                         int key, TDrumNoteInfo& out) {
        TNoteNameList list;
        if (! GetDeviceNoteNames (deviceId, library, listName, sound, list))
            return false;
        // A key missing from the list leaves out as the caller set it, and the result is still
        // true.
        if (const auto* entry = FindKeyInNoteList (list, key))
        {
            out.name = entry->name.Text();
            out.key = entry->pitch;
            out.head = entry->head;
            out.staffPos = entry->pos;
            out.voice = entry->voice;
        }
        return true;
    };
}
