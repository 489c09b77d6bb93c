/*
 * Fills gScoreFileLinks with functions that answer from the device definitions, the port names and
 * the audio engine, each looking up its data when it is called.
 */
#include "devices/DeviceFileLinks.h"

#include "audio/CAudioEngine.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "files/ScoreFileLinks.h"

// The entries of the score file's link table that the definitions and
// the engine's port names answer.
void InstallDeviceFileLinks()
{
    gScoreFileLinks.getPortName = [] (int port) { return GetPortName (port, false); };
    gScoreFileLinks.getDeviceDefNames = [] (int port) {
        juce::StringArray names;
        const int count = CountDevicesForPort (port);
        // Element n of the array is the port's device n, so no name may be skipped; a count of 0
        // leaves the array empty.
        for (int n = 0; n < count; ++n)
            names.add (GetDeviceDefName (port, n));
        return names;
    };
    gScoreFileLinks.findDeviceIndexByName = [] (int port, const juce::String& name) { return FindDeviceIndexByName (port, name); };
    gScoreFileLinks.findPluginByName = FindInstrumentPluginIndex;
    gScoreFileLinks.findMidiOutputByName = FindMidiOutputByName;
    gScoreFileLinks.setPluginNodeState = [] (int node, const juce::MemoryBlock& state) {
        // The engine is read at each call, not at installation; without an engine or a processor
        // at the node the state is not applied.
        juce::AudioProcessor* processor = gAudioEngine != nullptr ? gAudioEngine->GetNodeProcessor (node) : nullptr;
        if (processor == nullptr)
            return false;
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        return true;
    };
}
