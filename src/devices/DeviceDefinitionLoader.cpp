#include "devices/DeviceDefinitionLoader.h"

#include "devices/CDeviceElementReader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "platform/DataFolders.h"
#include "platform/AsciiCase.h"
#include "platform/ScopedCMessages.h"

#include <cerrno>
#include <string>

namespace
{
    // The bytes of a vector's records, with those each record owns.
    template <typename Record>
    std::size_t VectorBytes (const std::vector<Record>& records)
    {
        std::size_t bytes = records.size() * sizeof (Record);
        if constexpr (requires (const Record& r) { r.entries; })
            for (const auto& record : records)
                bytes += record.entries.size() * sizeof (typename decltype (record.entries)::value_type);
        return bytes;
    }

    // "General MIDI" always; else one of the engine's names, exactly.
    bool IsAcceptedDevice (const juce::String& name, const juce::StringArray& engineNames)
    {
        return name == "General MIDI" || engineNames.contains (name);
    }

    // What the walk of one file knows of the definitions it made.
    struct TFileDefinitions
    {
        bool read = false;          // the element reader has read the file
        int first = -1;             // the entry it filled, -1 when not stored
        std::size_t bytes = 0;      // that entry's records
        int dropped = 0;            // devices refused for the table's budget
    };

    // A new entry: read from the text for the file's first Device, a copy of
    // that one for every later Device (the element reader reads the same
    // text from its start for each, so they differ only in their names).
    void AddDevice (const char* text, const juce::String& deviceName, const juce::String& documentName,
                    TFileDefinitions& file, std::size_t& tableBytes)
    {
        if (gDeviceDefs.count >= kMaxDeviceDefs)
            return;
        auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (gDeviceDefs.count)];
        if (! file.read)
        {
            entry.deviceName.Set (deviceName.toStdString());
            entry.mapName.Set (documentName.toStdString());
            entry.usesPatchNames = 0;
            entry.firstPatchNumber = 1;
            CDeviceElementReader::ReadDeviceElement (text, entry);
            file.read = true;
            file.bytes = DefinitionRecordBytes (entry);
            if (tableBytes + file.bytes > kMaxDeviceTableBytes)
            {
                entry = TDeviceDef {};
                ++file.dropped;
                return;
            }
            file.first = gDeviceDefs.count;
        }
        else
        {
            if (file.first < 0 || tableBytes + file.bytes > kMaxDeviceTableBytes)
            {
                ++file.dropped;
                return;
            }
            entry = gDeviceDefs.entries[static_cast<std::size_t> (file.first)];
            entry.deviceName.Set (deviceName.toStdString());
            entry.mapName.Set (documentName.toStdString());
        }
        tableBytes += file.bytes;
        ++gDeviceDefs.count;
    }

    // The Devices of one file text; the first refused Device ends the file.
    // A line for the problems when devices were dropped for the budget.
    void LoadDefinitionText (const char* text, const juce::String& fileName, const juce::StringArray& engineNames,
                             std::size_t& tableBytes, juce::StringArray& problems)
    {
        TFileDefinitions file;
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
                documentName = DefinitionString (value);
            }
            else if (TagIs (tag, "<Device"))
            {
                auto deviceName = GetAttribute (tag, "name", value) ? DefinitionString (value) : juce::String();
                if (deviceName.isEmpty())
                    deviceName = documentName;
                if (! IsAcceptedDevice (deviceName, engineNames))
                    break;
                AddDevice (text, deviceName, documentName, file, tableBytes);
            }
        }
        if (file.dropped > 0)
            problems.add (fileName + ": " + juce::String (file.dropped)
                          + (file.dropped == 1 ? " device was" : " devices were")
                          + " not loaded: the definitions take more memory than the program gives them.");
    }

    // The file's decoded text, or a reason why it was not read.
    bool ReadDefinitionText (const juce::File& file, std::string& text, juce::String& problem)
    {
        if (file.getSize() > kMaxDefinitionFileBytes)
        {
            problem = "not read: it is larger than " + juce::String (kMaxDefinitionFileBytes / (1024 * 1024)) + " MB.";
            return false;
        }
        const ScopedCMessages cMessages;
        juce::FileInputStream stream (file);
        if (! stream.openedOk())
        {
            problem = "not read: " + ScopedCMessages::Words (errno) + ".";
            return false;
        }
        juce::MemoryBlock bytes;
        stream.readIntoMemoryBlock (bytes, kMaxDefinitionFileBytes + 1);
        if (static_cast<juce::int64> (bytes.getSize()) > kMaxDefinitionFileBytes)
        {
            problem = "not read: it is larger than " + juce::String (kMaxDefinitionFileBytes / (1024 * 1024)) + " MB.";
            return false;
        }
        text = DecodeDefinitionText ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
        return true;
    }
}

// The records of every list, menu level and patch.
std::size_t DefinitionRecordBytes (const TDeviceDef& definition)
{
    return VectorBytes (definition.menus) + VectorBytes (definition.subMenus) + VectorBytes (definition.sections)
         + VectorBytes (definition.groups) + VectorBytes (definition.patches) + VectorBytes (definition.articulationLists)
         + VectorBytes (definition.keySwitchLists) + VectorBytes (definition.controllerLists)
         + VectorBytes (definition.noteNameLists) + VectorBytes (definition.articulationNames)
         + VectorBytes (definition.keySwitchNames) + VectorBytes (definition.controllerNames)
         + VectorBytes (definition.noteNames);
}

// "Sound Maps" of the shared data folder.
juce::StringArray LoadDeviceDefinitions()
{
    return LoadDeviceDefinitionsFrom (GetSoundMapsFolder());
}

// Clears the table, then reads every ".xml" file below the folder.
juce::StringArray LoadDeviceDefinitionsFrom (const juce::File& folder)
{
    ClearDeviceTable();
    juce::StringArray problems;
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return problems;

    const auto engineNames = GetEngineDeviceNames();
    std::size_t tableBytes = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        if (! AsciiCase::Equal (file.getFileExtension(), ".xml"))
            continue;
        const auto fileName = file.getRelativePathFrom (folder);
        std::string text;
        juce::String problem;
        if (! ReadDefinitionText (file, text, problem))
        {
            problems.add (fileName + ": " + problem);
            continue;
        }
        LoadDefinitionText (text.c_str(), fileName, engineNames, tableBytes, problems);
    }
    return problems;
}
