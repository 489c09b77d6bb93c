#include "devices/DevicePatchLookups.h"

#include "devices/DevicePortLinks.h"
#include "platform/AsciiCase.h"

#include <array>
#include <set>
#include <string>

namespace
{
    constexpr std::array<const char*, 4> kViennaEnsembleNames {
        "Vienna Ensemble Pro", "Vienna Ensemble Pro (VST3)", "Vienna Ensemble Pro Surround", "Vienna Ensemble Pro Surround (VST3)"
    };

    // The maker names older sample-player patch names began with; none is
    // known to this program's definitions, so the renames below do the work.
    constexpr std::array<const char*, 0> kAriaMakerPrefixes {};

    juce::String NameOf (const TFixedText<255>& text) { return text.Text(); }

    bool IsViennaFamily (const juce::String& name)
    {
        return name.startsWith ("Vienna Instruments") || name.startsWith ("Vienna Ensemble");
    }

    // The number of leading non-zero words, at most limit.
    int LeadingWords (const TSoundId& id, int limit)
    {
        int n = 0;
        while (n < limit && id.values[n] != 0)
            ++n;
        return n;
    }

    // Leading words non-zero and equal in both, at most limit.
    int MatchingWords (const TSoundId& a, const TSoundId& b, int limit)
    {
        int n = 0;
        while (n < limit && a.values[n] != 0 && a.values[n] == b.values[n])
            ++n;
        return n;
    }

    // The port's definition whose map name is name (without case), or -1;
    // the index one past the last has an empty name.
    int FindMapNameIndex (int port, const juce::String& name)
    {
        const int count = CountDevicesForPort (port);
        for (int n = 0; n <= count; ++n)
            if (AsciiCase::Equal (GetDeviceDefName (port, n), name))
                return n;
        return -1;
    }
}

// Table order, each map name once; the synthesizer's definition in front
// when nothing fits or the port is a Kontakt one.
bool FindDevicesForPort (int port, TDeviceDefList& list)
{
    auto portName = GetPortName (port, true);
    if (portName.startsWith ("ARIA Player"))
        portName = "ARIA Player";
    const bool vienna = IsViennaEnsemblePro (portName);
    const bool viennaFamily = IsViennaFamily (portName);

    std::set<std::string> taken;
    for (int n = 0; n < gDeviceDefs.count; ++n)
    {
        const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
        const auto deviceName = NameOf (entry.deviceName);
        const bool fits = AsciiCase::Equal (deviceName, portName) || (vienna && entry.isMidiDevice == 0)
                       || (viennaFamily && IsViennaFamily (deviceName));
        if (! fits || ! taken.insert (std::string (entry.mapName.View())).second)
            continue;
        list.push_back (&entry);
    }

    if (! list.empty() && ! portName.contains ("Kontakt"))
        return false;
    const auto synthName = GetPortName (0, true);
    for (int n = 0; n < gDeviceDefs.count; ++n)
    {
        const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
        if (AsciiCase::Equal (NameOf (entry.deviceName), synthName))
        {
            list.insert (list.begin(), &entry);
            return true;
        }
    }
    return false;
}

// The port's list, else the ordinal among "General MIDI" entries.
const TDeviceDef* FindDevice (int port, int index)
{
    if (index < 0)
        return nullptr;
    TDeviceDefList list;
    FindDevicesForPort (port, list);
    if (static_cast<std::size_t> (index) < list.size())
        return list[static_cast<std::size_t> (index)];
    int ordinal = 0;
    for (int n = 0; n < gDeviceDefs.count; ++n)
    {
        const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
        if (entry.deviceName.View() == "General MIDI" && ordinal++ == index)
            return &entry;
    }
    return nullptr;
}

// The length of the port's list.
int CountDevicesForPort (int port)
{
    TDeviceDefList list;
    FindDevicesForPort (port, list);
    return static_cast<int> (list.size());
}

// The map name, or empty past the list.
juce::String GetDeviceDefName (int port, int index)
{
    TDeviceDefList list;
    FindDevicesForPort (port, list);
    if (index < 0 || static_cast<std::size_t> (index) >= list.size())
        return {};
    return NameOf (list[static_cast<std::size_t> (index)]->mapName);
}

// The panels' name for GetDeviceDefName.
juce::String GetPortDeviceName (int port, int index)
{
    return GetDeviceDefName (port, index);
}

// Exact map name among the port's definitions.
int FindDeviceIndexByName (int port, const juce::String& mapName)
{
    TDeviceDefList list;
    FindDevicesForPort (port, list);
    for (std::size_t n = 0; n < list.size(); ++n)
        if (NameOf (list[n]->mapName) == mapName)
            return static_cast<int> (n);
    return -1;
}

// One of the four names, exactly.
bool IsViennaEnsemblePro (const juce::String& name)
{
    for (const auto* vienna : kViennaEnsembleNames)
        if (name == vienna)
            return true;
    return false;
}

// "Vienna Instruments", or "Vienna Special Edition" on an ensemble host or
// when the first is missing.
int FindViennaDeviceIndex (int port)
{
    const int instruments = FindMapNameIndex (port, "Vienna Instruments");
    if (GetPortName (port, false).contains ("Vienna Ensemble") || instruments == -1)
        if (const int special = FindMapNameIndex (port, "Vienna Special Edition"); special != -1)
            return special;
    return instruments;
}

// The factory library among the port's definitions.
int FindKontaktLibraryIndex (int port)
{
    TDeviceDefList list;
    FindDevicesForPort (port, list);
    for (std::size_t n = 0; n < list.size(); ++n)
        if (AsciiCase::Equal (NameOf (list[n]->mapName), "Kontakt Factory Library"))
            return static_cast<int> (n);
    return -1;
}

// The definition's patch by name and sound.
const TDevicePatch* FindDevicePatch (int port, int index, const juce::String& name, const TSoundId& soundId)
{
    const auto* device = FindDevice (port, index);
    return device != nullptr ? device->FindPatch (name.toStdString(), soundId) : nullptr;
}

// First name match without case.
bool GetPatchByName (int port, int index, const juce::String& name, TDevicePatch& patch)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return false;
    for (const auto& candidate : device->patches)
        if (AsciiCase::Equal (candidate.name.Text(), name))
        {
            patch = candidate;
            return true;
        }
    return false;
}

// Exact identifier, then the longest matching leading words, then the
// program (its default patch, else its last).
int FindPatchIndex (int port, int index, int program, const TSoundId& soundId)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return -1;
    const auto& patches = device->patches;
    for (std::size_t n = 0; n < patches.size(); ++n)
        if (SameSoundId (patches[n].soundId, soundId))
            return static_cast<int> (n);

    const int wanted = LeadingWords (soundId, 8);
    int best = 0;
    int fullMatch = -1;
    for (std::size_t n = 0; n < patches.size(); ++n)
    {
        const int m = MatchingWords (soundId, patches[n].soundId, wanted);
        const int k = LeadingWords (patches[n].soundId, 8);
        best = std::max (best, m);
        if (m == wanted && k == wanted)
        {
            if (patches[n].isDefault != 0)
                return static_cast<int> (n);
            fullMatch = static_cast<int> (n);
        }
    }
    if (fullMatch != -1)
        return fullMatch;

    if (best >= 2)
    {
        int first = -1;
        for (std::size_t n = 0; n < patches.size(); ++n)
        {
            if (MatchingWords (soundId, patches[n].soundId, wanted) != best)
                continue;
            if (LeadingWords (patches[n].soundId, 8) == best || patches[n].isDefault != 0)
                return static_cast<int> (n);
            if (first == -1)
                first = static_cast<int> (n);
        }
        return first;
    }

    if (program < 0)
        return -1;
    int last = -1;
    for (std::size_t n = 0; n < patches.size(); ++n)
    {
        if (patches[n].program != program)
            continue;
        if (patches[n].isDefault != 0)
            return static_cast<int> (n);
        last = static_cast<int> (n);
    }
    return last;
}

// The program's patches of the synthesizer's first definition, the one
// whose name contains the instrument name (or the other way) preferred.
const TDevicePatch* InstrumentNamesMatch (int program, const juce::String& name, TSoundId& soundId)
{
    const auto* device = FindDevice (0, 0);
    if (device == nullptr)
        return nullptr;
    std::vector<const TDevicePatch*> collected;
    if (program != -1)
        for (const auto& patch : device->patches)
            if (patch.program == program)
                collected.push_back (&patch);
    if (collected.empty())
        return nullptr;
    soundId = collected.front()->soundId;

    auto wanted = name;
    static constexpr std::pair<const char*, const char*> renames[] {
        { "violoncello", "cello" }, { "violoncelli", "cello" }, { "contrabass", "bass" }, { "contrabassi", "bass" }, { "viole", "viola" }
    };
    for (const auto& [from, to] : renames)
        if (AsciiCase::Equal (wanted, from))
        {
            wanted = to;
            break;
        }

    for (const auto* patch : collected)
    {
        const auto patchName = patch->name.Text();
        if (wanted.isEmpty() || AsciiCase::Contains (patchName, wanted) || patchName.isEmpty() || AsciiCase::Contains (wanted, patchName))
        {
            soundId = patch->soundId;
            return patch;
        }
    }
    return collected.front();
}

// The found patch's legato flag.
int GetPatchLegato (int port, int index, const juce::String& name, const TSoundId& soundId)
{
    const auto* patch = FindDevicePatch (port, index, name, soundId);
    return patch != nullptr ? patch->legato : 0;
}

// The sample player's old spellings: maker prefixes dropped, "KS Solo" and
// "NS: " in their present form.
juce::String UpdateAriaPatchName (int port, int index, const juce::String& name)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr || ! device->deviceName.Text().contains ("ARIA Player"))
        return name;
    auto updated = name;
    for (const auto* maker : kAriaMakerPrefixes)
        updated = updated.replace (maker, "");
    return updated.replace ("KS Solo", "Solo KS").replace ("NS: ", "n-");
}
