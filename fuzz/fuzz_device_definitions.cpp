// The device definition reader: the input is the bytes of one definition
// file in an otherwise empty "Sound Maps" folder, loaded as the program
// loads the folder at start-up (the text decoded, the Devices accepted by
// name, each read by the element reader). The engine knows one plug-in and
// one MIDI output, so that Devices of other names are read too.

#include "FuzzSupport.h"

#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"

#include <cstddef>
#include <cstdint>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File folder = [] {
        auto made = FuzzSupport::ScratchFile ("Sound Maps");
        made.createDirectory();
        return made;
    }();
    FuzzSupport::BeginInput();
    gDevicePortLinks.getInstrumentPluginName = [] (int index, bool) { return index == 0 ? juce::String ("x") : juce::String(); };
    gDevicePortLinks.getMidiOutputName = [] (int port, bool) { return port == 0 ? juce::String ("Out") : juce::String(); };
    if (! folder.getChildFile ("input.xml").replaceWithData (data, size))
        return 0;
    LoadDeviceDefinitionsFrom (folder);
    // Every text field of the table reads back as text.
    for (int n = 0; n < gDeviceDefs.count; ++n)
    {
        const auto& entry = gDeviceDefs.entries[static_cast<std::size_t> (n)];
        for (const auto& patch : entry.patches)
            if (patch.name.Text().length() > 63)
                __builtin_trap();
    }
    ClearDeviceTable();
    return 0;
}
