/*
 * Translates between port ids, names and plug-in indexes by asking the functions in
 * gDevicePortLinks. The engine is reached only through these links, so the answers follow whatever
 * is installed at the time of the call. Lists have no stored length: they are walked by index
 * until a name comes back empty. The last functions look for a sample player's instrument file on
 * disk and hand it to an audio node through the same links.
 */
#include "devices/DevicePortLinks.h"
#include "platform/AsciiCase.h"

#include "platform/DataFolders.h"

// Starts with every link unset, which the functions here treat as no outputs, plug-ins or nodes.
TDevicePortLinks gDevicePortLinks;

namespace
{
    juce::String Ask (const std::function<juce::String (int, bool)>& link, int id, bool alias)
    {
        // Calling an empty std::function would throw, so an unset link is answered with an empty
        // name.
        return link != nullptr ? link (id, alias) : juce::String();
    }

    // The known instrument plug-ins' names (or descriptive names).
    juce::StringArray InstrumentPluginNames (bool descriptive)
    {
        juce::StringArray names;
        for (int i = 0; i < kFirstAudioNodePort - kFirstPluginPort; ++i)
        {
            const auto name = Ask (gDevicePortLinks.getInstrumentPluginName, i, descriptive);
            // The list ends only where both names are empty. A plug-in with just one of them keeps
            // its slot, so the plain and descriptive lists have the same length and a position in
            // either is the plug-in's index.
            if (name.isEmpty() && Ask (gDevicePortLinks.getInstrumentPluginName, i, ! descriptive).isEmpty())
                break;
            names.add (name);
        }
        return names;
    }

    int MidiOutputCount()
    {
        int count = 0;
        // Counting stops at the first empty name, so a port behind a gap is not counted.
        while (count < kFirstPluginPort && Ask (gDevicePortLinks.getMidiOutputName, count, false).isNotEmpty())
            ++count;
        return count;
    }

    // One step of the Kontakt renames; false when nothing applies.
    bool RenameKontaktVariant (juce::String& name)
    {
        for (const char* suffix : { "8out", "16out", "32out", "64out" })
            if (name.endsWith (suffix))
            {
                // The blank before the suffix is required: a name ending in " 16out" loses those
                // six characters, while one ending in "x16out" is left alone and ends the search.
                const int blank = AsciiCase::Lower (name).lastIndexOf (juce::String (" ") + suffix);
                if (blank < 0)
                    return false;
                name = name.substring (0, blank);
                return true;
            }
        if (name.startsWith ("Kontakt 5 x64") && name != "Kontakt 5")
        {
            name = "Kontakt 5";
            return true;
        }
        return false;
    }
}

// By the id's range: outputs, instrument plug-ins, audio nodes.
juce::String GetPortName (int port, bool alias)
{
    // The ranges are tested in ascending order and each link gets an index counted from its own
    // start: port 2003 asks for plug-in 3, port 3012 for node 12.
    if (port < 0)
        return {};
    if (port < kFirstPluginPort)
        return Ask (gDevicePortLinks.getMidiOutputName, port, alias);
    if (port < kFirstAudioNodePort)
        return Ask (gDevicePortLinks.getInstrumentPluginName, port - kFirstPluginPort, alias);
    return Ask (gDevicePortLinks.getAudioNodeName, port - kFirstAudioNodePort, alias);
}

// The first id below the audio nodes with the plain name.
int FindPortByName (const juce::String& name)
{
    // Ids without a port have empty names, so an empty name would match the first gap.
    if (name.isEmpty())
        return -1;
    // Outputs come before plug-ins, so an output wins when both have the same name.
    for (int port = 0; port < kFirstAudioNodePort; ++port)
        if (GetPortName (port, false) == name)
            return port;
    return -1;
}

// Name, alias, or the two "Microsoft GS" names.
int FindMidiOutputByName (const juce::String& name)
{
    const int count = MidiOutputCount();
    for (int port = 0; port < count; ++port)
    {
        const auto own = GetPortName (port, false);
        if ((own.startsWith ("Microsoft GS") && name.startsWith ("Microsoft GS")) || name == own || name == GetPortName (port, true))
            return port;
    }
    return -1;
}

// Exact name among the effect plug-ins.
int FindEffectPluginIndex (const juce::String& name)
{
    // The index counts in the effect plug-ins' list and is not a port id; the comparison minds
    // case.
    return gDevicePortLinks.getEffectPluginNames != nullptr ? gDevicePortLinks.getEffectPluginNames().indexOf (name) : -1;
}

// Descriptive name or name, then again under the renamed variant.
int FindInstrumentPluginIndex (const juce::String& name)
{
    const auto names = InstrumentPluginNames (false);
    const auto descriptive = InstrumentPluginNames (true);
    auto wanted = name;
    // Each rename shortens the name, so the loop ends. A name ending in " x64 8out" first loses "
    // 8out" and is searched again before the 64-bit form is reduced. The exact name is tried
    // first, so a known variant is found as itself.
    for (;;)
    {
        for (int i = 0; i < names.size(); ++i)
            if (wanted == descriptive[i] || wanted == names[i])
                return i;
        if (! RenameKontaktVariant (wanted))
            return -1;
    }
}

// Plug-in names and descriptive names, output aliases.
juce::StringArray GetEngineDeviceNames()
{
    // Plain names, descriptive names and aliases follow one another, so a position in this list is
    // neither a port id nor a plug-in index.
    auto names = InstrumentPluginNames (false);
    names.addArray (InstrumentPluginNames (true));
    const int outputs = MidiOutputCount();
    for (int port = 0; port < outputs; ++port)
        names.add (GetPortName (port, true));
    return names;
}

// The multi-channel variant shares the player's files.
juce::String AriaPlayerName (const juce::String& name)
{
    return name == "ARIA Player (Multi)" ? juce::String ("ARIA Player") : name;
}

// Searched below the player's folder of "Sample Instruments".
juce::String FindSampleInstrumentFile (const juce::String& player, const juce::String& subFolder, const juce::String& pathPart,
                                       const juce::String& fileName, const juce::String& pattern)
{
    auto path = GetSharedDataFolder ("Sample Instruments").getFullPathName() + juce::File::getSeparatorString() + player;
    if (subFolder.isNotEmpty())
        path += juce::File::getSeparatorString() + subFolder;
    const juce::File folder (path);
    // A missing player folder means no file, the same as a search without a match.
    if (! folder.isDirectory())
        return {};
    // Subfolders are searched too. The first match in the order the iterator delivers wins, so
    // pathPart is what tells files of the same name apart; it is compared with the full path and
    // minds case.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, pattern, juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        if (AsciiCase::Equal (file.getFileNameWithoutExtension(), fileName)
            && (pathPart.isEmpty() || file.getFullPathName().contains (pathPart)))
            return file.getFullPathName();
    }
    return {};
}

// The found file handed to the node as a preset.
bool ApplyAriaInstrumentFile (int node, const juce::String& pluginName, const juce::String& subFolder, const juce::String& pathPart,
                              const juce::String& fileName)
{
    const auto path = FindSampleInstrumentFile (AriaPlayerName (pluginName), subFolder, pathPart, fileName, "*.xml*");
    // The link is tested before the call, so without an engine the result is false even if the
    // file exists.
    if (path.isEmpty() || ! juce::File (path).existsAsFile() || gDevicePortLinks.applyPluginPresetFile == nullptr)
        return false;
    return gDevicePortLinks.applyPluginPresetFile (juce::File (path), node);
}

// Every link empty.
void ResetDevicePortLinks()
{
    // Assigning an empty value also releases whatever the installed functions had captured.
    gDevicePortLinks = {};
}
