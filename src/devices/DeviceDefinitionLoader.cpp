#include "devices/DeviceDefinitionLoader.h"

#include "devices/CDeviceElementReader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "platform/DataFolders.h"

#include <vector>

namespace
{
    // The file's bytes followed by four zero bytes; empty when unreadable.
    std::vector<char> ReadDefinitionText (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return {};
        const auto size = static_cast<std::size_t> (std::max<juce::int64> (0, stream.getTotalLength()));
        std::vector<char> text (size + 4, 0);
        const auto read = stream.read (text.data(), static_cast<int> (size));
        text.resize (static_cast<std::size_t> (std::max (read, 0)) + 4, 0);
        return text;
    }

    // "General MIDI" always; else one of the engine's names, exactly.
    bool IsAcceptedDevice (const juce::String& name, const juce::StringArray& engineNames)
    {
        return name == "General MIDI" || engineNames.contains (name);
    }

    // The Devices of one file text, each a new entry read by the element
    // reader; the first refused Device ends the file.
    void LoadDefinitionText (const char* text, const juce::StringArray& engineNames)
    {
        juce::String documentName;
        TScanCursor cursor { text };
        TDeviceTag tag;
        std::string value;
        while (NextTag (cursor, tag))
        {
            if (TagIs (tag, "<!"))
            {
                if (! tag.closed)
                    SkipComment (cursor);
            }
            else if (TagIs (tag, "<VSTNameDocument"))
            {
                GetAttribute (tag, "name", value);
                documentName = juce::String::fromUTF8 (value.data(), static_cast<int> (value.size()));
            }
            else if (TagIs (tag, "<Device"))
            {
                auto deviceName = GetAttribute (tag, "name", value)
                                      ? juce::String::fromUTF8 (value.data(), static_cast<int> (value.size()))
                                      : juce::String();
                if (deviceName.isEmpty())
                    deviceName = documentName;
                if (! IsAcceptedDevice (deviceName, engineNames))
                    return;
                if (gDeviceDefs.count >= kMaxDeviceDefs)
                    continue;

                auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (gDeviceDefs.count++)];
                entry.deviceName.Set (deviceName.toStdString());
                entry.mapName.Set (documentName.toStdString());
                entry.usesPatchNames = 0;
                entry.firstPatchNumber = 1;
                CDeviceElementReader::ReadDeviceElement (text, entry);
            }
        }
    }
}

// "Sound Maps" of the shared data folder.
void LoadDeviceDefinitions()
{
    LoadDeviceDefinitionsFrom (GetSoundMapsFolder());
}

// Clears the table, then reads every ".xml" file below the folder.
void LoadDeviceDefinitionsFrom (const juce::File& folder)
{
    ClearDeviceTable();
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return;

    const auto engineNames = GetEngineDeviceNames();
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        if (! file.getFileExtension().equalsIgnoreCase (".xml"))
            continue;
        const auto text = ReadDefinitionText (file);
        if (! text.empty())
            LoadDefinitionText (text.data(), engineNames);
    }
}
